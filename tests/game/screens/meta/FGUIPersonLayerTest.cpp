/*
 * Drives the profile editor through its avatar, frame, banner, region and name pages, and checks
 * that a choice is stored, announced, and shown both in the editor and on the top bar. The fixture
 * writes small item and country tables, loads the profile items, puts the top bar on a scene and
 * collects the names of the notifications in posts. A test calls open to get the editor on a page;
 * posts is emptied at the end of that call, so what it holds later comes from the test's own taps.
 * The helpers look the editor up anew each time, so they also work after it was closed and
 * reopened.
 */
#include "game/screens/meta/FGUIPersonLayer.h"

#include "game/core/Navigation.h"
#include "game/data/PersonManger.h"
#include "game/screens/ProfileNotifications.h"
#include "game/screens/home/FGUICoinsView.h"
#include "game/screens/meta/FGUIPersonBannerItem.h"
#include "game/screens/meta/FGUIPersonFrameItem.h"
#include "game/screens/meta/FGUIPersonProfileItem.h"
#include "game/screens/meta/FGUIPersonRegionIItem.h"
#include "game/screens/meta/FGUIPersonSelectItem.h"
#include "game/screens/meta/PersonNotifications.h"

#include "ui/List.h"
#include "ui/TextField.h"
#include "ui/TextInput.h"

#include "screens/ScreenFixture.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using engine::Ref;

/// Of each kind one item owned from the start and one still to be won; the second avatar is the cover of a free
/// song of the shipped catalogue, whose free songs have the covers 1, 10, 2 and 3 in catalogue order.
constexpr char personTable[] = "ID,PersonName,PersonType,ProfileID,FrameID,BannerID,UnLockType,IsVIPUsed\n"
                               "1001,Owned,1,5,0,0,0,0\n"
                               "1002,Also a song's cover,1,2,0,0,0,0\n"
                               "1003,To be won,1,6,0,0,1,0\n"
                               "2001,Owned,2,0,3,0,0,0\n"
                               "2002,To be won,2,0,4,0,1,0\n"
                               "3001,Owned,3,0,0,2,0,0\n"
                               "3002,To be won,3,0,0,5,1,0\n";
// The rows are not in the order of their names, so the order on the region page has to come from
// sorting. Earth has a code that begins with A and a name that begins with E, which shows that the
// letters go by the name.
constexpr char countryTable[] = "ID,Code,Name\n"
                                "0,Aearth,Earth\n"
                                "40,AT,Austria\n"
                                "276,DE,Germany\n"
                                "250,FR,France\n"
                                "248,AX,Åland Islands\n"
                                "12,DZ,Algeria\n";

class FGUIPersonLayerTest : public ScreenFixture {
protected:
    // Both tables are written before startGame, whose init reads the items from them.
    FGUIPersonLayerTest() {
        writeResource("data/personlist.csv", personTable);
        writeResource("data/country.csv", countryTable);
        startGame();
    }

    /// What a start of the game has ready for the editor: the profile items, and home's top bar on a scene.
    void startGame() {
        // Runs once from the constructor and again from restart, so whatever the editor needs at a
        // start belongs here and not in the constructor.
        PersonManger::getInstance()->init();
        openScene();
        bar = FGUICoinsView::create(true);
        // A fatal assertion can stand only in a function that returns void, so it could not be in
        // the constructor itself.
        ASSERT_NE(bar, nullptr);
        root->addChild(bar, 8);
        // One callback per name, each adding its own name to posts. The vector therefore shows
        // which notifications were sent, how often and in what order.
        for (const char* name : {notifyChangePersonSelect, notifyChangePersonProfile, notifyChangePersonFrame,
                                 notifyChangePersonBanner, notifyChangePersonCountry, notifyChangePersonList,
                                 notifyChangeCoinsViewAvatar, notifyChangeCoinsViewFrame, notifyChangeCoinsViewBanner,
                                 notifyChangeCoinsViewCountry, notifyChangeCoinsViewNickName})
            engine::Engine::instance().notifications().observe(
                observer, name, [this, name](engine::Object*) { posts.push_back(name); });
    }

