#pragma once

// The one way from scene to scene. Only Navigation.cpp includes the scenes, so that no scene includes another and
// the data layer includes none. Each of these builds its scene, which takes over at the next step; a scene that
// cannot be built is dropped, and the running one stays.
#include <string>
#include <vector>

namespace navigation {

/// While set, the roads to scenes are written here by name ("home", "game", "download", "match", "matchGame",
/// "matchOver", "over") instead of taken, so that a test of the data layer can tell where a run goes without
/// building scenes. Null takes them.
void recordRoadsIn(std::vector<std::string>* roads);

/// The scene that a start of the game opens.
void openFirstScene();
/// The home scene.
void openHome();
/// The game scene of the song that `SongManger::loadSong` has just loaded.
void openGame();
/// The download scene of `SongRecordManager::getCurPlaySong`: it fetches the song's audio when it is missing, then
/// loads the chart and opens the game.
void openDownLoad();
/// The opponent search of a match on `SongRecordManager::getCurPlaySong`.
void openMatchChallenge();
/// The match on the song that the opponent search has just loaded.
void openMatchGame();
/// The result of the match that has just ended.
void openMatchOver();
/// The result of the solo run that has just ended.
void openOver();

// Popups that the screens open over the running scene, on its UI root at the popup order.
/// The daily challenge of three songs.
void openDailyChallenge();
/// The battle pass.
void openBattlePass();
/// The currency popup on a page: 1 coins, 2 diamonds.
void openCoinLayer(int page);
/// The reward popup: the reward of a star task of `level` (with a `rewardType` of 0), or the token box in progress
/// (a `level` of 0 and the chest's kind, 1 to 3).
void openRewardLayer(int level, int rewardType);
/// The chest of the token box whose tokens are complete; it pays the reward being collected toward now.
/// False when no chest screen could open, so that the caller spends nothing.
bool openReceiveAward();
/// The prize wheel.
void openTurnTable();
/// The settings.
void openSetting();
/// The profile editor, on the tab of `GameData::getPersonSelectType`.
void openPerson();

} // namespace navigation
