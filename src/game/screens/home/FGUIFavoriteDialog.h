#pragma once

#include "ui/Component.h"

/// The toast that explains the favourites the first time ever that the player marks or unmarks one: it eases in,
/// stays a moment, eases out and removes itself. It takes no touches. Its position is its centre.
class FGUIFavoriteDialog : public ui::Component {
public:
    /// Made and initialised; null when the package lacks the toast.
    static engine::Ref<FGUIFavoriteDialog> create();

    /// Adds the package "UI/Common".
    FGUIFavoriteDialog();

    /// Builds the toast as wide as the window and starts its show.
    void handleInit() override;

private:
    engine::Ref<ui::Component> _view;
    ui::Object* _title = nullptr;
};
