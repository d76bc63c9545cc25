#pragma once

#include "engine/Skeleton.h"

#include <string>

/// The chests of the token box, one a kind: 1 bronze, 2 silver, 3 gold. Each is a skeleton that waits with its
/// movement "idle" and opens with "Animation1": it shakes, the latch springs, the lid flies open and light pours out,
/// and it ends holding that pose.
namespace tokenBoxChest {

inline constexpr char idleMovement[] = "idle";
inline constexpr char openMovement[] = "Animation1";

/// The skeleton file of the kind, "plist/NAME.ExportJson"; empty for a kind outside 1 to 3.
std::string fileOf(int kind);
/// The chest of the kind, waiting; null, with a warning, for a kind outside 1 to 3.
engine::Ref<engine::Skeleton> create(int kind);
/// Whether the chest's data holds that movement.
bool has(const engine::Skeleton& chest, const std::string& movement);

} // namespace tokenBoxChest
