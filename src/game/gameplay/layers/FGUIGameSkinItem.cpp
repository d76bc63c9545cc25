/*
 * Shows one skin in one of two looks, selected or plain. onConstruct finds the parts, setSkinItem
 * gives the item its skin, and each notifyChangeTrySkin makes it compare that skin with the tried
 * one in GameData, so the old and the new choice both redraw themselves.
 */
#include "game/gameplay/layers/FGUIGameSkinItem.h"

#include "game/data/GameData.h"
#include "game/gameplay/RunNotifications.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

struct Look {
    float icon;
    float lock;
    float frame;
};

constexpr Look selectedLook{1.1f, 0.6f, 1.1f};
constexpr Look plainLook{1.0f, 0.5f, 1.0f};

} // namespace

FGUIGameSkinItem::~FGUIGameSkinItem() {
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUIGameSkinItem::onConstruct() {
    ui::Button::onConstruct();
    _icon = child("icon");
    _lock = child("m_unlock");
    _frame = child("mSelect");
    handleInit();
}

void FGUIGameSkinItem::handleInit() {
    ui::Button::handleInit();
    _skin.reset();
    engine::Engine::instance().notifications().observe(this, notifyChangeTrySkin,
                                                       [this](engine::Object* payload) { onChangeSkinState(payload); });
}

// A null skin leaves the item showing what it showed before.
void FGUIGameSkinItem::setSkinItem(SkinModel* skin) {
    if (!skin)
        return;
    setSkinModel(skin);
    if (_icon)
        _icon->setIcon(engine::format("shop/%d_block_shop_01.png", skin->getID()));
    // The handler ignores its payload, so null serves for a direct refresh.
    onChangeSkinState(nullptr);
}

void FGUIGameSkinItem::onChangeSkinState(engine::Object*) {
    // A notification may arrive before the item has been given a skin.
    if (!_skin)
        return;
    const bool selected = GameData::getInstance()->getTryShopSkinID() == _skin->getID();
    const Look& look = selected ? selectedLook : plainLook;
    if (_icon)
        _icon->setScale(look.icon);
    if (_lock) {
        _lock->setScale(look.lock);
        // The lock depends on the skin alone: a locked skin can be the selected one and then shows
        // both lock and frame.
        _lock->setVisible(!_skin->isUsable());
    }
    if (_frame) {
        _frame->setScale(look.frame);
        _frame->setVisible(selected);
    }
}
