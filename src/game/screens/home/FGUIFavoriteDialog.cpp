/*
 * Builds a short-lived toast that dismisses itself. handleInit() creates the view, sizes the
 * component to it and starts the entry; a timer then plays the exit, whose end callback takes the
 * toast off its parent. Without the view nothing is scheduled and create() returns null.
 */
#include "game/screens/home/FGUIFavoriteDialog.h"

#include "game/data/CStrinCfg.h"

#include "ui/Package.h"
#include "ui/Root.h"

#include "engine/Engine.h"

namespace {

constexpr float shownSeconds = 1.5f;

float windowWidth() {
    const ui::Root* root = ui::Root::current();
    return root ? root->getWidth() : engine::Engine::instance().designResolution().width;
}

} // namespace

engine::Ref<FGUIFavoriteDialog> FGUIFavoriteDialog::create() {
    auto dialog = engine::make<FGUIFavoriteDialog>();
    dialog->handleInit();
    return dialog->_view ? dialog : nullptr;
}

FGUIFavoriteDialog::FGUIFavoriteDialog() {
    ui::Package::addPackage("UI/Common");
}

void FGUIFavoriteDialog::handleInit() {
    ui::Component::handleInit();
    _view = engine::Ref<ui::Component>(
        dynamic_cast<ui::Component*>(ui::Package::createObject("Common", "favoriteHint").get()));
    if (!_view)
        return;
    _view->setSize({windowWidth(), _view->getHeight()});
    addChild(_view);
    setSize(_view->getSize());
    setPivot({0.5f, 0.5f}, true);
    // A toast over the list must not stop the finger that scrolls it.
    setTouchable(false);

    _title = _view->child("title");
    if (_title)
        _title->setText(getLocalString("Favorite_Tips"));

    _view->playTransition("in");
    // The timer counts from here and not from the end of "in", so the 1.5 s include the time that
    // the entry takes.
    scheduleOnce(
        "hide", [this](float) { _view->playTransition("out", [this] { removeFromParent(); }); }, shownSeconds);
}
