/*
 * Titles a tab with localized text and ties its page number to the stored person select type.
 */
#include "game/screens/meta/FGUIPersonSelectItem.h"

#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/screens/meta/PersonNotifications.h"

FGUIPersonSelectItem::FGUIPersonSelectItem() : PersonChoiceButton(notifyChangePersonSelect) {}

void FGUIPersonSelectItem::setPersonSelectItem(const std::string& caption, int index) {
    setText(getLocalString(caption.c_str()));
    setSelectState(index);
    showSelected();
}

int FGUIPersonSelectItem::current() const {
    return GameData::getInstance()->getPersonSelectType();
}

void FGUIPersonSelectItem::choose() {
    // Stored before the announcement, so that code run by it reads the new page.
    GameData::getInstance()->setPersonSelectType(getSelectState());
    announce();
}
