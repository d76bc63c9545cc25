// The native half of the JVM test: it runs the game's engine on recording devices and the JNI backend inside the
// Java virtual machine that loaded it, and lets the Java driver reach the bridges. Built only for the tests, so
// that the game library itself exports nothing but the host's entry points.

#include "backends/jni/JniJavaHost.h"
#include "game/data/GameData.h"
#include "game/data/NotificationPayloads.h"
#include "game/platform/DeviceLibrary.h"
#include "game/platform/FunctionLibrary.h"
#include "game/platform/MobileAdsLibrary.h"
#include "game/platform/MyConnectivityManager.h"
#include "game/platform/OrvellaClientLibrary.h"

#include "TestDevices.h"

#include "engine/Engine.h"
#include "engine/JavaCalls.h"
#include "engine/Log.h"
#include "engine/Utf16.h"

#include <jni.h>

#include <string>
#include <vector>

namespace {

constexpr char functionLibrary[] = "com/velmora/game/FunctionLibrary";

struct Host {
    explicit Host(JavaVM* machine) : java(machine), recorded("velmora-jvm-", &java) {}

    backends::JniJavaHost java;
    /// The recording devices, with the JNI backend in place of the recording host.
    support::TestDevices recorded;
    engine::Ref<engine::Object> observer = engine::make<engine::Object>();
    /// What reached the game from the host, one line an event.
    std::vector<std::string> events;
    std::vector<std::string> log;
};

Host* host = nullptr;

jstring toJava(JNIEnv* environment, const std::string& text) {
    const std::u16string units = engine::toUtf16(text);
    return environment->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

/// The lines, each ended by a newline, and forgets them.
jstring takeLines(JNIEnv* environment, std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    lines.clear();
    return toJava(environment, text);
}

const char* orNull(const char* text) {
    return text ? text : "null";
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_velmora_game_TestHost_start(JNIEnv* environment, jclass) {
    JavaVM* machine = nullptr;
    environment->GetJavaVM(&machine);
    host = new Host(machine);
    engine::log::setSink([](engine::log::Level level, const std::string& line) {
        host->log.push_back(engine::log::describe(level, line));
    });
    engine::Engine::start(*host->recorded.devices, nullptr);
    engine::Engine::instance().notifications().observe(
        host->observer, notifyNetworkAvailableChanged, [](engine::Object* payload) {
            const auto* available = dynamic_cast<CCCBool*>(payload);
            host->events.push_back(std::string("network ") + (available && available->value ? "up" : "down"));
        });
    // The player data asks the host for device facts when it starts; that is done here, before the test looks.
    GameData::getInstance();
}

JNIEXPORT void JNICALL Java_com_velmora_game_TestHost_stop(JNIEnv*, jclass) {
    engine::Engine::shutdown();
    engine::log::setSink({});
    delete host;
    host = nullptr;
}

/// Every operation of every bridge once; the answers of the queries, as text.
JNIEXPORT jstring JNICALL Java_com_velmora_game_TestHost_callBridges(JNIEnv* environment, jclass) {
    DeviceLibrary* device = DeviceLibrary::getInstance();
    device->init();
    const int64_t memory = device->getMemoryFree();

    FunctionLibrary* functions = FunctionLibrary::getInstance();
    functions->doShake(25);
    const std::string deviceId = functions->getThinkingDeviceId();
    functions->doAlert(deviceId);
    functions->openWebUrl("https://example.invalid/terms");
    const int delay = functions->getDeviceModelDelayTime();
    const int start = functions->getDeviceModelStartTime();
    functions->deleteUserDefault();
    const bool network = functions->isNetworkConnect();
    const bool excluded = functions->isExcludedDevice();
    const bool usa = functions->isTimeZoneInUSA();

    MobileAdsLibrary* ads = MobileAdsLibrary::getInstance();
    ads->initializeMobileAdsUIThread(false);
    ads->requestBannerAds();
    ads->setBannerVisible(true);
    ads->requestFullAds();
    const bool full = ads->isFullAdLoaded();
    ads->doShowFullAd();
    ads->requestRewardedAds();
    const bool rewarded = ads->isRewardedAdLoaded();
    ads->showRewardedAd("relive");

    OrvellaClientLibrary* service = OrvellaClientLibrary::getInstance();
    service->initData();
    service->saveOrvellaPlayerInfo("{\"name\":\"" + service->getOrvellaPlayerID() + "\"}");
    service->getLeaderboard("RankWeek", "en", [](const char* board, const char* reply) {
        host->events.push_back(std::string("leaderboard ") + orNull(board) + " " + orNull(reply));
    });

    return toJava(environment,
                  engine::format("memory=%lld delay=%d start=%d network=%d excluded=%d usa=%d "
                                 "full=%d rewarded=%d",
                                 static_cast<long long>(memory), delay, start, network, excluded, usa, full, rewarded));
}

/// Stores a callback in every slot of the advertising bridge that reports itself as an event.
JNIEXPORT void JNICALL Java_com_velmora_game_TestHost_armAdCallbacks(JNIEnv*, jclass) {
    MobileAdsLibrary* ads = MobileAdsLibrary::getInstance();
    ads->rewardedLoadedCallback = [] { host->events.push_back("rewarded loaded"); };
    ads->rewardedViewedCallback = [] { host->events.push_back("rewarded viewed"); };
    ads->rewardedCanceledCallback = [] { host->events.push_back("rewarded cancelled"); };
    ads->fullAdClosedCallback = [] { host->events.push_back("interstitial closed"); };
}

/// The bridges' flags and the player data's first-video flag.
JNIEXPORT jstring JNICALL Java_com_velmora_game_TestHost_state(JNIEnv* environment, jclass) {
    const MobileAdsLibrary* ads = MobileAdsLibrary::getInstance();
    return toJava(environment,
                  engine::format("banner=%d clickClose=%d firstVideo=%d", ads->getIsBannerShow(),
                                 ads->getIsClickCloseFinish(), GameData::getInstance()->getIsFirstVideoFinish()));
}

/// Calls a method that the host lacks, one of a class that it lacks, and one with a signature it lacks.
JNIEXPORT jint JNICALL Java_com_velmora_game_TestHost_callMissing(JNIEnv*, jclass) {
    const int32_t missing = engine::callStaticMethod<int32_t>(functionLibrary, "getMissingNumber");
    engine::callStaticMethod("com/velmora/game/MissingLibrary", "init");
    engine::callStaticMethod(functionLibrary, "alert", int32_t{7});
    return missing;
}

JNIEXPORT jstring JNICALL Java_com_velmora_game_TestHost_takeEvents(JNIEnv* environment, jclass) {
    return takeLines(environment, host->events);
}

JNIEXPORT jstring JNICALL Java_com_velmora_game_TestHost_takeLog(JNIEnv* environment, jclass) {
    return takeLines(environment, host->log);
}
}
