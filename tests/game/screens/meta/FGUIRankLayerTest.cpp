/*
 * Drives the leaderboard page through a simulated screen, with the test itself playing the host
 * that delivers the boards. A test opens the page, lets its one-second delay pass, reads the
 * requests recorded among the Java calls, hands back a JSON board and then inspects the rows that
 * were built. The reply goes through the client library, which the page shares with
 * RankInfoManager, so what is stored and what is shown can be checked apart. Parameterized suites
 * cover the four boards with and without the player on them, and a set of broken replies. Request
 * counts build up over a test, so some tests clear the recorded calls first.
 */
#include "game/screens/meta/FGUIRankLayer.h"

#include "game/data/rank/RankInfoManager.h"
#include "game/platform/OrvellaClientLibrary.h"
#include "game/screens/ProfileNotifications.h"
#include "game/screens/meta/FGUIRankItem.h"

#include "ui/Button.h"
#include "ui/List.h"
#include "ui/TextField.h"
#include "ui/Transition.h"

#include "engine/ParticleSystem.h"

#include "screens/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Ref;

constexpr char playerId[] = "me-7";

/// A board of `count` players, the first with 1000 of everything, each next one 100 fewer, and a tenth as many
/// stars; the player's id at `playerAt`, with values that the page must not show.
std::string boardReply(int count, int playerAt = -1) {
    std::string reply = "[";
    for (int index = 0; index < count; ++index) {
        // Row 4 gets 1000 - 400 = 600 and 60 stars. The values reach 0 at row 10 and are negative
        // from row 11 on, so in long boards the order of the rows, not the size of the value,
        // gives the rank.
        const int value = 1000 - 100 * index;
        // The default playerAt of -1 matches no index, which yields a board without the player.
        const std::string id = index == playerAt ? playerId : "p" + std::to_string(index);
        // The last part of the avatar text is the country, so these rows show the flag of DE
        // unless the player's own data replaces it.
        reply +=
            engine::format(R"(%s{"_id":"%s","Name":"P%d","Avatar":"1_%d_2_DE","weekWave":%d,"monthWave":%d,)"
                           R"("totalWave":%d,"totalScore":%d,"totalStar":%d})",
                           index ? "," : "", id.c_str(), index, index % 10 + 1, value, value, value, value, value / 10);
    }
    return reply + "]";
}

class FGUIRankLayerTest : public ScreenFixture {
protected:
    // The player's data must be in place before a page is opened. The four results 60 to 63 differ
    // from each other and from what boardReply writes, so a row that reads the wrong period, or
    // the service's value in place of the local one, fails the comparison.
    FGUIRankLayerTest() {
        RankInfoManager::getInstance()->init();
        OrvellaClientLibrary::getInstance()->setOrvellaPlayerID(playerId);
        data().setPlayerName("Me");
        data().setPlayerBannerID(2);
        data().setPlayerFrameID(3);
        data().setPlayerCountryID("FR");
        data().setPlayerProFileID(5);
        data().setTotalStar(7);
        SongRecordManager& records = *SongRecordManager::getInstance();
        records.setWeekSongWave(60);
        records.setMonthSongWave(61);
        records.setTotalSongWave(62);
        records.setTotalSongScore(63);
        openScene();
    }

    // Initializes the page before adding it to the root, then runs one frame. The page's
    // one-second wait for its first request starts here, so a test that needs the week's board
    // calls wait(1.1) next.
    FGUIRankLayer& openPage() {
        page = engine::make<FGUIRankLayer>();
        page->handleInit();
        root->addChild(page, 7);
        step(frame);
        return *page;
    }

    /// The boards that the page asked the player service for, in order.
    std::vector<std::string> requests() const {
        // Filters the recorded Java calls by method name and takes the first argument as the
        // board. Clearing java.calls starts the count anew.
        std::vector<std::string> boards;
        for (const engine::JavaCall& call : java.calls)
            if (call.method == "getLeaderboard")
                boards.push_back(std::get<std::string>(call.arguments.at(0)));
        return boards;
    }

    /// The host's answer to the request that waits; a null text is a board that could not be loaded.
    void answer(const char* board, const char* reply) {
        // The extra frame lets the page and its lists settle before a test looks at the rows.
        OrvellaClientLibrary::getInstance()->onLeaderboardFinish(board, reply);
        step(frame);
    }
    void answer(const char* board, const std::string& reply) { answer(board, reply.c_str()); }

