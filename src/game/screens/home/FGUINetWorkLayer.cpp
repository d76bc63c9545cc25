/*
 * Shows and removes the no-network toast on a UI root. followNetworkState() first clears the
 * toasts under the shared name, then adds a new one only when the payload says that the network is
 * down. handleInit() starts a timer, so a toast leaves by itself even if no further notification
 * comes.
 */
#include "game/screens/home/FGUINetWorkLayer.h"

#include "game/core/SortingOrders.h"
#include "game/data/CStrinCfg.h"
#include "game/data/NotificationPayloads.h"

#include "ui/Package.h"
#include "ui/Root.h"

#include "engine/Engine.h"

namespace {

constexpr float shownSeconds = 1.5f;

} // namespace

engine::Ref<FGUINetWorkLayer> FGUINetWorkLayer::create() {
    auto layer = engine::make<FGUINetWorkLayer>();
    layer->handleInit();
    return layer;
}

void FGUINetWorkLayer::followNetworkState(ui::Root& root, engine::Object* payload) {
    const auto* available = dynamic_cast<const CCCBool*>(payload);
    if (!available)
        return;
    // A loop, so that several toasts under the name would all go; it ends because each pass takes
    // the one it found out of the root's children.
    while (engine::Node* toast = root.getChildByName(networkTouchLayerName))
        toast->removeFromParent();
    if (available->value)
        return;
    auto toast = create();
    toast->setName(networkTouchLayerName);
    root.addChild(toast, overlayOrder);
}

FGUINetWorkLayer::FGUINetWorkLayer() {
    ui::Package::addPackage("UI/Common");
}

void FGUINetWorkLayer::handleInit() {
    ui::Component::handleInit();
    _view = addFullWidth("Common", "networkHint");
    // Returning here also skips the timer, so hide() can use _view without a check.
    if (!_view)
        return;

    _title = _view->child("title");
    if (_title)
        _title->setText(getLocalString("Event_network"));

    _view->playTransition("in");
    scheduleOnce(
        "hide", [this](float) { hide(); }, shownSeconds);
}

void FGUINetWorkLayer::hide() {
    _view->playTransition("out", [this] { removeFromParent(); });
}
