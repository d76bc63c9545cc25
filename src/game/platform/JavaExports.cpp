/*
 * Receives the host's events as native methods and passes them to the bridge they belong to. The
 * virtual machine binds each function by its name, which spells out the Java package, class and
 * method, so a rename on either side breaks the link. Every forwarding function asks engineRuns
 * before it touches a bridge. Java strings go through readJavaString and orNull, so that the
 * player and leaderboard bridge gets UTF-8 text or a null pointer.
 */
#include "game/platform/JavaExports.h"

#include "game/platform/MobileAdsLibrary.h"
#include "game/platform/MyConnectivityManager.h"
#include "game/platform/OrvellaClientLibrary.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Utf16.h"

#include <optional>
#include <string>

namespace {

/// The bridges and the notification centre need the engine; an event that comes before it is dropped.
bool engineRuns(const char* event) {
    // The event text is a noun phrase that completes the warning below, as "a banner" does.
    if (engine::Engine::isStarted())
        return true;
    engine::log::warning(std::string("The host reported ") + event + " before the game started; it is ignored");
    return false;
}

/// The characters of a Java string, read as UTF-16 so that every character arrives whole; none for null.
std::optional<std::string> readJavaString(JNIEnv* environment, jstring text) {
    // A null string stays distinct from an empty one: null gives no value, while a string of
    // length 0 gives an empty text.
    if (!text)
        return std::nullopt;
    // The length counts UTF-16 units, not characters: an emoji outside the basic plane counts as
    // 2. GetStringRegion copies the units into the buffer, so nothing has to be released
    // afterwards. The cast works on units of equal size, as jchar and char16_t both have 16 bits.
    const jsize length = environment->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    environment->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return engine::toUtf8(units);
}

// The pointer leads into the optional's own string and is good only as long as that optional lives
// and stays unchanged.
const char* orNull(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_velmora_game_MyConnectivityManager_onNetworkAvailableChanged(JNIEnv*, jclass,
                                                                                             jboolean available) {
    // A jboolean is a whole byte, so comparing with JNI_FALSE makes every value other than 0 true.
    if (engineRuns("a change of the network"))
        MyConnectivityManager::onNetworkAvailableChanged(available != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_com_velmora_game_AdmobLibrary_onBannerShow(JNIEnv*, jclass) {
    if (engineRuns("a banner"))
        MobileAdsLibrary::getInstance()->onBannerShow();
}

JNIEXPORT void JNICALL Java_com_velmora_game_AdmobLibrary_onInterstitialClosed(JNIEnv*, jclass) {
    if (engineRuns("a closed interstitial"))
        MobileAdsLibrary::getInstance()->onInterstitialClosed();
}

JNIEXPORT void JNICALL Java_com_velmora_game_AdmobLibrary_onInterstitialClickClosed(JNIEnv*, jclass) {
    if (engineRuns("an interstitial closed by the player"))
        MobileAdsLibrary::getInstance()->onInterstitialClickClosed();
}

JNIEXPORT void JNICALL Java_com_velmora_game_AdmobLibrary_onRewardedAdViewed(JNIEnv*, jclass) {
    if (engineRuns("a viewed rewarded ad"))
        MobileAdsLibrary::getInstance()->onRewardedAdViewed();
}

JNIEXPORT void JNICALL Java_com_velmora_game_AdmobLibrary_onRewardedAdCanceled(JNIEnv*, jclass) {
    if (engineRuns("a cancelled rewarded ad"))
        MobileAdsLibrary::getInstance()->onRewardedAdCanceled();
}

JNIEXPORT void JNICALL Java_com_velmora_game_AdmobLibrary_onRewardedAdLoadedFinish(JNIEnv*, jclass, jint value) {
    // The value is handed on, but the bridge makes no use of it.
    if (engineRuns("a loaded rewarded ad"))
        MobileAdsLibrary::getInstance()->onRewardedAdLoaded(value);
}

// The empty body still gives the Java method something to bind to: calling a native method without
// an implementation throws UnsatisfiedLinkError. The same goes for the two empty functions at the
// end.
JNIEXPORT void JNICALL Java_com_velmora_game_AdmobLibrary_onNativeAdsClosed(JNIEnv*, jclass) {
    // The game shows no native ads.
}

JNIEXPORT void JNICALL Java_com_velmora_game_OrvellaClientLibrary_setOrvellaPlayerID(JNIEnv* environment, jclass,
                                                                                     jstring id) {
    // The temporary optional lives to the end of this statement, so the pointer holds during the
    // call but not after it.
    if (engineRuns("a player id"))
        OrvellaClientLibrary::getInstance()->setOrvellaPlayerID(orNull(readJavaString(environment, id)));
}

JNIEXPORT void JNICALL Java_com_velmora_game_OrvellaClientLibrary_onLeaderboardFinish(JNIEnv* environment, jclass,
                                                                                      jstring board, jstring reply) {
    if (!engineRuns("a leaderboard"))
        return;
    // Both texts are kept in locals, so that the pointers made from them stay good throughout the
    // call.
    const std::optional<std::string> boardName = readJavaString(environment, board);
    const std::optional<std::string> replyText = readJavaString(environment, reply);
    OrvellaClientLibrary::getInstance()->onLeaderboardFinish(orNull(boardName), orNull(replyText));
}

JNIEXPORT void JNICALL Java_com_velmora_game_OrvellaClientLibrary_onLeaderboardSettlementRecords(JNIEnv*, jclass,
                                                                                                 jstring) {
    // The game asks for no settlement records.
}

JNIEXPORT void JNICALL Java_com_velmora_game_OrvellaClientLibrary_onConfirmLeaderboardSettlementRecords(JNIEnv*, jclass,
                                                                                                        jboolean) {
    // Nor does it settle any.
}
}