    ui::List& list(const char* name) const { return *page->child<ui::List>(name); }
    /// The row made for the board's row of that index; null when none is made.
    FGUIRankItem* row(int index) const {
        // A child's index can differ from the index of its board row, so the index is converted
        // first. A row far down, such as 100, has to be scrolled into view and given a frame
        // before it can be fetched.
        ui::List& rows = list("m_rankList");
        return dynamic_cast<FGUIRankItem*>(rows.getChildAt(rows.itemIndexToChildIndex(index)));
    }
    FGUIRankItem* ownRow() const { return dynamic_cast<FGUIRankItem*>(list("m_myRankList").getChildAt(0)); }

    // A missing row or field gives a text that no expectation uses, so the test fails with a
    // readable mismatch and does not dereference null.
    static std::string text(const FGUIRankItem* item, const char* name) {
        const ui::Object* field = item ? item->findPath(name) : nullptr;
        return field ? field->getText() : "(missing)";
    }
    static std::string icon(const FGUIRankItem* item, const char* path) {
        const ui::Object* loader = item ? item->findPath(path) : nullptr;
        return loader ? loader->getIcon() : "(missing)";
    }
    // Gives the index of the page selected in the named controller, or -1 when there is no row.
    static int pageOf(const FGUIRankItem* item, const char* controller) {
        return item ? item->getController(controller)->getSelectedIndex() : -1;
    }

    bool loading() const { return page->findPath("m_load")->isVisible(); }
    // A path that leads to no button counts as not selected.
    bool isSelected(const std::string& path) const {
        const auto* button = dynamic_cast<const ui::Button*>(page->findPath(path));
        return button && button->isSelected();
    }

    Ref<FGUIRankLayer> page;
};

