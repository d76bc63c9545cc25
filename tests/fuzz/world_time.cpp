// World-time replies: the bytes are the body of the service's answer, which opens or closes the battle-pass season
// and sets the countdown that its screen shows.
#include "FuzzEngine.h"

#include "game/data/activity/ActivityManager.h"
#include "game/screens/CountdownText.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

/// Three levels of a season, so that the season can open.
constexpr char seasonTable[] =
    "Index,Level,Number,Special,Gold,Diamond,CoverId,FrameId,BannerId,SongId,SkinId,BoxId,Name,File,GoldPro,"
    "DiamondPro,CoverProId,FrameProId,BannerProId,SongProId,SkinProId,BoxProId,NamePro,FilePro,Type\n"
    "1,1,24,0,100,0,0,0,0,0,0,0,BP_reward_coins,ui/common/coin.png,0,5,0,0,0,0,0,0,BP_reward_diamonds,"
    "ui/common/diamond.png,1\n"
    "2,2,36,1,300,5,0,0,0,0,0,1,BP_reward_chest,ui/common/chest.png,0,0,0,0,0,0,102,0,BP_reward_skin,"
    "shop/102_block_shop_01.png,1\n"
    "3,3,48,0,150,0,0,0,0,0,0,0,BP_reward_coins,ui/common/coin.png,0,0,0,0,0,0,0,0,,,2\n";

fuzz::FuzzEngine& game() {
    static fuzz::FuzzEngine* fuzzEngine = new fuzz::FuzzEngine([](fuzz::FuzzEngine& made) {
        made.writeResource("data/FootballReward.csv", seasonTable);
        made.start();
        ActivityManager::getInstance()->init();
    });
    return *fuzzEngine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game().quietLog();
    ActivityManager& activity = *ActivityManager::getInstance();
    activity.setIsActivitying(false);
    activity.onHttpComplete(true, std::string(reinterpret_cast<const char*>(data), size));
    const std::string shown = countdownText(static_cast<float>(activity.getCurCountDownTime()));
    fuzz::expect(shown.size() >= 8, "a countdown shows hours, minutes and seconds");
    if (activity.getIsActivitying())
        fuzz::expect(activity.getCurCountDownTime() >= 0, "an open season has time left");
    return 0;
}
