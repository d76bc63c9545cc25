/*
 * Writes the state of a new run into the shared GameData. Since resetCounters sets background 1
 * itself, openingBackground has to come after it, or a song that opens on 3 would lose its
 * background.
 */
#include "game/gameplay/scene/RunStart.h"

#include "game/data/GameData.h"
#include "game/data/SkinManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/platform/DeviceLibrary.h"

#include <cstdint>

namespace {

/// Devices with more free memory than this, in MiB, can afford effects and vibration.
constexpr int64_t lowMemory = 511;
constexpr int startLane = 1;

} // namespace

void runStart::resetCounters(int lives) {
    GameData& data = *GameData::getInstance();
    data.setGameBackGoundID(1);
    data.setSongLife(lives);
    data.setSongScore(0);
    data.setSongStar(0);
    data.setSongCoins(0);
    data.setSongComob(0);
    data.setSongProgress(0);
    data.setBlockIndex(startLane);
}

void runStart::fitToDevice() {
    GameData& data = *GameData::getInstance();
    data.setTryShopSkinID(SkinManger::getInstance()->getSkinID());
    // The comparison is strict: 511 MiB free gives false, 512 gives true.
    data.setIsDeviceLowShowAni(DeviceLibrary::getInstance()->getMemoryFree() > lowMemory);
}

int runStart::openingBackground() {
    const SongRecordModel* record = SongRecordManager::getInstance()->getCurPlaySong();
    GameData& data = *GameData::getInstance();
    // Without a current song the run opens on background 1, as for a plain first tile.
    data.setGameBackGoundID(record && !record->getNormalBlockStart() ? 3 : 1);
    return data.getGameBackGoundID();
}
