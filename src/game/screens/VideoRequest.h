#pragma once

#include <functional>
#include <string>

/// Asks for a rewarded video at `placement`. `watched` runs once the reward is earned. Otherwise `notWatched` runs:
/// after a cancel, or once the player has been told that no video came or that the network is missing.
void requestRewardedVideo(const std::string& placement, std::function<void()> watched,
                          std::function<void()> notWatched = {});
