/*
 * Drives the bar and stars of a progress panel that belongs to the caller. It keeps only a
 * reference, so the panel must outlive it.
 */
#include "game/gameplay/layers/SongProgressPanel.h"

#include "ui/Controller.h"

#include "engine/Log.h"
#include "engine/ParticleSystem.h"

namespace {

constexpr char sparkleEffect[] = "bg/jindutiao01_1.plist";
constexpr float sparkleScale = 0.8f;
constexpr int starCount = 3;

} // namespace

SongProgressPanel::SongProgressPanel(ui::Component& panel) : _panel(panel) {
    _bar = panel.child<ui::ProgressBar>("n0");
    if (!_bar)
        return;
    if (ui::Object* head = _bar->child("n3")) {
        auto sparkle = engine::ParticleSystem::create(sparkleEffect);
        sparkle->setScale(sparkleScale);
        // The sparkle becomes the content of the bar's "n3".
        head->setContent(sparkle);
    }
}

void SongProgressPanel::setProgress(float fraction) {
    // The bar counts in percent: 0.4 shows as 40.
    if (_bar)
        _bar->setValue(fraction * 100);
}

void SongProgressPanel::setStars(int stars, bool celebrate) {
    if (ui::Controller* controller = _panel.getController("star"))
        controller->setSelectedIndex(stars);
    else
        engine::log::warning("Missing controller 'star' of " + _panel.getResourceURL());
    // The controller takes the star count as its page; only a newly won star, 1 to 3, is animated,
    // the second being "n2".
    if (!celebrate || stars < 1 || stars > starCount)
        return;
    if (auto* star = _panel.child<ui::Component>(engine::format("n%d", stars)))
        star->playTransition("t0");
}
