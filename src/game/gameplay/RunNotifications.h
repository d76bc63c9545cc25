#pragma once

// The notifications of a song run, between the play field, its tiles, the scenes around them and their layers. Each
// name is spelt here only. The payload records are those of game/data/NotificationPayloads.h.

/// `CFloat`: the run's progress, 0 to 1, every frame of play.
inline constexpr char notifyChangeSongProgress[] = "change_songprogress";
/// `CCInt`: the stars won so far.
inline constexpr char notifyChangeSongStar[] = "change_songstar";
/// `CCInt`: the lives left after a miss.
inline constexpr char notifyChangeSongLife[] = "change_songlife";
/// `CComob`: a judge code and the combo.
inline constexpr char notifyChangeBlockJudge[] = "change_blockjudge";
/// `CCPos1`: where a tile was hit (kind 0) or missed (kind 1).
inline constexpr char notifyShowBlockAni[] = "show_blockAni";
/// `CCInt`: the run's score, or a match's points.
inline constexpr char notifyChangeSongScore[] = "change_songscore";
/// No payload: a hit earned song waves.
inline constexpr char notifyChangeSongWave[] = "change_songwave";
/// `CCPos`: where an end-of-song coin was taken.
inline constexpr char notifyChangeBlockCoins[] = "change_blockcoins";
/// `CCInt`: 1 when a tile brings another background; 0 when a scene changed the skin.
inline constexpr char notifyChangeBackground[] = "change_background";
/// No payload: the last life is lost and the run stands still.
inline constexpr char notifyPauseAllGameAni[] = "pause_all_game_ani";
/// No payload: time to offer a relive.
inline constexpr char notifyShowReliveLayer[] = "show_relivelayer";
/// No payload: a restart tile was touched after a relive.
inline constexpr char notifyReliveGameStart[] = "relive_game_start";
/// No payload: the run goes on after a relive.
inline constexpr char notifyShowReliveProtect[] = "show_relive_protect";
/// `CCReWard`: a relive granted (true, lives) or refused (false, 0).
inline constexpr char notifyChangeReliveGame[] = "change_relivegame";
/// `CFloat`: a match's play clock reached a note.
inline constexpr char notifyUpdateMatchGameInfo[] = "update_match_game_info";
/// `CCCBool`: a match ended, true when the song was finished.
inline constexpr char notifyShowMatchEndding[] = "show_match_endding";
/// `CCCBool`: the run is over; the result follows.
inline constexpr char notifyShowGameOver[] = "show_gameover";
/// No payload: the tutorial tips were closed.
inline constexpr char notifyShowFirstTipsFinish[] = "show_first_tips_finish";
/// No payload: another skin was picked for the run.
inline constexpr char notifyChangeTrySkin[] = "change_try_skin";
/// No payload: the application went to the background.
inline constexpr char notifyShowPauseLayer[] = "show_pause_layer";
