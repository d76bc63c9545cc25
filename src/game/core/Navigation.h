#pragma once

// The one way from scene to scene. Only Navigation.cpp includes the scenes, so that no scene includes another and
// the data layer includes none. Each of these builds its scene, which takes over at the next step; a scene that
// cannot be built is dropped, and the running one stays.
namespace navigation {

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

} // namespace navigation
