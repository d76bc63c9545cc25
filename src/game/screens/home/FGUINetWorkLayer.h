#pragma once

#include "ui/Component.h"

namespace ui {
class Root;
} // namespace ui

/// The name a scene gives the toast on its UI root, so that a new one can replace it.
inline constexpr char networkTouchLayerName[] = "NetWorkTouchLayer";

/// The no-network toast: a strip across the top of the window that slides in with the localised "Event_network",
/// stays briefly, slides out and removes itself. Screens add it to their UI root under a name, replacing an earlier
/// one of that name.
class FGUINetWorkLayer : public ui::Component {
public:
    /// Made and initialised.
    static engine::Ref<FGUINetWorkLayer> create();
    /// What a scene does when the network state changes: a `CCCBool` that says the network is lost puts a new toast
    /// on `root` under `networkTouchLayerName`, in front of the popups, in place of any shown before; one that says
    /// it is back removes it. Another payload changes nothing.
    static void followNetworkState(ui::Root& root, engine::Object* payload);

    /// Adds the package "UI/Common".
    FGUINetWorkLayer();

    /// Builds the strip and starts its show: in at once, out after 1.5 s, then the layer leaves its parent.
    void handleInit() override;

private:
    void hide();

    engine::Ref<ui::Component> _view;
    ui::Object* _title = nullptr;
};
