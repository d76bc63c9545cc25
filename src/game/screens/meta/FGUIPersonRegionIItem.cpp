/*
 * Shows either a heading letter or a country in a list row, and turns a click on a country into
 * the player's stored country. onConstruct() finds the parts, setPersonRegionItem() fills them,
 * and a click stores the code and posts the change. That notification comes back to
 * onChangeCountry() of the rows that observe it, so the old row drops its mark and the new one
 * gains it without knowing of each other.
 */
#include "game/screens/meta/FGUIPersonRegionIItem.h"

#include "game/data/GameData.h"
#include "game/screens/ProfileNotifications.h"
#include "game/screens/ProfilePictures.h"
#include "game/screens/meta/PersonNotifications.h"

#include "ui/Loader.h"
#include "ui/Root.h"
#include "ui/TextField.h"

#include "engine/Engine.h"

namespace {

constexpr char pageSound[] = "sound/switchPage_new.mp3";
/// The pages of the controllers "c1" and "select".
constexpr int letterLook = 0;
constexpr int countryLook = 1;

GameData& data() {
    return *GameData::getInstance();
}

engine::Notifications& notifications() {
    return engine::Engine::instance().notifications();
}

} // namespace

FGUIPersonRegionIItem::~FGUIPersonRegionIItem() {
    // The observer captures this, so it must go with the row, but only while the engine that holds
    // the notifications still runs.
    if (engine::Engine::isStarted())
        notifications().forgetAll(this);
}

void FGUIPersonRegionIItem::handleInit() {
    ui::Component::handleInit();
    // Equal keys make isLetter() true, so a click before the first fill stores no country.
    setCountryCode({});
    setCountryName({});
    notifications().observe(this, notifyChangePersonCountry,
                            [this](engine::Object* payload) { onChangeCountry(payload); });
}

void FGUIPersonRegionIItem::onConstruct() {
    ui::Component::onConstruct();
    _look = getController("c1");
    _select = getController("select");
    if (!_look || !_select)
        engine::log::warning(std::string("Missing controller 'c1' or 'select' of ") + url);
    _letter = child<ui::TextField>("n1");
    _flag = child<ui::Loader>("n2");
    _name = child<ui::TextField>("n3");
    _press = optionalChild("press");
    onClick(this, &FGUIPersonRegionIItem::onClickSelectBtn);
    // A country row looks pressed while the finger would choose it; a drag of the list takes the touch away.
    onTouchBegin().add(this, [this](ui::Event&) { showPressed(true); });
    // Sliding off the row clears the pressed look and sliding back restores it, unless the click
    // has been cancelled meanwhile.
    onTouchMove().add(this, [this](ui::Event& event) {
        const ui::Root* root = ui::Root::current();
        showPressed(!(root && root->isClickCancelled(event.touchId)) && contains(toLocal(event.point)));
    });
    onTouchEnd().add(this, [this](ui::Event&) { showPressed(false); });
}

void FGUIPersonRegionIItem::setPersonRegionItem(const std::string& code, const std::string& name) {
    setCountryCode(code);
    setCountryName(name);
    const bool letter = isLetter();
    setSize({getWidth(), letter ? letterHeight : countryHeight});
    if (_look)
        _look->setSelectedIndex(letter ? letterLook : countryLook);
    if (letter && _letter)
        _letter->setText(code);
    if (!letter && _flag)
        _flag->setIcon(ProfilePictures::flag(name));
    if (!letter && _name)
        _name->setText(code);
    // Set both ways, so an item that showed a letter takes touches again once it is filled with a
    // country.
    setTouchable(!letter);
    showPressed(false);
    showSelected();
}

void FGUIPersonRegionIItem::showSelected() {
    if (_select)
        _select->setSelectedIndex(getCountryName() == data().getPlayerCountryID() ? 1 : 0);
}

void FGUIPersonRegionIItem::showPressed(bool pressed) {
    if (_press)
        _press->setVisible(pressed);
}

void FGUIPersonRegionIItem::onClickSelectBtn(ui::Event&) {
    data().playEffect(pageSound);
    if (isLetter() || getCountryName() == data().getPlayerCountryID())
        return;
    // Stored before the posts, because showSelected() compares the row with the stored country.
    data().setPlayerCountryID(getCountryName());
    notifications().post(notifyChangePersonCountry);
    notifications().post(notifyChangeCoinsViewCountry);
}

void FGUIPersonRegionIItem::onChangeCountry(engine::Object*) {
    showSelected();
    // As with the other rows of the editor, only a row on the list asks for the page.
    if (getCountryName() == data().getPlayerCountryID() && isRunning())
        notifications().post(notifyChangePersonList);
}
