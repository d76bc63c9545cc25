#pragma once

#include "game/data/SkinModel.h"

#include "ui/Button.h"

/// One skin of the list that the game scene offers before a run: the skin's preview, a lock badge while the skin
/// still has to be unlocked, and a frame on the skin chosen for the run. It stands behind "ui://GameScene/skinNote",
/// and is pressed like a button; its click is the list's.
class FGUIGameSkinItem : public ui::Button {
public:
    static constexpr char url[] = "ui://GameScene/skinNote";

    ~FGUIGameSkinItem() override;

    /// Clears the skin and listens for another skin being picked.
    void handleInit() override;
    /// Finds the preview, the badge and the frame, then sets itself up.
    void onConstruct() override;

    virtual SkinModel* getSkinModel() const { return _skin.get(); }
    virtual void setSkinModel(SkinModel* skin) { _skin = skin; }

    /// Shows the skin; nothing without one.
    void setSkinItem(SkinModel* skin);
    /// Shows whether the skin is the one tried for the run, and whether it is locked.
    void onChangeSkinState(engine::Object* payload);

private:
    engine::Ref<SkinModel> _skin;
    ui::Object* _icon = nullptr;
    ui::Object* _lock = nullptr;
    ui::Object* _frame = nullptr;
};
