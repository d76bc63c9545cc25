/*
 * Runs the profile editor: a header preview, a row of tabs, and five pages for avatar, frame,
 * banner, region and name. The page on show is kept in GameData; _changListInfo reads it there,
 * empties the lists of the other pages, collects the entries of this one and sets the list's
 * length, after which the list calls the matching renderer for its rows. The avatar, frame and
 * banner pages share _ids, so just one of them can have rows at a time. Regions use _countries
 * with _countryKeys as its index. Closing goes through close(), from either button.
 */
#include "game/screens/meta/FGUIPersonLayer.h"

#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/screens/BannerState.h"
#include "game/screens/ProfileNotifications.h"
#include "game/screens/meta/FGUIPersonBannerItem.h"
#include "game/screens/meta/FGUIPersonFrameItem.h"
#include "game/screens/meta/FGUIPersonProfileItem.h"
#include "game/screens/meta/FGUIPersonRegionIItem.h"
#include "game/screens/meta/FGUIPersonSelectItem.h"
#include "game/screens/meta/PersonNotifications.h"

#include "ui/Button.h"
#include "ui/List.h"
#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/TextField.h"
#include "ui/TextInput.h"

#include "engine/Engine.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace {

constexpr char closeSound[] = "sound/startBtn.mp3";
/// The catalogue's kinds of profile item.
constexpr int avatarType = 1;
constexpr int frameType = 2;
constexpr int bannerType = 3;
/// The starting frame and the choice of no banner, which every player has.
constexpr int noItem = 0;

GameData& data() {
    return *GameData::getInstance();
}

engine::Notifications& notifications() {
    return engine::Engine::instance().notifications();
}

/// Every item of the package made from now on is an `Item`, set up before its children are built.
template <class Item>
void bindItem() {
    ui::Package::setExtension(Item::url, [] {
        auto item = engine::make<Item>();
        item->handleInit();
        return engine::Ref<ui::Component>(item);
    });
}

/// The ids that `id` gives of the catalogue items of that kind which the player owns, in catalogue order.
std::vector<int> ownedItems(int personType, int (PersonModel::*id)() const) {
    std::vector<int> ids;
    const PersonManger& persons = *PersonManger::getInstance();
    // One walk serves every kind of item: personType filters, and the member pointer picks which
    // id is read. Null entries and locked items are passed over.
    for (int index = 0; index < persons.getPersonCount(); ++index)
        if (const PersonModel* item = persons.getPersonByIndex(index))
            if (item->getPersonType() == personType && item->getIsUnLock())
                ids.push_back((item->*id)());
    return ids;
}

/// The owned avatars, then the covers of the songs that can be played, each once.
std::vector<int> ownedAvatars() {
    std::vector<int> ids = ownedItems(avatarType, &PersonModel::getProfileID);
    // A song counts when it is unlocked or when its unlock type is 0, even if its record is not
    // marked as unlocked.
    for (const engine::Ref<SongRecordModel>& record : SongRecordManager::getInstance()->getRecords())
        if (record && record->isSong() && (record->getIsUnlock() || record->getUnlockType() == 0))
            ids.push_back(record->getCoverID());
    // Songs can share a cover, and a cover can equal an owned avatar. Avatars 3 and 5 with covers
    // 5 and 8 give 3, 5, 8.
    return FGUIPersonLayer::removeDuplicates(ids);
}

/// The item that every player has, then the owned ones of that kind.
std::vector<int> withNoItem(std::vector<int> owned) {
    // Works on its own copy of the list: 4 and 7 become 0, 4, 7, and an empty list still offers
    // the one entry 0.
    owned.insert(owned.begin(), noItem);
    return owned;
}

/// Shows the id at `index` in a row of that kind; a row of another kind or an index past the ids shows nothing.
template <class Row>
void showId(const std::vector<int>& ids, int index, ui::Object* item, void (Row::*show)(int)) {
    // The index is checked for a negative value before the cast to size_t, which would turn -1
    // into a huge number. A null item fails the cast to Row and is ignored as well.
    if (auto* row = dynamic_cast<Row*>(item); row && index >= 0 && index < static_cast<int>(ids.size()))
        (row->*show)(ids[static_cast<size_t>(index)]);
}

} // namespace

