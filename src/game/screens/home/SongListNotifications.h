#pragma once

// What the song list, its rows and the popups opened from them tell each other.

/// A tab of the song list was chosen: rebuild the list. Payload `CCCBool`: true when the new tab lies to the left
/// of the old one.
inline constexpr char notifyChangeSongList[] = "change_song_list";
/// A preview started or stopped. Payload `CCReWard`: the flag is true when it stopped, the value is the song.
inline constexpr char notifyChangeListenIcon[] = "change_listen_icon";
/// The previewed song changed; every row shows again whether it is the one. No payload.
inline constexpr char notifyChangeTryState[] = "change_try_state";
/// The reward of a star-task milestone was taken. Payload `CCInt`: the level.
inline constexpr char notifyChangeStarTaskUi[] = "change_star_task_ui";