// One board as the page offers it, together with what the player's own row must show on it.
struct Board {
    const char* name;
    /// What chooses it, from the week's board; none for the week.
    const char* button;
    // The number the page reports for the chosen board, 1 to 4. The score board is 4, and the
    // tests treat it apart from the three wave boards.
    int rankType;
    /// The field that shows the board's value, and the player's value in it.
    const char* valueField;
    const char* ownValue;
    // Expected in place of a rank when the player is not on the board.
    const char* ownTop;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Board.
// Failure messages then show the board's name and not its raw bytes.
void PrintTo(const Board& board, std::ostream* out) {
    *out << board.name;
}

// The all-time button needs its full path, because m_totalBtn alone leads to the tab that brings
// the periods back after the score.
constexpr Board boards[] = {
    {"RankWeek", nullptr, 1, "m_totalSongWave", "60", "15%"},
    {"RankMonth", "m_monthBtn", 2, "m_totalSongWave", "61", "14%"},
    {"RankTotal", "m_rankLevel.m_totalBtn", 3, "m_totalSongWave", "62", "14%"},
    {"TotalScore", "m_scoreBtn", 4, "m_totalScore", "63", "13%"},
};

// The flag tells whether the player is on the board, which makes eight cases from four boards.
class EachBoard : public FGUIRankLayerTest, public testing::WithParamInterface<std::tuple<Board, bool>> {};

TEST_P(EachBoard, IsAskedForASecondAfterItIsChosenAndShowsItsRowsWithThePlayersOwnBelow) {
    const auto [board, ranked] = GetParam();
    openPage();
    // The page opens on the week, so its request is allowed to go out first. Choosing another
    // board then starts a new second, and the earlier request explains the count of 1 below.
    if (board.button) {
        wait(1.1);
        tap(board.button);
    }
    EXPECT_TRUE(loading());
    EXPECT_EQ(list("m_rankList").getNumItems(), 0);
    // 0.9 seconds is still inside the delay. The further 0.2 brings the total to 1.1 and past it.
    wait(0.9);
    EXPECT_EQ(requests().size(), board.button ? 1u : 0u) << "not before the second is over";
    wait(0.2);
    ASSERT_FALSE(requests().empty());
    EXPECT_EQ(requests().back(), board.name);
    EXPECT_EQ(page->getRankType(), board.rankType);

    // With index 4 the player takes fifth place, where the reply says 600 under the player's id.
    answer(board.name, boardReply(10, ranked ? 4 : -1));
    EXPECT_FALSE(loading());
    EXPECT_EQ(list("m_rankList").getNumItems(), 10);
    ASSERT_EQ(list("m_myRankList").getNumItems(), 1);
    const bool isScore = board.rankType == 4;

    const FGUIRankItem* first = row(0);
    EXPECT_EQ(text(first, "m_playName"), "P0");
    EXPECT_EQ(text(first, board.valueField), "1000");
    // The reply carries 1000 waves for this row on every board, yet on the score board the wave
    // field stays at 0.
    EXPECT_EQ(text(first, "m_totalSongWave"), isScore ? "0" : "1000");
    EXPECT_EQ(text(first, "m_totalStar"), "100");
    EXPECT_EQ(pageOf(first, "type"), isScore ? 1 : 0);
    // The first place selects page 1 of the rank controller. Further down, fifth place gives page
    // 0 and a player past the board gives page 4.
    EXPECT_EQ(pageOf(first, "rank"), 1);
    EXPECT_EQ(icon(first, "m_country"), "country/DE.png");
    EXPECT_FALSE(first->getIsMe());

    // The player's place on the board shows the player as the game knows them now, not as the service sent them.
    const FGUIRankItem* fifth = row(4);
    EXPECT_EQ(text(fifth, "m_playName"), ranked ? "Me" : "P4");
    EXPECT_EQ(text(fifth, board.valueField), ranked ? board.ownValue : "600");
    EXPECT_EQ(icon(fifth, "m_country"), ranked ? "country/FR.png" : "country/DE.png");
    EXPECT_EQ(fifth->getIsMe(), ranked);

    // The player's row below the list exists whether or not the board contains the player, and it
    // is filled from local data in both cases.
    const FGUIRankItem* own = ownRow();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->getIsMe());
    EXPECT_EQ(text(own, "m_playName"), "Me");
    EXPECT_EQ(text(own, board.valueField), board.ownValue);
    EXPECT_EQ(text(own, "m_totalStar"), "7");
    EXPECT_EQ(icon(own, "m_banner"), "banner/pf_banner_2.png");
    EXPECT_EQ(icon(own, "m_headBtn.frame"), "frame/ph_pic_3.png");
    EXPECT_EQ(icon(own, "m_headBtn.icon.icon"), "cover/5.png");
    EXPECT_EQ(icon(own, "m_country"), "country/FR.png");
    EXPECT_EQ(pageOf(own, "rank"), ranked ? 0 : 4);
    // A player who is not on the board gets 101 even though this board has just 10 rows: the
    // number is one past a full hundred, not one past the rows received.
    EXPECT_EQ(text(own, "m_rankNumber"), ranked ? "5" : "101");
    EXPECT_EQ(text(own, "m_topNumber"), ranked ? "5" : board.ownTop) << "past the board, the estimated top share";
}

INSTANTIATE_TEST_SUITE_P(RankedOrNot, EachBoard, testing::Combine(testing::ValuesIn(boards), testing::Bool()));

TEST_F(FGUIRankLayerTest, ThePeriodBarShowsTheTimeLeftAndTheScoreTabKeepsThePeriodForTheWayBack) {
    data().updateRankingsInfo();
    openPage();
    wait(1.1);
    // Drops the week's request made on opening, so that the list checked below holds what the taps
    // caused.
    java.calls.clear();
    ui::Object& periods = *page->findPath("m_rankLevel");
    const auto countdown = [&] { return page->findPath("m_countDown")->getText(); };
    EXPECT_EQ(countdown(), data().getRankWeekCountdownTime());
    EXPECT_TRUE(isSelected("m_totalBtn"));
    EXPECT_TRUE(isSelected("m_weekBtn"));

    tap("m_monthBtn");
    EXPECT_EQ(countdown(), data().getRankMonthCountdownTime());
    EXPECT_FALSE(isSelected("m_weekBtn"));
    // The score has no period, so the period bar hides while the month stays remembered. The type
    // goes from 2 to 4 and back to 2 when the other tab is tapped.
    tap("m_scoreBtn");
    EXPECT_FALSE(periods.isVisible());
    EXPECT_FALSE(isSelected("m_totalBtn"));
    EXPECT_EQ(page->getRankType(), 4);
    tap("m_totalBtn");
    EXPECT_TRUE(periods.isVisible());
    EXPECT_EQ(page->getRankType(), 2) << "the month, chosen before the score";
    EXPECT_TRUE(isSelected("m_monthBtn"));
    // This tab is already open, so the tap adds no request: four taps since the clearing lead to
    // three requests.
    tap("m_totalBtn");
    wait(1.1);
    // Three choices within one second: each asks once, for the board chosen last.
    EXPECT_EQ(requests(), (std::vector<std::string>{"RankMonth", "RankMonth", "RankMonth"}));

    tap("m_rankLevel.m_totalBtn");
    EXPECT_EQ(page->getRankType(), 3);
    EXPECT_EQ(countdown(), "00:00:00");
    EXPECT_FALSE(page->findPath("m_countDown")->isVisible()) << "all time does not end";
    // Five taps, five sounds: the repeated tap on the open tab is heard too, though it asks for
    // nothing.
    EXPECT_EQ(played("sound/switchPage_new.mp3"), 5);
}

