/*
 * Checks how a skin item shows the trial skin and the lock. Items are built from the UI package
 * through their url, given a skin model and put on the root. They read the trial skin from
 * GameData and refresh on notifyChangeTrySkin, so a test changes the data first and then posts.
 */
#include "game/gameplay/layers/FGUIGameSkinItem.h"

#include "game/data/GameData.h"
#include "game/data/SkinManger.h"
#include "game/gameplay/RunNotifications.h"

#include "ui/Package.h"

#include "../GameplayFixture.h"

namespace {

using engine::Ref;

class FGUIGameSkinItemTest : public GameplayFixture {
protected:
    FGUIGameSkinItemTest() {
        openScene();
        ui::Package::addPackage("UI/GameScene");
        // Registered before any item is created; otherwise the dynamic_cast in addItem would not
        // find an FGUIGameSkinItem.
        ui::Package::setExtension(FGUIGameSkinItem::url, [] { return engine::make<FGUIGameSkinItem>(); });
    }

    FGUIGameSkinItem& addItem(int skin) {
        auto item = Ref<FGUIGameSkinItem>(
            dynamic_cast<FGUIGameSkinItem*>(ui::Package::createObjectFromURL(FGUIGameSkinItem::url).get()));
        item->setSkinItem(SkinManger::getInstance()->getSkinByID(skin));
        root->addChild(item);
        // The reference outlives the local Ref because the root holds the item as its child.
        return *item;
    }

    struct Shown {
        bool frame;
        float icon;
        bool lock;
        float lockScale;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    static Shown shown(FGUIGameSkinItem& item) {
        return {item.child("mSelect")->isVisible(), item.child("icon")->getScale().x,
                item.child("m_unlock")->isVisible(), item.child("m_unlock")->getScale().x};
    }
};

TEST_F(FGUIGameSkinItemTest, FramesOnlyTheTrialSkinAndALockedOneKeepsItsBadge) {
    GameData::getInstance()->setTryShopSkinID(101);
    FGUIGameSkinItem& free = addItem(101);
    FGUIGameSkinItem& locked = addItem(102);
    EXPECT_EQ(free.child("icon")->getIcon(), "shop/101_block_shop_01.png");
    // The badge scale follows the trial, not the lock: 0.6 here although the badge is hidden.
    EXPECT_EQ(shown(free), (Shown{true, 1.1f, false, 0.6f}));
    EXPECT_EQ(shown(locked), (Shown{false, 1.0f, true, 0.5f}));

    GameData::getInstance()->setTryShopSkinID(102);
    engine::Engine::instance().notifications().post(notifyChangeTrySkin);
    EXPECT_EQ(shown(free), (Shown{false, 1.0f, false, 0.5f}));
    EXPECT_EQ(shown(locked), (Shown{true, 1.1f, true, 0.6f})) << "a one-run trial leaves the skin locked";

    SkinManger::getInstance()->saveSkinUnlock(102, true);
    engine::Engine::instance().notifications().post(notifyChangeTrySkin);
    EXPECT_FALSE(shown(locked).lock);
}

TEST_F(FGUIGameSkinItemTest, WithoutASkinItStaysEmpty) {
    FGUIGameSkinItem& item = addItem(999);
    EXPECT_EQ(item.getSkinModel(), nullptr);
    EXPECT_EQ(item.child("icon")->getIcon(), "");
    // Nothing is compared afterwards; the item only has to get through the notification without a
    // skin model.
    engine::Engine::instance().notifications().post(notifyChangeTrySkin);
}

} // namespace
