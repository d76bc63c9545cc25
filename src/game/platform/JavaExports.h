#pragma once

#include <jni.h>

// The entry points through which the Java host reports events, bound by name. Each runs its work on the calling
// thread, which must be the engine's; before the engine has started an event is logged and dropped. The JNI
// environment is used only to read the strings.
extern "C" {

JNIEXPORT void JNICALL Java_com_velmora_game_MyConnectivityManager_onNetworkAvailableChanged(JNIEnv*, jclass,
                                                                                             jboolean available);

JNIEXPORT void JNICALL Java_com_velmora_game_AdmobLibrary_onBannerShow(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_velmora_game_AdmobLibrary_onInterstitialClosed(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_velmora_game_AdmobLibrary_onInterstitialClickClosed(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_velmora_game_AdmobLibrary_onRewardedAdViewed(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_velmora_game_AdmobLibrary_onRewardedAdCanceled(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_velmora_game_AdmobLibrary_onRewardedAdLoadedFinish(JNIEnv*, jclass, jint value);
JNIEXPORT void JNICALL Java_com_velmora_game_AdmobLibrary_onNativeAdsClosed(JNIEnv*, jclass);

JNIEXPORT void JNICALL Java_com_velmora_game_OrvellaClientLibrary_setOrvellaPlayerID(JNIEnv*, jclass, jstring id);
JNIEXPORT void JNICALL Java_com_velmora_game_OrvellaClientLibrary_onLeaderboardFinish(JNIEnv*, jclass, jstring board,
                                                                                      jstring reply);
JNIEXPORT void JNICALL Java_com_velmora_game_OrvellaClientLibrary_onLeaderboardSettlementRecords(JNIEnv*, jclass,
                                                                                                 jstring records);
JNIEXPORT void JNICALL
Java_com_velmora_game_OrvellaClientLibrary_onConfirmLeaderboardSettlementRecords(JNIEnv*, jclass, jboolean confirmed);
}
