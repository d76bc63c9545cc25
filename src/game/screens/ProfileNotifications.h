#pragma once

// What the displays of the player's profile listen to. After the profile editor has written a choice to the player
// data it posts the matching name, with no payload; every display then reads the value again. Each name is spelt
// here only.

/// The profile editor chose another avatar, frame, banner, country or nickname.
inline constexpr char notifyChangeCoinsViewAvatar[] = "change_coinsview_avatar";
inline constexpr char notifyChangeCoinsViewFrame[] = "change_coinsview_frame";
inline constexpr char notifyChangeCoinsViewBanner[] = "change_coinsview_banner";
inline constexpr char notifyChangeCoinsViewCountry[] = "change_coinsview_country";
inline constexpr char notifyChangeCoinsViewNickName[] = "change_coinsview_nickName";
