#pragma once

#include "ui/Component.h"
#include "ui/Loader.h"

/// The home scene's backdrop, "bg/sy_bg_1.png", stretched over the whole of a full-screen popup as its first child.
inline void addBackdrop(ui::Component& popup) {
    auto backdrop = ui::Loader::create("bg/sy_bg_1.png");
    backdrop->setFill(ui::Loader::Fill::Stretch);
    backdrop->setSize(popup.getSize());
    popup.addChild(backdrop);
}