// A reply that is broken, oversized or meant for another board, with the state the page must be in
// afterwards.
struct BadReply {
    const char* what;
    const char* board;
    // An empty optional is passed on as a null pointer, which is a different case from a text that
    // cannot be parsed.
    std::optional<std::string> reply;
    /// The reply ends the loading: it failed, or it was the board shown.
    bool endsLoading;
    /// The board shows, with the player's own row, though it may have no rows.
    bool shows;
    // The number of items expected in the list, which can be less than the number of rows sent.
    int rows;
    const char* warning;
};

void PrintTo(const BadReply& bad, std::ostream* out) {
    *out << bad.what;
}

class BadReplies : public FGUIRankLayerTest, public testing::WithParamInterface<BadReply> {};

TEST_P(BadReplies, NeverCrashAndLeaveThePageReadyForTheNextBoard) {
    const BadReply bad = GetParam();
    openPage();
    wait(1.1);
    // The expectation has to be registered before the reply, since handling the reply is what
    // writes the log line.
    if (bad.warning)
        expectLog(bad.warning);
    answer(bad.board, bad.reply ? bad.reply->c_str() : nullptr);
    EXPECT_EQ(loading(), !bad.endsLoading);
    EXPECT_EQ(list("m_rankList").getNumItems(), bad.rows);
    EXPECT_EQ(list("m_myRankList").getNumItems(), bad.shows ? 1 : 0);
    // The loop ends at the first row that has no child, so for a long board it checks just the
    // rows the list has made. Index 0 must show rank 1.
    for (int index = 0; index < bad.rows && row(index); ++index)
        EXPECT_EQ(text(row(index), "m_rankNumber"), std::to_string(index + 1));

    // Whatever came, the next board shows.
    tap("m_monthBtn");
    wait(1.1);
    answer("RankMonth", boardReply(3));
    EXPECT_FALSE(loading());
    EXPECT_EQ(list("m_rankList").getNumItems(), 3);
}

// An empty array is a valid board and shows the player's own row, while text that is not an array
// of rows shows nothing. A month's reply leaves the page waiting for the week. The five elements
// of the wrong kind each keep a row, so a bad entry does not shift the ranks of those after it.
// The 2000 rows are cut to 101.
INSTANTIATE_TEST_SUITE_P(
    Replies, BadReplies,
    testing::Values(BadReply{"missing", nullptr, std::nullopt, true, false, 0, nullptr},
                    BadReply{"not JSON", "RankWeek", "[{\"_id\":", true, false, 0, nullptr},
                    BadReply{"no array", "RankWeek", R"({"rows":[]})", true, false, 0, nullptr},
                    BadReply{"empty", "RankWeek", "[]", true, true, 0, nullptr},
                    BadReply{"for another board", "RankMonth", boardReply(5), false, false, 0, nullptr},
                    BadReply{"rows of the wrong kind", "RankWeek",
                             R"([1,"two",null,[],{"Name":7,"Avatar":{},"weekWave":"many"}])", true, true, 5, nullptr},
                    BadReply{"huge", "RankWeek", boardReply(2000), true, true, 101, "more than 101 rows"}),
    [](const testing::TestParamInfo<BadReply>& info) {
        // GoogleTest does not accept spaces in test names, so "not JSON" becomes "not_JSON".
        std::string name = info.param.what;
        std::ranges::replace(name, ' ', '_');
        return name;
    });

