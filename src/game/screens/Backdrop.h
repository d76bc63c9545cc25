#pragma once

#include "ui/Component.h"
#include "ui/Loader.h"

/// The pictures that screens stand on: the home's, also behind the popups that cover it, and the PK screens'.
namespace backdrop {
inline constexpr char home[] = "bg/sy_bg_1.png";
inline constexpr char match[] = "bg/pk_bg.png";
} // namespace backdrop

/// `picture` stretched over the whole of `parent`, a full-screen popup or a scene's UI root, added to it at
/// `sortingOrder`; called first, it lies behind everything the parent holds.
inline engine::Ref<ui::Loader> addBackdrop(ui::Component& parent, const char* picture = backdrop::home,
                                           int sortingOrder = 0) {
    auto loader = ui::Loader::create(picture);
    loader->setFill(ui::Loader::Fill::Stretch);
    loader->setSize(parent.getSize());
    parent.addChild(loader, sortingOrder);
    return loader;
}
