#pragma once

/// Posted with no payload by the screen that changed the coins, once the player can see the change.
inline constexpr char notifyChangeTotalCoins[] = "change_total_coins";
/// The same for the diamonds.
inline constexpr char notifyChangeTotalDiamond[] = "change_total_diamond";
