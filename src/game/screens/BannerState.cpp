/*
 * Holds the scene's wish apart from the banner's visibility, both through `GameData`; popups
 * change only the visibility, so the wish survives them.
 */
#include "game/screens/BannerState.h"

#include "game/data/GameData.h"

namespace bannerState {

void setForScene(bool shown) {
    GameData& data = *GameData::getInstance();
    data.setIsSceneShowBanner(shown);
    data.setBannerVisible(shown);
}

void showForPopup() {
    GameData::getInstance()->setBannerVisible(true);
}

void restoreForScene() {
    GameData& data = *GameData::getInstance();
    data.setBannerVisible(data.getIsSceneShowBanner());
}

} // namespace bannerState
