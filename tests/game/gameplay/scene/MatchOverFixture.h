#pragma once

#include "game/core/Navigation.h"
#include "game/data/CurrencyNotifications.h"
#include "game/data/match/MatchManger.h"
#include "game/gameplay/scene/FGUIMatchOverScene.h"

#include "ui/Button.h"
#include "ui/Controller.h"

#include "screens/ScreenFixture.h"

#include <array>
#include <string>
#include <vector>

/// A PK match on the test's own stages and robots, brought to its final state as the simulation leaves it, and the
/// result that the match scene opens for it. The player is in the first stage, a mark away from the second.
class MatchOverFixture : public ScreenFixture {
protected:
    static constexpr int songID = 10001;
    /// Prizes 10, 15 and 20; passed at 100, 250 and 400 with 20, 30 and 40 diamonds. Every song is an easy one.
    static constexpr char stages[] =
        "ID,level,stageName,easy,normal,hard,expert,crazy,rankIntegral,diamonds,profile,frame,banner,song,prize\n"
        "id,level,name,%,%,%,%,%,pass,diamonds,pic,frame,banner,song,first place\n"
        "1,1,Bronze,100,0,0,0,0,100,20,0,0,0,0,10\n"
        "2,2,Silver,100,0,0,0,0,250,30,0,0,0,0,15\n"
        "3,3,Gold,100,0,0,0,0,400,40,0,0,0,0,20\n";

    MatchOverFixture() {
        writeResource("data/rank.csv", stages);
        std::string robots = "ID,rankLevel,accmin,accmax,greatRate,perfectRate,longnoteRate\nid,level,min,max,a,b,c\n";
        for (int id = 1; id <= 9; ++id)
            robots += engine::format("%d,%d,100,100,30,70,50\n", id, (id - 1) / 3 + 1);
        writeResource("data/robot.csv", robots);
        writeResource("data/nick_name.json", R"({"nickname": ["Ana", "Bo", "Cai"]})");
        data().setPlayerName("Kiko");
        data().setIsMatchState(true);
        openScene();
        startPk();
        engine::Engine::instance().notifications().observe(listener, notifyChangeTotalDiamond,
                                                           [this](engine::Object*) { ++diamondPosts; });
    }

    ~MatchOverFixture() override { navigation::recordRoadsIn(nullptr); }

    static MatchManger& match() { return *MatchManger::getInstance(); }

    /// Reads the PK tables and the saved integral, as the start-up does.
    void startPk() { match().init(); }

    /// The game stops and starts again on the same store and reads the player's PK data; no scene runs.
    void restart() {
        ScreenFixture::restart();
        startPk();
    }

    /// The match's four participants as they were set up: the player, then three robots.
    void setUpMatch() {
        match().resetMatchRankInfo();
        me = match().getRobotByIndex(0);
        for (int index = 0; index < 3; ++index)
            robots[static_cast<size_t>(index)] = match().getRobotByIndex(index + 1);
    }

    /// The points so far: the robots' as their notes gave them, the player's as the judging counted them; then the
    /// places are given again, as after each step of the match.
    void score(int mine, std::array<int, 3> theirs) {
        for (size_t index = 0; index < theirs.size(); ++index)
            robots[index]->setScore(theirs[index]);
        match().setSongIntegral(mine);
        match().updateRobotInfo(true, 0, false);
    }

    /// The song was played to its end: everyone is out.
    void finish() { match().setAllRobotIsDead(); }
    /// The player lost the last life; the robots marked dropped out before.
    void fail(std::array<bool, 3> droppedOut) {
        for (size_t index = 0; index < droppedOut.size(); ++index)
            robots[index]->setIsDead(droppedOut[index]);
        match().setMyselfIsDead();
    }

    /// Opens the result as the match scene does, and lets it take over.
    FGUIMatchOverScene& openResult() {
        SongRecordManager::getInstance()->setCurPlaySong(SongRecordManager::getInstance()->getRecord(songID));
        navigation::openMatchOver();
        auto* result = takeOver<FGUIMatchOverScene>();
        return *result;
    }

    /// A match won on a finished song, whose first place pays the current stage's prize.
    FGUIMatchOverScene& winMatch(int points = 80) {
        setUpMatch();
        score(points, {10, 20, 30});
        finish();
        return openResult();
    }

    ui::Component& main() const { return *root->child<ui::Component>("main"); }
    std::string text(const std::string& path) const { return root->child(path)->getText(); }
    static int page(const ui::Component& component, const char* controller) {
        return component.getController(controller)->getSelectedIndex();
    }

    RobotModel* me = nullptr;
    std::array<RobotModel*, 3> robots{};
    engine::Ref<engine::Object> listener = engine::make<engine::Object>();
    int diamondPosts = 0;
    std::vector<std::string> roads;
};