engine::Ref<FGUIPersonLayer> FGUIPersonLayer::create() {
    auto popup = engine::make<FGUIPersonLayer>();
    popup->handleInit();
    return popup->_view ? popup : nullptr;
}

FGUIPersonLayer::FGUIPersonLayer()
    : _captions{"Account_Profile", "Account_Frame", "Account_Banner", "Account_Region", "Account_Name"} {
    ui::Package::addPackage("UI/PersonLayer");
    // All five row classes are bound before handleInit builds the view, because a binding affects
    // only items made after it. An unbound row would fail the casts in the renderers and stay
    // empty.
    bindItem<FGUIPersonSelectItem>();
    bindItem<FGUIPersonProfileItem>();
    bindItem<FGUIPersonFrameItem>();
    bindItem<FGUIPersonBannerItem>();
    bindItem<FGUIPersonRegionIItem>();
    const auto observe = [this](const char* name, void (FGUIPersonLayer::*handler)(engine::Object*)) {
        // The member pointer is captured by value, since the callback runs long after the
        // constructor and its local lambda are gone.
        notifications().observe(this, name, [this, handler](engine::Object* payload) { (this->*handler)(payload); });
    };
    _header.observe(this);
    observe(notifyChangePersonList, &FGUIPersonLayer::_changListInfo);
}

FGUIPersonLayer::~FGUIPersonLayer() {
    // The callbacks hold a bare pointer to this popup, so they are dropped before it dies.
    if (engine::Engine::isStarted())
        notifications().forgetAll(this);
}

void FGUIPersonLayer::handleInit() {
    ui::Component::handleInit();
    if (const ui::Root* root = ui::Root::current())
        setSize(root->getSize());
    setOpaque(true);
    _view = addFullScreen("PersonLayer", "main");
    if (!_view)
        return;
    _view->onClick("m_closeBtn", this, &FGUIPersonLayer::onCloseBtn);
    findHeader();
    // Must precede _changListInfo, which fills the lists through the pointers and renderers set up
    // here.
    findPages();
    _changListInfo(nullptr);
    _view->playTransition("in");
}

void FGUIPersonLayer::findHeader() {
    auto* info = _view->child<ui::Component>("m_personInfo");
    // Without the header the popup goes on: the pages don't depend on it.
    if (!info)
        return;
    _header.bind(*info);
    // A preview: only the pages below change it.
    if (ui::Button* head = _header.head())
        head->setTouchable(false);
    if (ui::Button* country = _header.country())
        country->setTouchable(false);
    if (ui::Component* name = _header.name())
        name->setVisible("n1", false);
}

void FGUIPersonLayer::findPages() {
    _pages = _view->getController("c1");
    // A missing controller is logged and tolerated. The lists are still filled, but the view can't
    // switch its pages.
    if (!_pages)
        engine::log::warning("Missing controller 'c1' of ui://PersonLayer/main");
    _profileList = _view->child<ui::List>("m_profileList");
    _frameList = _view->child<ui::List>("m_frameList");
    _bannerList = _view->child<ui::List>("m_bannerList");
    _regionList = _view->child<ui::List>("m_regionList");
    const auto prepare = [this](ui::List* list, const char* url, void (FGUIPersonLayer::*renderer)(int, ui::Object*)) {
        if (!list)
            return;
        // The renderer runs whenever the list needs a row and reads _ids or _countryKeys as they
        // are at that moment, so that data has to be in place before the item count is set.
        list->setItemRenderer([this, renderer](int index, ui::Object* item) { (this->*renderer)(index, item); });
        list->setDefaultItem(url);
        // A virtual list builds rows just for the visible part and reuses them while scrolling, so
        // a renderer has to set everything that differs between rows.
        list->setVirtual();
    };
    prepare(_profileList, FGUIPersonProfileItem::url, &FGUIPersonLayer::_renderProfileListItem);
    prepare(_frameList, FGUIPersonFrameItem::url, &FGUIPersonLayer::_renderFrameListItem);
    prepare(_bannerList, FGUIPersonBannerItem::url, &FGUIPersonLayer::_renderBannerListItem);
    prepare(_regionList, FGUIPersonRegionIItem::url, &FGUIPersonLayer::_renderRegionListItem);

    // Stores the pointer and tests it in one step; the extra parentheses mark the assignment as
    // intended.
    if ((_enterText = _view->child<ui::TextField>("m_enterText")))
        _enterText->setText(getLocalString("Name_Title"));
    if ((_tips = _view->child<ui::TextField>("m_tips")))
        _tips->setText(getLocalString("Name_Info"));
    _changeName = _view->child<ui::TextInput>("m_changeName");
    if ((_confirmBtn = _view->child<ui::Button>("m_confirmBtn"))) {
        _confirmBtn->onClick(this, &FGUIPersonLayer::onConfirmBtn);
        _confirmBtn->setText(getLocalString("Confirm_Button"));
    }

    if ((_selectList = _view->child<ui::List>("m_selectList"))) {
        prepare(_selectList, FGUIPersonSelectItem::url, &FGUIPersonLayer::_renderSelectListItem);
        _selectList->setNumItems(pageCount);
        // Each page moves the tabs by a quarter of the way: type 0 is the start, type 2 gives 0.5
        // and type 4 gives 1, the far end. This brings the open page's tab into view.
        _selectList->setScrollPercent(static_cast<float>(data().getPersonSelectType()) * 0.25f);
    }
}