    /// The game stopped and started again on the same store, as after the player closed it.
    void restart() {
        // Lets go of the old scene's top bar before the base class stops the game; startGame then
        // makes a new one from the stored data.
        bar = nullptr;
        ScreenFixture::restart();
        startGame();
    }

    /// Opens the editor on a page as the top bar and the settings do, and lets it ease in.
    FGUIPersonLayer* open(int page) {
        // The page travels through the stored data, since openPerson takes no argument. It has to
        // be set first.
        data().setPersonSelectType(page);
        navigation::openPerson();
        wait(0.5);
        // Drops whatever was sent while the editor opened. Without this, the exact comparisons of
        // posts in the tests would include it.
        posts.clear();
        return editor();
    }

    // Null when no editor is open, which the tests also use as the proof that it has closed.
    FGUIPersonLayer* editor() const {
        for (const auto& child : root->getChildren())
            if (auto* popup = dynamic_cast<FGUIPersonLayer*>(child.get()))
                return popup;
        return nullptr;
    }

    // Null both when the editor is closed and when it has no list of that name, so callers check
    // one result for the two cases.
    ui::List* list(const std::string& name) const {
        return editor() ? editor()->optionalChild<ui::List>(name) : nullptr;
    }

    /// The row of that item index, brought into view.
    template <class Row>
    Row* row(const std::string& listName, int index) const {
        ui::List* rows = list(listName);
        if (!rows)
            return nullptr;
        // Item and child indexes part once the list has scrolled: with item 1 at the top, child 0
        // is item 1. So the item is brought into view first and its index translated afterwards.
        // The method is const, yet it moves the list on the screen.
        rows->scrollToView(index);
        return dynamic_cast<Row*>(rows->getChildAt(rows->itemIndexToChildIndex(index)));
    }

    /// Every value of the avatar, frame or banner page, in list order, and the rows shown selected.
    struct Shown {
        std::vector<int> values;
        // The values of the marked rows, not their indexes. It is a list so that no mark, or more
        // than one, shows up as a failure.
        std::vector<int> selected;
    };
    Shown shown(int page) const {
        // Indexed by the page number, so page must be 0, 1 or 2. The region and name pages have no
        // entry here.
        static const char* lists[] = {"m_profileList", "m_frameList", "m_bannerList"};
        Shown result;
        const ui::List* rows = list(lists[page]);
        for (int index = 0; rows && index < rows->getNumItems(); ++index) {
            ui::Button* item = row<ui::Button>(lists[page], index);
            // A row that could not be made is left out, so the values come out shorter than the
            // list and the comparison in the test fails.
            if (!item)
                continue;
            // The three kinds of row share no getter for their value, so the type of the row
            // decides which one is asked.
            if (auto* avatar = dynamic_cast<FGUIPersonProfileItem*>(item))
                result.values.push_back(avatar->getProfileID());
            else if (auto* frame = dynamic_cast<FGUIPersonFrameItem*>(item))
                result.values.push_back(frame->getFrameID());
            else if (auto* banner = dynamic_cast<FGUIPersonBannerItem*>(item))
                result.values.push_back(banner->getBannerID());
            // The value has just been added for this same row, so the last entry is the one that
            // belongs to the mark.
            if (item->isSelected())
                result.selected.push_back(result.values.back());
        }
        return result;
    }

    // A wrong path gives "(missing)" and not an empty string, because an empty icon is a real
    // result here: it is what banner 0 shows.
    std::string icon(const ui::Component* within, const std::string& path) const {
        const ui::Object* object = within ? within->findPath(path) : nullptr;
        return object ? object->getIcon() : "(missing)";
    }

    std::string text(const std::string& path) const {
        const ui::Object* object = editor() ? editor()->findPath(path) : nullptr;
        return object ? object->getText() : "(missing)";
    }

