/*
 * Maps a chest's kind to its skeleton file and builds the chest, looping its idle movement where
 * the data has one.
 */
#include "game/screens/meta/TokenBoxChest.h"

#include "engine/Log.h"

#include <algorithm>
#include <vector>

namespace tokenBoxChest {
namespace {

/// The animation names of the kinds, from 1 on.
constexpr const char* names[] = {"tqz_baoxiang_dakai_tong", "tqz_baoxiang_dakai_ying", "tqz_baoxiang_dakai"};

} // namespace

std::string fileOf(int kind) {
    // Kinds count from 1 and the array from 0: kind 2 gives
    // "plist/tqz_baoxiang_dakai_ying.ExportJson".
    if (kind < 1 || kind > static_cast<int>(std::size(names)))
        return {};
    return std::string("plist/") + names[kind - 1] + ".ExportJson";
}

engine::Ref<engine::Skeleton> create(int kind) {
    const std::string file = fileOf(kind);
    // A known kind never gives an empty path, so empty means an unknown kind.
    if (file.empty()) {
        engine::log::warning(engine::format("There is no chest of kind %d", kind));
        return nullptr;
    }
    engine::Ref<engine::Skeleton> chest = engine::Skeleton::create(file);
    // Without the movement the chest is still returned, just not playing.
    if (has(*chest, idleMovement))
        chest->play(idleMovement, true);
    return chest;
}

bool has(const engine::Skeleton& chest, const std::string& movement) {
    const std::vector<std::string> movements = chest.animationNames();
    return std::ranges::find(movements, movement) != movements.end();
}

} // namespace tokenBoxChest