void FGUIPersonLayer::onEnter() {
    ui::Component::onEnter();
    bannerState::showForPopup();
}

void FGUIPersonLayer::onExit() {
    bannerState::restoreForScene();
    ui::Component::onExit();
}

void FGUIPersonLayer::_changListInfo(engine::Object*) {
    // The page is taken from GameData and not from the payload, so the direct call with null in
    // handleInit works just like a notification.
    const int page = data().getPersonSelectType();
    if (_pages)
        _pages->setSelectedIndex(page);
    // The lists of the other pages let their rows go, so that none of them answers for a page that is not shown.
    for (int other = avatarPage; other <= regionPage; ++other)
        if (ui::List* list = pageList(other); list && other != page)
            list->setNumItems(0);
    // The other lists are empty by now, so replacing _ids can't leave a frame row, say, reading
    // avatar ids.
    switch (page) {
    case avatarPage: fillIds(_profileList, ownedAvatars()); break;
    case framePage: fillIds(_frameList, withNoItem(ownedItems(frameType, &PersonModel::getFrameID))); break;
    case bannerPage: fillIds(_bannerList, withNoItem(ownedItems(bannerType, &PersonModel::getBannerID))); break;
    case regionPage: fillRegions(); break;
    case namePage:
        if (_tips)
            _tips->setText(getLocalString("Name_Info"));
        // Puts the stored name back in the input, replacing any text typed but not confirmed.
        if (_changeName)
            _changeName->setText(data().getPlayerName());
        break;
    default: break;
    }
    // A page that has just come into view shows the player's choice; a choice made on it leaves the list where it is.
    if (ui::List* list = pageList(page); list && page != _filledPage)
        list->scrollToView(std::max(0, choiceRow(page)), false, page == regionPage);
    // Written after the comparison above. Set any earlier, a page that has just appeared would
    // pass for one already shown and would not scroll to the player's choice.
    _filledPage = page;
}

ui::List* FGUIPersonLayer::pageList(int page) const {
    switch (page) {
    case avatarPage: return _profileList;
    case framePage: return _frameList;
    case bannerPage: return _bannerList;
    case regionPage: return _regionList;
    default: return nullptr;
    }
}

// Finds the row to scroll to, or -1 for none, which _changListInfo turns into row 0. It searches
// the ids or keys loaded last, so it is valid only for the page that has just been filled. With
// ids 0, 4, 7 and frame 7 chosen, the row is 2.
int FGUIPersonLayer::choiceRow(int page) const {
    const auto at = [this](int id) {
        const auto found = std::ranges::find(_ids, id);
        return found == _ids.end() ? -1 : static_cast<int>(found - _ids.begin());
    };
    switch (page) {
    case avatarPage: return at(data().getPlayerProFileID());
    case framePage: return at(data().getPlayerFrameID());
    case bannerPage: return at(data().getPlayerBannerID());
    case regionPage:
        for (int index = 0; index < static_cast<int>(_countryKeys.size()); ++index) {
            const std::string& key = _countryKeys[index];
            // The key was copied from this same map in fillRegions, so at() finds it. An entry
            // whose code equals its key is never taken for the player's country.
            const std::string& code = _countries.at(key);
            // The row above comes first, so that the country is not at the very edge of the list.
            if (code != key && code == data().getPlayerCountryID())
                return index - 1;
        }
        // Also the result for a country at index 0, by way of index - 1; the caller treats both as
        // the top of the list.
        return -1;
    default: return -1;
    }
}