    /// The region page's rows as shown: a letter as "[A]", a country by its name and its flag, and a "*" on the
    /// player's country.
    std::vector<std::string> regions() const {
        std::vector<std::string> rows;
        // The list is looked up at each round, so a closed editor or a page without rows gives an
        // empty result.
        for (int index = 0; list("m_regionList") && index < list("m_regionList")->getNumItems(); ++index) {
            const auto* item = row<FGUIPersonRegionIItem>("m_regionList", index);
            if (!item) {
                rows.push_back("(not made)");
                continue;
            }
            // A letter row keeps its text in n1; a country row has its name in n3 and its flag in
            // n2. Typical results are "[A]" and "Algeria country/DZ.png".
            std::string shown = item->isLetter()
                                    ? "[" + item->findPath("n1")->getText() + "]"
                                    : item->findPath("n3")->getText() + " " + item->findPath("n2")->getIcon();
            if (item->getController("select")->getSelectedIndex() == 1)
                shown += " *";
            rows.push_back(shown);
        }
        return rows;
    }

    Ref<FGUICoinsView> bar;
    // Created with the member, so it is ready when the constructor's body subscribes it in
    // startGame.
    Ref<engine::Object> observer = engine::make<engine::Object>();
    std::vector<std::string> posts;
};

struct OwnedPage {
    int page;
    const char* list;
    std::vector<int> owned;
    // The item's ID in the table, not the value that it shows: 1003 is the item whose avatar is 6.
    int unlocked;
    // A newly won item takes its place among the table's items and not at the end: avatar 6 comes
    // third, after 5 and 2 and before the song covers that follow.
    std::vector<int> ownedAfterUnlock;
};

class OwnedPages : public FGUIPersonLayerTest, public testing::WithParamInterface<OwnedPage> {};

TEST_P(OwnedPages, ListOnlyWhatThePlayerOwnsWithTheChoiceMarked) {
    const OwnedPage page = GetParam();
    ASSERT_NE(open(page.page), nullptr);
    EXPECT_TRUE(list(page.list)->isVisible());
    EXPECT_EQ(list(page.list)->getNumItems(), static_cast<int>(page.owned.size()));
    EXPECT_EQ(shown(page.page).values, page.owned);
    EXPECT_EQ(shown(page.page).selected.size(), 1u) << "exactly the player's choice";

    // The list is filled when the editor opens, so the test unlocks the item, closes the editor
    // and opens it again. If the first editor stayed on the root, editor() would find that one.
    PersonManger::getInstance()->savePersonUnlock(page.unlocked, true);
    editor()->removeFromParent();
    ASSERT_NE(open(page.page), nullptr);
    EXPECT_EQ(shown(page.page).values, page.ownedAfterUnlock);
}

// The avatars: the owned catalogue items, then the covers of the free songs, each id once at its first place.
INSTANTIATE_TEST_SUITE_P(
    Pages, OwnedPages,
    testing::Values(OwnedPage{0, "m_profileList", {5, 2, 11, 12, 10, 3, 1}, 1003, {5, 2, 6, 11, 12, 10, 3, 1}},
                    OwnedPage{1, "m_frameList", {0, 3}, 2002, {0, 3, 4}},
                    OwnedPage{2, "m_bannerList", {0, 2}, 3002, {0, 2, 5}}));

TEST_F(FGUIPersonLayerTest, AnEmptyCatalogueLeavesTheSongCoversAndTheItemsEveryoneHas) {
    writeResource("data/personlist.csv", "ID,PersonName,PersonType,ProfileID,FrameID,BannerID,UnLockType\n");
    // The constructor has already loaded the full table; a second init is needed for the empty one
    // to count.
    PersonManger::getInstance()->init();
    // Frame 0 and banner 0 have no row in either table and are offered all the same. The avatar
    // page lives on the song covers alone.
    for (const auto& [page, owned] :
         std::vector<std::pair<int, std::vector<int>>>{{0, {11, 12, 10, 2, 3, 1}}, {1, {0}}, {2, {0}}}) {
        ASSERT_NE(open(page), nullptr);
        EXPECT_EQ(shown(page).values, owned) << "page " << page;
        editor()->removeFromParent();
    }
}