TEST_F(FGUIRankLayerTest, AReplyForTheBoardLeftBehindIsIgnoredAndTheChosenOneShows) {
    openPage();
    wait(1.1);
    // The week's request has gone out unanswered, and the month's waits for its second. The reply
    // that follows therefore belongs to a board no longer chosen.
    tap("m_monthBtn");
    answer("RankWeek", boardReply(8));
    EXPECT_TRUE(loading()) << "the week came after the month was chosen";
    EXPECT_EQ(list("m_rankList").getNumItems(), 0);
    wait(1.1);
    EXPECT_EQ(requests(), (std::vector<std::string>{"RankWeek", "RankMonth"}));
    answer("RankMonth", boardReply(4));
    EXPECT_FALSE(loading());
    EXPECT_EQ(list("m_rankList").getNumItems(), 4);
}

TEST_F(FGUIRankLayerTest, AReplyAfterThePageHasGoneChangesNothingOnScreen) {
    openPage();
    wait(1.1);
    // Removing the page and dropping the fixture's reference lets it go while its request is still
    // open.
    page->removeFromParent();
    page = nullptr;
    step(frame);
    answer("RankWeek", boardReply(5));
    // The manager outlives the page and stores the reply all the same. List 0 is the week's.
    EXPECT_EQ(RankInfoManager::getInstance()->getSongRankRecordCount(0), 5);

    // A page that goes within its first second never asks.
    java.calls.clear();
    openPage();
    page->removeFromParent();
    page = nullptr;
    wait(1.5);
    EXPECT_TRUE(requests().empty());
}

TEST_F(FGUIRankLayerTest, TheLastRowIsThePlayersOnlyWhenItCarriesThePlayersId) {
    openPage();
    wait(1.1);
    // None of these 101 rows has the player's id. The player counts as 101st, and so does the row
    // at index 100, so comparing ranks would wrongly mark that row as the player's.
    answer("RankWeek", boardReply(101));
    // The row at index 100 must be scrolled into view before the list makes a child for it.
    list("m_rankList").scrollToView(100);
    step(frame);
    ASSERT_NE(row(100), nullptr);
    EXPECT_FALSE(row(100)->getIsMe()) << "its place equals the rank of a player who is not on the board";
    EXPECT_EQ(text(row(100), "m_playName"), "P100");
    EXPECT_EQ(pageOf(row(100), "rank"), 4);
    EXPECT_EQ(text(ownRow(), "m_rankNumber"), "101");

    tap("m_monthBtn");
    wait(1.1);
    // The same place again, this time with the player's id, and now the row is the player's.
    answer("RankMonth", boardReply(101, 100));
    list("m_rankList").scrollToView(100);
    step(frame);
    ASSERT_NE(row(100), nullptr);
    EXPECT_TRUE(row(100)->getIsMe());
    EXPECT_EQ(text(row(100), "m_playName"), "Me");
}