void FGUIPersonLayer::fillIds(ui::List* list, std::vector<int> ids) {
    // The ids are replaced before the count is set, because setting the count can make the list
    // call its renderer at once.
    _ids = std::move(ids);
    if (list)
        list->setNumItems(static_cast<int>(_ids.size()));
}

void FGUIPersonLayer::fillRegions() {
    _countries = PersonManger::getInstance()->getCountryInfo();
    // This runs on every refresh of the region page; without the clearing, the keys would pile up
    // and each country would appear again.
    _countryKeys.clear();
    // The vector gives the rows a position in the map, in the map's own order. Both are refilled
    // together, which keeps every key valid for at().
    for (const auto& [key, code] : _countries)
        _countryKeys.push_back(key);
    if (_regionList)
        _regionList->setNumItems(static_cast<int>(_countryKeys.size()));
}

void FGUIPersonLayer::_renderSelectListItem(int index, ui::Object* item) {
    // _captions holds one text key per tab, in page order, so the row index is both the caption's
    // place and the page number handed to the tab.
    if (auto* tab = dynamic_cast<FGUIPersonSelectItem*>(item); tab && index >= 0 && index < pageCount)
        tab->setPersonSelectItem(_captions[static_cast<size_t>(index)], index);
}

void FGUIPersonLayer::_renderProfileListItem(int index, ui::Object* item) {
    showId(_ids, index, item, &FGUIPersonProfileItem::setPersonProfileItem);
}

void FGUIPersonLayer::_renderFrameListItem(int index, ui::Object* item) {
    showId(_ids, index, item, &FGUIPersonFrameItem::setPersonFrameItem);
}

void FGUIPersonLayer::_renderBannerListItem(int index, ui::Object* item) {
    showId(_ids, index, item, &FGUIPersonBannerItem::setPersonBannerItem);
}

void FGUIPersonLayer::_renderRegionListItem(int index, ui::Object* item) {
    auto* row = dynamic_cast<FGUIPersonRegionIItem*>(item);
    // The list may ask for a row outside the current keys or pass an item of another class; the
    // row is then left as it is.
    if (!row || index < 0 || index >= static_cast<int>(_countryKeys.size()))
        return;
    const std::string& key = _countryKeys[index];
    row->setPersonRegionItem(key, _countries.at(key));
}

void FGUIPersonLayer::close() {
    // Keeps the popup alive while it is being removed, but only until this function returns.
    const engine::Ref<FGUIPersonLayer> keep(this);
    removeFromParent();
}

void FGUIPersonLayer::onCloseBtn(ui::Event&) {
    close();
    // The popup may already be destroyed here, so nothing after close() may touch a member.
    data().playEffect(closeSound);
}

void FGUIPersonLayer::onConfirmBtn(ui::Event&) {
    // A copy of the text, and empty when the package has no input field.
    const std::string name = _changeName ? _changeName->getText() : std::string();
    // An empty name is refused silently: the popup stays open and the stored name is unchanged.
    if (name.empty())
        return;
    data().setPlayerName(name);
    // Posted after the store, so that listeners reading GameData get the new name.
    notifications().post(notifyChangeCoinsViewNickName);
    close();
    data().playEffect(closeSound);
}

std::vector<int> FGUIPersonLayer::removeDuplicates(const std::vector<int>& values) {
    std::vector<int> kept;
    std::set<int> seen;
    // insert reports true only for a value not seen before, so the first of each stays in its
    // place: 5, 3, 5 gives 5, 3. The set serves the lookup alone, as its own order would be
    // sorted.
    std::ranges::copy_if(values, std::back_inserter(kept), [&](int value) { return seen.insert(value).second; });
    return kept;
}