TEST_F(FGUIPersonLayerTest, RemovesRepeatsKeepingEachValueAtItsFirstPlace) {
    // An empty list stays empty. In the second call 3, 1, 3, 2, 1, 0, 0 becomes 3, 1, 2, 0:
    // nothing is sorted, and 0 is a value like the others.
    EXPECT_EQ(FGUIPersonLayer::removeDuplicates({}), std::vector<int>{});
    EXPECT_EQ(FGUIPersonLayer::removeDuplicates({3, 1, 3, 2, 1, 0, 0}), (std::vector<int>{3, 1, 2, 0}));
}

struct Choice {
    int page;
    const char* list;
    // The place in the list, while chosen is the value found there: on the avatar page 5, 2, 11,
    // 12, 10, 3, 1, index 4 holds 10.
    int index;
    int chosen;
    // Compared as a whole, so the order counts: the editor's own change first, then its list, then
    // the top bar.
    std::vector<std::string> posts;
    /// Where the top bar and the editor's preview show it, and what they show.
    const char* barPath;
    const char* previewPath;
    const char* picture;
};

class Choices : public FGUIPersonLayerTest, public testing::WithParamInterface<Choice> {};

TEST_P(Choices, AChoiceIsStoredAnnouncedAndShownAtOnce) {
    const Choice choice = GetParam();
    ASSERT_NE(open(choice.page), nullptr);
    auto* item = row<ui::Button>(choice.list, choice.index);
    ASSERT_NE(item, nullptr);
    tap(*item);
    // One stored value per page, in page order, so the page number picks the one that the tap
    // should have changed.
    const int stored[] = {data().getPlayerProFileID(), data().getPlayerFrameID(), data().getPlayerBannerID()};
    EXPECT_EQ(stored[choice.page], choice.chosen);
    EXPECT_EQ(posts, choice.posts);
    EXPECT_EQ(shown(choice.page).selected, std::vector<int>{choice.chosen}) << "the mark moved";
    EXPECT_EQ(icon(bar.get(), choice.barPath), choice.picture);
    EXPECT_EQ(icon(editor(), choice.previewPath), choice.picture);
    EXPECT_EQ(played("sound/switchPage_new.mp3"), 1);

    // The current choice again: the sound, and nothing else.
    posts.clear();
    // The row is fetched again because shown() has scrolled through the whole list since the first
    // tap. The sound count runs on from there, which makes it 2.
    tap(*row<ui::Button>(choice.list, choice.index));
    EXPECT_TRUE(posts.empty());
    EXPECT_EQ(played("sound/switchPage_new.mp3"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Choices,
    testing::Values(Choice{0,
                           "m_profileList",
                           4,
                           10,
                           {"change_person_profile", "change_person_list", "change_coinsview_avatar"},
                           "m_head.icon.icon",
                           "m_personInfo.m_head.icon.icon",
                           "cover/10.png"},
                    Choice{1,
                           "m_frameList",
                           1,
                           3,
                           {"change_person_frame", "change_person_list", "change_coinsview_frame"},
                           "m_head.frame",
                           "m_personInfo.m_head.frame",
                           "frame/ph_pic_3.png"},
                    Choice{2,
                           "m_bannerList",
                           1,
                           2,
                           {"change_person_banner", "change_person_list", "change_coinsview_banner"},
                           "m_banner",
                           "m_personInfo.m_banner",
                           "banner/pf_banner_2.png"}));

TEST_F(FGUIPersonLayerTest, BannerZeroIsOfferedWithItsPictureAndMeansNoBanner) {
    // Starts from banner 2, so that choosing 0 is a real change; a tap on the current choice would
    // do nothing.
    data().setPlayerBannerID(2);
    ASSERT_NE(open(FGUIPersonLayer::bannerPage), nullptr);
    EXPECT_EQ(icon(editor(), "m_personInfo.m_banner"), "banner/pf_banner_2.png");
    auto* none = row<FGUIPersonBannerItem>("m_bannerList", 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getIcon(), "banner/pf_banner_0.png");
    tap(*none);
    EXPECT_EQ(data().getPlayerBannerID(), 0);
    // Row 0 has a picture of its own in the list, but once chosen it leaves the preview and the
    // top bar with an empty icon.
    EXPECT_EQ(icon(editor(), "m_personInfo.m_banner"), "");
    EXPECT_EQ(icon(bar.get(), "m_banner"), "");
}

TEST_F(FGUIPersonLayerTest, TheFramesShowThePlayersOwnAvatar) {
    // Set before the editor opens, so that its rows are built with this avatar. Each frame row
    // carries two pictures: the player's cover under avatar.icon and the frame itself under icon.
    data().setPlayerProFileID(5);
    ASSERT_NE(open(FGUIPersonLayer::framePage), nullptr);
    for (const int index : {0, 1})
        EXPECT_EQ(icon(row<FGUIPersonFrameItem>("m_frameList", index), "avatar.icon"), "cover/5.png");
    EXPECT_EQ(icon(row<FGUIPersonFrameItem>("m_frameList", 1), "icon"), "frame/ph_pic_3.png");
}

TEST_F(FGUIPersonLayerTest, TabsChangeThePageAndTheCurrentTabChangesNothing) {
    ASSERT_NE(open(FGUIPersonLayer::regionPage), nullptr);
    // The controller that turns the pages sits on the editor's first child, not on the editor
    // itself.
    ui::Controller* pages = dynamic_cast<ui::Component*>(editor()->getChildren().front().get())->getController("c1");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getSelectedIndex(), 3);
    EXPECT_TRUE(list("m_regionList")->isVisible());
    EXPECT_FALSE(list("m_profileList")->isVisible());
    std::vector<std::string> captions;
    for (int index = 0; index < FGUIPersonLayer::pageCount; ++index) {
        const auto* tab = row<FGUIPersonSelectItem>("m_selectList", index);
        ASSERT_NE(tab, nullptr);
        captions.push_back(tab->getText());
        EXPECT_EQ(tab->isSelected(), index == 3) << index;
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Avatar", "Frame", "Banner", "Region", "Name"}));

    tap(*row<FGUIPersonSelectItem>("m_selectList", 1));
    EXPECT_EQ(data().getPersonSelectType(), 1);
    EXPECT_EQ(pages->getSelectedIndex(), 1);
    EXPECT_TRUE(list("m_frameList")->isVisible());
    EXPECT_EQ(list("m_regionList")->getNumItems(), 0) << "the page left lets its rows go";
    // Changing the page tells the tabs and the list and sends nothing to the top bar, since no
    // choice was made.
    EXPECT_EQ(posts, (std::vector<std::string>{"change_person_select", "change_person_list"}));
    EXPECT_TRUE(row<FGUIPersonSelectItem>("m_selectList", 1)->isSelected());
    EXPECT_FALSE(row<FGUIPersonSelectItem>("m_selectList", 3)->isSelected());

    posts.clear();
    tap(*row<FGUIPersonSelectItem>("m_selectList", 1));
    EXPECT_TRUE(posts.empty());
    // One sound for the change and one for the tap on the current tab, which does nothing else.
    EXPECT_EQ(played("sound/switchPage_new.mp3"), 2);
}

TEST_F(FGUIPersonLayerTest, TheRegionsStandUnderTheirLettersInByteOrder) {
    ASSERT_NE(open(FGUIPersonLayer::regionPage), nullptr);
    // In UTF-8 the letter Å begins with the byte C3, above every ASCII letter, so its group
    // follows G and does not join A. The heading is the whole character, not its first byte. The
    // star on Earth shows the country of a player who has not chosen one.
    EXPECT_EQ(regions(), (std::vector<std::string>{"[A]", "Algeria country/DZ.png", "Austria country/AT.png", "[E]",
                                                   "Earth country/Aearth.jpg *", "[F]", "France country/FR.png", "[G]",
                                                   "Germany country/DE.png", "[Å]", "Åland Islands country/AX.png"}));
    EXPECT_EQ(icon(editor(), "m_personInfo.m_country"), "country/Aearth.jpg");

    // A letter takes no touch; a country is chosen by its code.
    auto* letter = row<FGUIPersonRegionIItem>("m_regionList", 0);
    EXPECT_FALSE(letter->isTouchable());
    // A letter lets the tap go by without a sound, while a country plays one even though both
    // stand in the same list.
    tap(*letter);
    EXPECT_TRUE(posts.empty());
    EXPECT_EQ(played("sound/switchPage_new.mp3"), 0);
    // Index 2 is Austria, because the letter rows count too: [A] is 0 and Algeria is 1. What gets
    // stored is the code "AT", not the ID 40 and not the index.
    tap(*row<FGUIPersonRegionIItem>("m_regionList", 2));
    EXPECT_EQ(data().getPlayerCountryID(), "AT");
    EXPECT_EQ(posts,
              (std::vector<std::string>{"change_person_country", "change_person_list", "change_coinsview_country"}));
    EXPECT_EQ(icon(editor(), "m_personInfo.m_country"), "country/AT.png");
    EXPECT_EQ(played("sound/switchPage_new.mp3"), 1);

    // Reopened, the list comes to the player's country, with its letter above it.
    editor()->removeFromParent();
    ASSERT_NE(open(FGUIPersonLayer::regionPage), nullptr);
    ui::List& rows = *list("m_regionList");
    // Has to be read before regions() is called, because that scrolls the list row by row and
    // would lose the place where it opened.
    EXPECT_EQ(rows.childIndexToItemIndex(0), 1) << "the row above Austria comes first";
    EXPECT_EQ(regions()[2], "Austria country/AT.png *");
    // Earth has lost its star, so the mark has moved and was not merely added.
    EXPECT_EQ(regions()[4], "Earth country/Aearth.jpg");
}

TEST_F(FGUIPersonLayerTest, ANameIsTypedKeptAndAnnounced) {
    data().setPlayerName("Kiko");
    ASSERT_NE(open(FGUIPersonLayer::namePage), nullptr);
    EXPECT_EQ(text("m_enterText"), "Your nickname");
    EXPECT_EQ(text("m_tips"), "Other players see this name on the leaderboards and in PK matches.");
    EXPECT_EQ(text("m_changeName"), "Kiko");
    EXPECT_EQ(text("m_confirmBtn"), "Confirm");

    tap("m_changeName");
    // The tap gives the field the focus, and the keys and texts sent to the engine below go to the
    // focused field.
    ASSERT_EQ(ui::TextInput::focused(), editor()->findPath("m_changeName"));
    engine::Engine& engine = engine::Engine::instance();
    // Four presses empty the field, one for each letter of Kiko. The new name then arrives in two
    // pieces, the second starting with a letter of two bytes.
    for (int press = 0; press < 4; ++press)
        engine.keyDown(engine::KeyCode::Backspace);
    engine.text("Luna");
    engine.text("Ünal");
    EXPECT_EQ(text("m_changeName"), "LunaÜnal");
    EXPECT_EQ(text("m_personInfo.m_name.title"), "Kiko") << "kept only when confirmed";

    tap("m_confirmBtn");
    EXPECT_EQ(data().getPlayerName(), "LunaÜnal");
    // A new name is announced to the top bar alone; the editor closes and reads the name again
    // when it next opens.
    EXPECT_EQ(posts, std::vector<std::string>{"change_coinsview_nickName"});
    EXPECT_EQ(editor(), nullptr) << "the editor closes";
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);

    ASSERT_NE(open(FGUIPersonLayer::avatarPage), nullptr);
    EXPECT_EQ(text("m_personInfo.m_name.title"), "LunaÜnal");
}

TEST_F(FGUIPersonLayerTest, AnEmptyNameLeavesTheEditorOpenAndTheNameAsItWas) {
    data().setPlayerName("Kiko");
    ASSERT_NE(open(FGUIPersonLayer::namePage), nullptr);
    tap("m_changeName");
    for (int press = 0; press < 4; ++press)
        engine::Engine::instance().keyDown(engine::KeyCode::Backspace);
    // With an empty field the button does nothing at all: no sound, no notification, nothing
    // stored, and the editor stays open.
    tap("m_confirmBtn");
    EXPECT_NE(editor(), nullptr);
    EXPECT_EQ(data().getPlayerName(), "Kiko");
    EXPECT_TRUE(posts.empty());
    EXPECT_EQ(played("sound/startBtn.mp3"), 0);
}

TEST_F(FGUIPersonLayerTest, ANameIsPlainTextOfAnyLength) {
    const std::string name = "[color=#FF4FA3]Kiko[/color] & <b>the longest name that anyone would type</b>";
    data().setPlayerName(name);
    ASSERT_NE(open(FGUIPersonLayer::namePage), nullptr);
    // Confirms without typing, so the stored name passes through the input field and back. A limit
    // on its length or a reading of its tags would change it on the way.
    tap("m_confirmBtn");
    EXPECT_EQ(data().getPlayerName(), name) << "kept whole";

    ASSERT_NE(open(FGUIPersonLayer::namePage), nullptr);
    auto* shownName = dynamic_cast<ui::TextField*>(editor()->findPath("m_personInfo.m_name.title"));
    ASSERT_NE(shownName, nullptr);
    const engine::TextBlock& block = shownName->getBlock();
    // Markup that was read would set the word Kiko in a run of its own colour. A single run that
    // holds the whole name, tags included, shows that it was drawn as written.
    ASSERT_EQ(block.runs.size(), 1u) << "no markup read";
    EXPECT_EQ(block.runs.front().text, name);
}

TEST_F(FGUIPersonLayerTest, EveryChoiceSurvivesARestart) {
    ASSERT_NE(open(FGUIPersonLayer::avatarPage), nullptr);
    tap(*row<ui::Button>("m_profileList", 0));
    // Each entry is a tab, its list and an item index. France is 6 in the region list: [A],
    // Algeria, Austria, [E], Earth, [F], France.
    for (const auto& [tab, listName, index] : std::vector<std::tuple<int, const char*, int>>{
             {1, "m_frameList", 1}, {2, "m_bannerList", 1}, {3, "m_regionList", 6}}) {
        // The tab comes first, since a page that is not shown has no rows to tap.
        tap(*row<FGUIPersonSelectItem>("m_selectList", tab));
        tap(*row<ui::Object>(listName, index));
    }
    tap(*row<FGUIPersonSelectItem>("m_selectList", 4));
    tap("m_changeName");
    engine::Engine::instance().text("Mia");
    tap("m_confirmBtn");

    restart();
    // Read from the new top bar, before any editor has opened, so these pictures come from the
    // store.
    EXPECT_EQ(icon(bar.get(), "m_head.icon.icon"), "cover/5.png");
    EXPECT_EQ(icon(bar.get(), "m_head.frame"), "frame/ph_pic_3.png");
    EXPECT_EQ(icon(bar.get(), "m_banner"), "banner/pf_banner_2.png");
    ASSERT_NE(open(FGUIPersonLayer::avatarPage), nullptr);
    EXPECT_EQ(shown(FGUIPersonLayer::avatarPage).selected, std::vector<int>{5});
    EXPECT_EQ(icon(editor(), "m_personInfo.m_country"), "country/FR.png");
    EXPECT_EQ(text("m_personInfo.m_name.title"), "Mia");
}

// Opening asks for the ad banner and closing gives it back. Closing plays the same sound as
// confirming a name, but stores and announces nothing.
TEST_F(FGUIPersonLayerTest, ShowsTheAdBannerWhileOpenAndClosesWithItsSound) {
    ASSERT_NE(open(FGUIPersonLayer::avatarPage), nullptr);
    EXPECT_EQ(editor()->getSortingOrder(), 9999);
    EXPECT_EQ(bannerCalls(), std::vector<bool>{true});
    tap("m_closeBtn");
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(bannerCalls(), (std::vector<bool>{true, false})) << "as the scene wants it";
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
    EXPECT_TRUE(posts.empty());
}

} // namespace