TEST_F(FGUIRankLayerTest, NamesAndCountriesFromOtherPlayersAreShownSafely) {
    openPage();
    wait(1.1);
    const std::string longName(300, 'W');
    // The country parts are a relative path, an unknown code, nothing at all and a real code. The
    // escapes stay as written in the raw literal and are decoded by the JSON parser.
    const std::string reply = R"([{"_id":"a","Name":"[color=#FF0000]Red[/color]","Avatar":"0_1_0_../../save"},)"
                              R"({"_id":"b","Name":"two\nlines\u0007","Avatar":"0_1_0_zz"},)"
                              R"({"_id":"c","Name":")" +
                              longName +
                              R"(","Avatar":"0_1_0_"}, {"_id":"d","Name":"Ünïcødé 名前","Avatar":"0_1_0_JP"}])";
    answer("RankWeek", reply);
    auto* name = dynamic_cast<ui::TextField*>(row(0)->findPath("m_playName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getText(), "[color=#FF0000]Red[/color]") << "drawn as it is, never as markup";
    const engine::TextBlock& block = name->getBlock();
    // A single run holding the whole text shows that the brackets were not taken as color markup,
    // which would have split or shortened it.
    ASSERT_EQ(block.runs.size(), 1u);
    EXPECT_EQ(block.runs[0].text, "[color=#FF0000]Red[/color]");
    EXPECT_FALSE(block.wrap) << "one line, cut at the field's end";
    EXPECT_GT(block.maxWidth, 0);
    // The line break and the control character each turn into one space, hence the space at the
    // end.
    EXPECT_EQ(text(row(1), "m_playName"), "two lines ");
    EXPECT_EQ(text(row(2), "m_playName"), std::string(FGUIRankItem::nameLength, 'W'));
    EXPECT_EQ(text(row(3), "m_playName"), "Ünïcødé 名前");
    EXPECT_EQ(icon(row(0), "m_country"), "country/Aearth.jpg");
    EXPECT_EQ(icon(row(1), "m_country"), "country/Aearth.jpg") << "no such flag";
    EXPECT_EQ(icon(row(2), "m_country"), "country/Aearth.jpg");
    EXPECT_EQ(icon(row(3), "m_country"), "country/JP.png");
}

TEST_F(FGUIRankLayerTest, ThePlayersRowsFollowTheProfileEditorAndNoOtherRowDoes) {
    openPage();
    wait(1.1);
    // The player is third here, so two rows must follow the changes: the one at index 2 and the
    // one below the list.
    answer("RankWeek", boardReply(6, 2));
    data().setPlayerName("New name");
    data().setPlayerFrameID(4);
    // Zero stands for nothing chosen: no banner image, the globe in place of a flag, and the
    // tutorial's cover as the avatar.
    data().setPlayerBannerID(0);
    data().setPlayerCountryID("0");
    data().setPlayerProFileID(0);
    // One notification for each changed part, posted after the data is set so that the rows read
    // the new values.
    for (const char* change : {notifyChangeCoinsViewNickName, notifyChangeCoinsViewFrame, notifyChangeCoinsViewBanner,
                               notifyChangeCoinsViewCountry, notifyChangeCoinsViewAvatar})
        post(change);
    const int tutorialCover = SongRecordManager::getInstance()->getRecord(19002)->getCoverID();
    for (const FGUIRankItem* mine : {ownRow(), row(2)}) {
        EXPECT_EQ(text(mine, "m_playName"), "New name");
        EXPECT_EQ(icon(mine, "m_headBtn.frame"), "frame/ph_pic_4.png");
        EXPECT_EQ(icon(mine, "m_banner"), "");
        EXPECT_EQ(icon(mine, "m_country"), "country/Aearth.jpg");
        EXPECT_EQ(icon(mine, "m_headBtn.icon.icon"), "cover/" + std::to_string(tutorialCover) + ".png");
    }
    EXPECT_EQ(data().getPlayerProFileID(), tutorialCover) << "the tutorial's cover becomes the avatar";
    EXPECT_EQ(text(row(1), "m_playName"), "P1");
    EXPECT_EQ(icon(row(1), "m_headBtn.frame"), "frame/ph_pic_2.png");
}

TEST_F(FGUIRankLayerTest, ThePodiumSparklesAndARowKeepsTheSparklesOfItsFirstPodiumPlace) {
    openPage();
    wait(1.1);
    answer("RankWeek", boardReply(6));
    // Finds the first visible particle system among a row's direct children. The cast to
    // engine::Node selects that class's child list.
    const auto sparkles = [](FGUIRankItem* item) -> engine::ParticleSystem* {
        for (const auto& child : static_cast<engine::Node*>(item)->getChildren())
            if (auto* system = dynamic_cast<engine::ParticleSystem*>(child.get()); system && system->isVisible())
                return system;
        return nullptr;
    };
    for (int index = 0; index < 3; ++index)
        EXPECT_NE(sparkles(row(index)), nullptr) << index;
    EXPECT_EQ(sparkles(row(3)), nullptr);

    FGUIRankItem* first = row(0);
    engine::ParticleSystem* before = sparkles(first);
    // The same row object is filled again, as happens when a row is reused. Moving from first to
    // second place changes the rank page to 2 but keeps the particle system it already has.
    first->setSongRankItem(RankInfoManager::getInstance()->getSongRankRecord(0, 1), false);
    EXPECT_EQ(sparkles(first), before);
    EXPECT_EQ(pageOf(first, "rank"), 2);
    // Index 4 is fifth place, off the podium, so no particle system may remain visible.
    first->setSongRankItem(RankInfoManager::getInstance()->getSongRankRecord(0, 4), false);
    EXPECT_EQ(sparkles(first), nullptr);
}

} // namespace
