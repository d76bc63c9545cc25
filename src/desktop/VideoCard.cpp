#include "desktop/VideoCard.h"

#include "ui/Loader.h"
#include "ui/Package.h"
#include "ui/ProgressBar.h"
#include "ui/Shape.h"
#include "ui/TextField.h"
#include "ui/Tween.h"

#include <cmath>

namespace desktop {
namespace {

constexpr engine::Size cardSize{560, 480};
constexpr char shared[] = "Common";

ui::Package* sharedLook() {
    return ui::Package::addPackage(std::string("UI/") + shared);
}

std::string leftText(float left) {
    // Rounds up, so that the text promises the reward only when no time is left: 2.1 gives "Reward
    // in 3 s", 0.2 gives 1 s, and 0 or less gives "Reward earned".
    const int whole = static_cast<int>(std::ceil(std::max(0.f, left)));
    return whole > 0 ? "Reward in " + std::to_string(whole) + " s" : "Reward earned";
}

} // namespace

engine::Ref<VideoCard> VideoCard::create(engine::Size window, std::function<void()> onClose) {
    auto card = engine::make<VideoCard>();
    card->_onClose = std::move(onClose);
    card->build(window);
    return card;
}

void VideoCard::build(engine::Size window) {
    const ui::Package* look = sharedLook();
    setSize(window);
    // Like the game's popups, it takes every touch: what lies behind waits for the video.
    setOpaque(true);

    auto dimmer = ui::Shape::create();
    dimmer->setSize(window);
    dimmer->setPins(ui::PinFill);
    dimmer->setFill(look && look->colour("ink80") ? *look->colour("ink80") : engine::Colour{0, 0, 0, 0.8f});
    addChild(dimmer);

    // The Ref is made in the same expression as the cast, while the object that createObject
    // returned is still held.
    auto card =
        engine::Ref<ui::Component>(dynamic_cast<ui::Component*>(ui::Package::createObject(shared, "popupCard").get()));
    // Only the dimmer is shown then; _bar and _left stay null, which showLeft allows for.
    if (!card)
        return;
    card->setName("videoCard");
    // Centred in the window: 720x1280 puts the card's corner at 80, 400. The boxes of its children
    // below count from that corner.
    card->setBox(
        {(window.width - cardSize.width) / 2, (window.height - cardSize.height) / 2, cardSize.width, cardSize.height});
    card->setPivot({0.5f, 0.5f});
    addChild(card);

    auto icon = ui::Loader::create("ui/common/icon_play.png");
    icon->setBox({232, 44, 96, 96});
    if (look && look->colour("cyan"))
        icon->setTint(*look->colour("cyan"));
    card->addChild(icon);
    addText(*card, "heading", "Rewarded video", {40, 156, 480, 56})->setName("title");
    auto body = addText(*card, "body",
                        "On a phone an ad plays here. This card stands in for it: wait for the reward, or close it "
                        "to go without.",
                        {48, 220, 464, 124});
    body->setName("body");
    body->setAlign(engine::TextAlign::Centre);
    body->setWrap(true);
    body->setMaxLines(3);

    if (auto bar = ui::Package::createObject(shared, "cyanBar")) {
        // Holds no reference, so it is good only while the child lives; it is null when the part
        // is not a progress bar.
        _bar = dynamic_cast<ui::ProgressBar*>(bar.get());
        bar->setBox({80, 372, 400, 20});
        card->addChild(bar);
        // The bar counts in seconds, so showLeft can pass the elapsed time as it is.
        if (_bar)
            _bar->setMax(seconds);
    }
    auto left = addText(*card, "caption", leftText(seconds), {40, 404, 480, 40});
    left->setName("left");
    left->setAlign(engine::TextAlign::Centre);
    _left = left.get();

    if (auto close = ui::Package::createObject(shared, "closeButton")) {
        close->setName("closeButton");
        close->setBox({480, 16, 64, 64});
        close->onClick(this, [this](ui::Event&) {
            if (_onClose)
                _onClose();
        });
        card->addChild(close);
    }

    // Eases in, as every popup does.
    ui::Tween::to(dimmer, ui::TweenProperty::Alpha, 0.f, 1.f, 0.2f)->setEase(ui::Ease::QuadOut);
    // The scale works about the centre pivot set above, so the card grows from its middle.
    ui::Tween::to(card, ui::TweenProperty::Scale, 0.85f, 1.f, 0.3f)->setEase(ui::Ease::BackOut);
}

engine::Ref<ui::TextField> VideoCard::addText(ui::Component& card, const char* style, const std::string& text,
                                              engine::Rect box) {
    auto field = ui::TextField::create(text);
    if (const ui::Package* look = sharedLook(); look && look->style(style))
        field->setStyle(*look->style(style));
    field->setBox(box);
    card.addChild(field);
    return field;
}

void VideoCard::showLeft(float left) {
    // The bar shows time gone and the text time left: with 1 second left of 3 the bar stands at 2.
    if (_bar)
        _bar->setValue(seconds - left);
    if (_left)
        _left->setText(leftText(left));
}

} // namespace desktop
