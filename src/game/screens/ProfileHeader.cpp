/*
 * Looks up the header's parts in `bind`, then copies the player data into them, at once and again
 * on each observed notification. The parts are kept as plain pointers, so the header component
 * must live as long as they are used. A part that is null is skipped by its show method.
 */
#include "game/screens/ProfileHeader.h"

#include "game/data/GameData.h"
#include "game/screens/ProfileNotifications.h"
#include "game/screens/ProfilePictures.h"

#include "ui/Button.h"
#include "ui/Loader.h"

#include "engine/Engine.h"

namespace {

GameData& data() {
    return *GameData::getInstance();
}

} // namespace

void ProfileHeader::bind(ui::Component& header) {
    _banner = header.child<ui::Loader>("m_banner");
    // The assignment is also the test: without the button, the frame and the avatar inside it are
    // not looked up and stay null after a first bind.
    if ((_head = header.child<ui::Button>("m_head"))) {
        _frame = _head->child<ui::Loader>("frame");
        _avatar = _head->child<ui::Loader>("icon.icon");
    }
    _country = header.child<ui::Button>("m_country");
    if ((_nameBox = header.child<ui::Component>("m_name")))
        _name = _nameBox->child("title");
    showAvatar();
    showFrame();
    showBanner();
    showNickName();
    showCountry();
}

void ProfileHeader::observe(const engine::Object* owner) {
    const auto refresh = [this, owner](const char* name, void (ProfileHeader::*show)()) {
        // The observer holds `this` but is registered for `owner`, so this object must not go
        // while `owner` still observes.
        engine::Engine::instance().notifications().observe(owner, name,
                                                           [this, show](engine::Object*) { (this->*show)(); });
    };
    refresh(notifyChangeCoinsViewAvatar, &ProfileHeader::showAvatar);
    refresh(notifyChangeCoinsViewFrame, &ProfileHeader::showFrame);
    refresh(notifyChangeCoinsViewBanner, &ProfileHeader::showBanner);
    refresh(notifyChangeCoinsViewNickName, &ProfileHeader::showNickName);
    refresh(notifyChangeCoinsViewCountry, &ProfileHeader::showCountry);
}

// Unlike the other show methods this one can change the player data: `playerAvatar` stores the
// tutorial song's cover while the avatar is still 0.
void ProfileHeader::showAvatar() {
    if (_avatar)
        _avatar->setIcon(ProfilePictures::playerAvatar());
}

void ProfileHeader::showFrame() {
    if (_frame)
        _frame->setIcon(ProfilePictures::frame(data().getPlayerFrameID()));
}

void ProfileHeader::showBanner() {
    if (_banner)
        _banner->setIcon(ProfilePictures::banner(data().getPlayerBannerID()));
}

void ProfileHeader::showNickName() {
    if (_name)
        _name->setText(data().getPlayerName());
}

void ProfileHeader::showCountry() {
    if (_country)
        _country->setIcon(ProfilePictures::flag(data().getPlayerCountryID()));
}
