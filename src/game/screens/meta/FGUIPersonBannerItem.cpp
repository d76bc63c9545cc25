/*
 * Puts one banner on a choice button: the setter stores the id, loads the card's picture and
 * refreshes the mark, while current and choose read and write the player's banner in GameData.
 */
#include "game/screens/meta/FGUIPersonBannerItem.h"

#include "game/data/GameData.h"
#include "game/screens/ProfileNotifications.h"
#include "game/screens/meta/PersonNotifications.h"

#include "engine/Log.h"

FGUIPersonBannerItem::FGUIPersonBannerItem() : PersonChoiceButton(notifyChangePersonBanner) {}

void FGUIPersonBannerItem::setPersonBannerItem(int bannerID) {
    setBannerID(bannerID);
    // Not the profile's picture: the list draws banner 0 too, as the choice of none.
    setIcon(engine::format("banner/pf_banner_%d.png", bannerID));
    showSelected();
}

int FGUIPersonBannerItem::current() const {
    return GameData::getInstance()->getPlayerBannerID();
}

void FGUIPersonBannerItem::choose() {
    GameData::getInstance()->setPlayerBannerID(getBannerID());
    // Announced after the store, so that a listener reading GameData finds the new banner.
    announce(notifyChangeCoinsViewBanner);
}
