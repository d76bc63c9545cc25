/*
 * Puts one avatar frame on a choice button, with the player's own avatar inside it as a preview.
 * The setter stores the id before it refreshes the mark, and current and choose read and write the
 * frame in GameData.
 */
#include "game/screens/meta/FGUIPersonFrameItem.h"

#include "game/data/GameData.h"
#include "game/screens/ProfileNotifications.h"
#include "game/screens/ProfilePictures.h"
#include "game/screens/meta/PersonNotifications.h"

#include "ui/Loader.h"

FGUIPersonFrameItem::FGUIPersonFrameItem() : PersonChoiceButton(notifyChangePersonFrame) {}

void FGUIPersonFrameItem::onConstruct() {
    PersonChoiceButton::onConstruct();
    _avatar = child<ui::Loader>("avatar.icon");
}

void FGUIPersonFrameItem::setPersonFrameItem(int frameID) {
    setFrameID(frameID);
    setIcon(ProfilePictures::frame(frameID));
    // The avatar is read each time the row is filled.
    if (_avatar)
        _avatar->setIcon(ProfilePictures::avatar(GameData::getInstance()->getPlayerProFileID()));
    showSelected();
}

int FGUIPersonFrameItem::current() const {
    return GameData::getInstance()->getPlayerFrameID();
}

void FGUIPersonFrameItem::choose() {
    GameData::getInstance()->setPlayerFrameID(getFrameID());
    // Sent after the store, so listeners read the new frame.
    announce(notifyChangeCoinsViewFrame);
}
