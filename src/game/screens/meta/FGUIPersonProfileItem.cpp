#include "game/screens/meta/FGUIPersonProfileItem.h"

#include "game/data/GameData.h"
#include "game/screens/ProfileNotifications.h"
#include "game/screens/ProfilePictures.h"
#include "game/screens/meta/PersonNotifications.h"

FGUIPersonProfileItem::FGUIPersonProfileItem() : PersonChoiceButton(notifyChangePersonProfile) {}

void FGUIPersonProfileItem::setPersonProfileItem(int profileID) {
    setProfileID(profileID);
    setIcon(ProfilePictures::avatar(profileID));
    // Avatar 0 stands for the tutorial song's cover, which becomes the stored avatar of a player who has none yet;
    // a player who has chosen one keeps it.
    if (profileID == 0)
        ProfilePictures::playerAvatar();
    showSelected();
}

int FGUIPersonProfileItem::current() const {
    return GameData::getInstance()->getPlayerProFileID();
}

void FGUIPersonProfileItem::choose() {
    GameData::getInstance()->setPlayerProFileID(getProfileID());
    announce(notifyChangeCoinsViewAvatar);
}
