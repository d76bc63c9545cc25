/*
 * Checks both directions between the game and its Java host. Outgoing, a table pairs each
 * operation with the static Java call it has to make; one test runs every row twice, first with no
 * answer prepared and then with one, and compares what was recorded and returned. Incoming, the
 * exported Java_ functions are called directly with null for the JNI environment and class, and
 * the effect is read from the engine's notifications or the log. Events are delivered only while
 * the engine runs, so the last test stops it to see them dropped.
 */
#include "game/platform/DeviceLibrary.h"
#include "game/platform/FunctionLibrary.h"
#include "game/platform/JavaExports.h"
#include "game/platform/MobileAdsLibrary.h"
#include "game/platform/MyConnectivityManager.h"
#include "game/platform/OrvellaClientLibrary.h"

#include "game/data/NotificationPayloads.h"

#include "EngineFixture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::JavaValue;

class BridgesTest : public support::EngineFixture {
protected:
    // GoogleTest builds a new fixture object for each test, so every test begins by starting the
    // engine, even after one that stopped it.
    BridgesTest() { startEngine(); }
};

struct BridgeCall {
    // Labels the row in failure messages. The Java name is in `method` and can differ, as
    // doAlert() calls alert.
    const char* name;
    /// Makes the call; what it answered, or nothing for a void operation.
    std::function<JavaValue()> call;
    // Written with slashes, as JNI expects; the part after the last slash also goes into the key
    // for java.answers.
    const char* className;
    const char* method;
    // A JNI descriptor, with the parameters in brackets and the result after them: (I)V takes an
    // int and returns nothing, ()J returns a long and ()Z a boolean.
    const char* signature;
    // Listed in the order of the Java parameters. The type held counts as well as the value, so an
    // int 1 does not equal true.
    std::vector<JavaValue> arguments;
    /// What the host answers.
    JavaValue answer;
};

