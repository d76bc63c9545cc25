#include "desktop/AlertToast.h"

#include "ui/Package.h"

namespace desktop {

engine::Ref<AlertToast> AlertToast::create(float width, const std::string& text) {
    auto toast = engine::make<AlertToast>();
    return toast->build(width, text) ? toast : nullptr;
}

bool AlertToast::build(float width, const std::string& text) {
    ui::Package::addPackage("UI/Common");
    // The strip that the game's no-network message uses, without its icon.
    _view = engine::Ref<ui::Component>(
        dynamic_cast<ui::Component*>(ui::Package::createObject("Common", "networkHint").get()));
    if (!_view)
        return false;
    _view->setSize({width, _view->getHeight()});
    _view->setVisible("icon", false);
    if (ui::Object* title = _view->child("title")) {
        // Without the icon the text takes the strip's middle, with the same margin at both ends.
        const engine::Rect box = title->getBox();
        const float margin = width - box.x - box.width;
        title->setBox({margin, box.y, width - 2 * margin, box.height});
        title->setText(text);
    }
    addChild(_view);
    setSize(_view->getSize());

    _view->playTransition("in");
    scheduleOnce(
        "hide", [this](float) { _view->playTransition("out", [this] { removeFromParent(); }); }, shownSeconds);
    return true;
}

} // namespace desktop
