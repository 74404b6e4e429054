/*
 * Receives calls from the host's Java code, converts each Java string to a std::string and passes
 * the values to the matching function in NativeCallbacks. Nothing is kept between calls, and the
 * forwarding ends before control returns to Java.
 */
#include "game/bridge/NativeEntryPoints.h"

#include "engine/host/JniHelper.h"
#include "game/bridge/NativeCallbacks.h"

namespace {
std::string utf8(jstring text) {
    return engine::JniHelper::jstring2string(text);
}
}  // namespace

extern "C" {

// The exported name spells out package, class and method, and extern "C" keeps C++ from mangling
// it. Renaming either side alone breaks the lookup by name.
JNIEXPORT void JNICALL Java_com_zaf_ball_ad_AdPlayer_nativeOnRewardAdReward(JNIEnv*, jclass,
                                                                            jstring placementId) {
    NativeCallbacks::onRewardAdReward(utf8(placementId));
}

JNIEXPORT void JNICALL Java_com_zaf_ball_ad_AdPlayer_nativeOnInterstitialAdLoaded(JNIEnv*, jclass,
                                                                                  jstring placementId) {
    NativeCallbacks::onInterstitialAdLoaded(utf8(placementId));
}

JNIEXPORT void JNICALL Java_com_zaf_ball_ad_AdPlayer_nativeOnAdShowed(JNIEnv*, jclass, jstring placementId) {
    NativeCallbacks::onAdShowed(utf8(placementId));
}

JNIEXPORT void JNICALL Java_com_zaf_ball_ad_AdPlayer_nativeOnAdClosed(JNIEnv*, jclass, jstring placementId) {
    NativeCallbacks::onAdClosed(utf8(placementId));
}

JNIEXPORT void JNICALL Java_com_zaf_ball_ad_AdPlayer_nativeOnAdClicked(JNIEnv*, jclass, jstring placementId) {
    NativeCallbacks::onAdClicked(utf8(placementId));
}

// The code goes on unchanged and the purchase stays raw JSON text here; parsing is left to the
// callback.
JNIEXPORT void JNICALL Java_com_zaf_ball_billing_BillingHelper_nativeOnPurchaseResult(JNIEnv*, jclass,
                                                                                      jint code,
                                                                                      jstring message,
                                                                                      jstring purchaseJson) {
    NativeCallbacks::onPurchaseResult(code, utf8(message), utf8(purchaseJson));
}

// Takes a jobject where the others take a jclass, because JNI passes the object itself to an
// instance method and the class to a static one.
JNIEXPORT jboolean JNICALL Java_com_zaf_ball_AppActivity_nativeRestoreBattleStatus(JNIEnv*, jobject) {
    return NativeCallbacks::restoreBattleStatus() ? JNI_TRUE : JNI_FALSE;
}
}