// The rows outlive this function, so their lambdas copy the getters and the text instead of
// referring to them, and the class names are string literals, which last as long as the program. A
// library is fetched when its row is called, not when the table is built.
std::vector<BridgeCall> everyBridgeCall() {
    auto device = [] { return DeviceLibrary::getInstance(); };
    auto functions = [] { return FunctionLibrary::getInstance(); };
    auto ads = [] { return MobileAdsLibrary::getInstance(); };
    auto service = [] { return OrvellaClientLibrary::getInstance(); };
    // Wraps a void operation so that it returns an empty JavaValue, which gives all rows the same
    // type of call.
    auto nothing = [](auto operation) {
        return [operation] {
            operation();
            return JavaValue{};
        };
    };
    const char* deviceClass = "com/velmora/game/DeviceLibrary";
    const char* functionClass = "com/velmora/game/FunctionLibrary";
    const char* adClass = "com/velmora/game/AdmobLibrary";
    const char* serviceClass = "com/velmora/game/OrvellaClientLibrary";
    // Holds a letter outside ASCII and a character beyond the Basic Multilingual Plane, which
    // JNI's modified UTF-8 encodes differently from standard UTF-8. It has to pass unchanged both
    // as an argument and as an answer.
    const std::string text = "Zoë 🎹";
    // Where a row has an answer, it is not zero, false or empty, or it could not be told from the
    // result without a host method. The 6000000000 does not fit in 32 bits, so a long cut down to
    // an int would show.
    return {
        {"init", nothing([=] { device()->init(); }), deviceClass, "init", "()V", {}, {}},
        {"getMemoryFree",
         [=] { return JavaValue(device()->getMemoryFree()); },
         deviceClass,
         "getMemoryFree",
         "()J",
         {},
         int64_t{6'000'000'000}},
        {"doShake", nothing([=] { functions()->doShake(25); }), functionClass, "doShake", "(I)V", {25}, {}},
        {"doAlert",
         nothing([=] { functions()->doAlert(text); }),
         functionClass,
         "alert",
         "(Ljava/lang/String;)V",
         {text},
         {}},
        {"doAlertEmpty",
         nothing([=] { functions()->doAlert(""); }),
         functionClass,
         "alert",
         "(Ljava/lang/String;)V",
         {std::string()},
         {}},
        {"openWebUrl",
         nothing([=] { functions()->openWebUrl("https://example.invalid/"); }),
         functionClass,
         "openWebUrl",
         "(Ljava/lang/String;)V",
         {std::string("https://example.invalid/")},
         {}},
        {"getDeviceModelDelayTime",
         [=] { return JavaValue(functions()->getDeviceModelDelayTime()); },
         functionClass,
         "getDeviceModelDelayTime",
         "()I",
         {},
         120},
        {"getDeviceModelStartTime",
         [=] { return JavaValue(functions()->getDeviceModelStartTime()); },
         functionClass,
         "getDeviceModelStartTime",
         "()I",
         {},
         80},
        {"getThinkingDeviceId",
         [=] { return JavaValue(functions()->getThinkingDeviceId()); },
         functionClass,
         "getThinkingDeviceId",
         "()Ljava/lang/String;",
         {},
         text},
        {"deleteUserDefault",
         nothing([=] { functions()->deleteUserDefault(); }),
         functionClass,
         "deleteUserDefault",
         "()V",
         {},
         {}},
        {"isNetworkConnect",
         [=] { return JavaValue(functions()->isNetworkConnect()); },
         functionClass,
         "isNetworkConnect",
         "()Z",
         {},
         true},
        {"isExcludedDevice",
         [=] { return JavaValue(functions()->isExcludedDevice()); },
         functionClass,
         "isExcludedDevice",
         "()Z",
         {},
         true},
        {"isTimeZoneInUSA",
         [=] { return JavaValue(functions()->isTimeZoneInUSA()); },
         functionClass,
         "isTimeZoneInUSA",
         "()Z",
         {},
         true},
        {"initializeMobileAdsUIThread",
         nothing([=] { ads()->initializeMobileAdsUIThread(false); }),
         adClass,
         "initializeMobileAdsUIThread",
         "(Z)V",
         {false},
         {}},
        {"requestBannerAds", nothing([=] { ads()->requestBannerAds(); }), adClass, "requestBannerAds", "()V", {}, {}},
        {"setBannerVisible",
         nothing([=] { ads()->setBannerVisible(true); }),
         adClass,
         "setBannerVisible",
         "(Z)V",
         {true},
         {}},
        {"requestFullAds", nothing([=] { ads()->requestFullAds(); }), adClass, "requestFullAds", "()V", {}, {}},
        {"isFullAdLoaded",
         [=] { return JavaValue(ads()->isFullAdLoaded()); },
         adClass,
         "isFullAdLoaded",
         "()Z",
         {},
         true},
        {"doShowFullAd", nothing([=] { ads()->doShowFullAd(); }), adClass, "doShowFullAd", "()V", {}, {}},
        {"requestRewardedAds",
         nothing([=] { ads()->requestRewardedAds(); }),
         adClass,
         "requestRewardedAds",
         "()V",
         {},
         {}},
        {"isRewardedAdLoaded",
         [=] { return JavaValue(ads()->isRewardedAdLoaded()); },
         adClass,
         "isRewardedAdLoaded",
         "()Z",
         {},
         true},
        {"showRewardedAd",
         nothing([=] { ads()->showRewardedAd("relive"); }),
         adClass,
         "showRewardedAd",
         "(Ljava/lang/String;)V",
         {std::string("relive")},
         {}},
        {"initData",
         nothing([=] { service()->initData(); }),
         serviceClass,
         "initData",
         "(Ljava/lang/String;)V",
         {std::string("0")},
         {}},
        {"saveOrvellaPlayerInfo",
         nothing([=] { service()->saveOrvellaPlayerInfo(text); }),
         serviceClass,
         "saveOrvellaPlayerInfo",
         "(Ljava/lang/String;)V",
         {text},
         {}},
        {"getLeaderboard",
         nothing([=] { service()->getLeaderboard("RankWeek", "en", {}); }),
         serviceClass,
         "getLeaderboard",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {std::string("RankWeek"), std::string("en")},
         {}},
    };
}

/// The zero value of the answer's type.
JavaValue zeroLike(const JavaValue& answer) {
    // The visitor gets the held value by const reference; std::decay_t strips that, and the braces
    // make a 0, false or empty string of the same type.
    return std::visit([](const auto& value) { return JavaValue(std::decay_t<decltype(value)>{}); }, answer);
}

TEST_F(BridgesTest, EachOperationIsOneStaticCallWhoseAnswerComesStraightBack) {
    for (const BridgeCall& bridge : everyBridgeCall()) {
        SCOPED_TRACE(bridge.name);
        const std::string key =
            std::string(bridge.className).substr(std::string(bridge.className).rfind('/') + 1) + "." + bridge.method;
        // Two rows share the key FunctionLibrary.alert, and the count below covers one row only,
        // so nothing may be left from the row before.
        java.calls.clear();
        java.answers.clear();
        EXPECT_EQ(bridge.call(), zeroLike(bridge.answer)) << "what a host without the method gives";

        java.answers[key] = bridge.answer;
        EXPECT_EQ(bridge.call(), bridge.answer);
        // Two records for two runs show that an operation makes exactly one Java call each time
        // and does not keep its answer. The assertion also stops the test before back() could be
        // used on an empty list.
        ASSERT_EQ(java.calls.size(), 2u);
        const engine::JavaCall& call = java.calls.back();
        EXPECT_EQ(call.className, bridge.className);
        EXPECT_EQ(call.method, bridge.method);
        EXPECT_EQ(call.signature(), bridge.signature);
        EXPECT_EQ(call.arguments, bridge.arguments);
    }
}

TEST_F(BridgesTest, NetworkChangePostsWhetherTheFlagIsSet) {
    std::vector<bool> posted;
    const auto observer = engine::make<engine::Object>();
    engine::Engine::instance().notifications().observe(observer, "onNetworkAvailableChanged",
                                                       [&](engine::Object* payload) {
                                                           const auto* flag = dynamic_cast<CCCBool*>(payload);
                                                           // A failed ASSERT_NE returns from this lambda only,
                                                           // not from the test; `posted` then stays short and
                                                           // the comparison below fails too.
                                                           ASSERT_NE(flag, nullptr);
                                                           posted.push_back(flag->value);
                                                       });
    // A jboolean is an unsigned byte, and any value but 0 has to count as set, so 2 and 255 post
    // true just as 1 does.
    for (const jboolean available : {jboolean{1}, jboolean{0}, jboolean{2}, jboolean{255}})
        Java_com_velmora_game_MyConnectivityManager_onNetworkAvailableChanged(nullptr, nullptr, available);
    EXPECT_EQ(posted, (std::vector<bool>{true, false, true, true}));
    EXPECT_TRUE(java.calls.empty());
}

TEST_F(BridgesTest, EventsBeforeTheGameStartsAreDropped) {
    stopEngine();
    // The expected message is announced before the event that logs it, once for each such event.
    expectLog("before the game started");
    Java_com_velmora_game_MyConnectivityManager_onNetworkAvailableChanged(nullptr, nullptr, 1);
    expectLog("before the game started");
    Java_com_velmora_game_OrvellaClientLibrary_setOrvellaPlayerID(nullptr, nullptr, nullptr);
    Java_com_velmora_game_AdmobLibrary_onNativeAdsClosed(nullptr, nullptr);
}

} // namespace
