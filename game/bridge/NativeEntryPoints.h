#pragma once
// The functions the host calls into the library, exported under the names the Java native
// interface derives from the host class and method. Each works at once on the calling thread,
// with no lock: the host must call them on the engine's thread.

#include "engine/host/JniTypes.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_zaf_ball_ad_AdPlayer_nativeOnRewardAdReward(JNIEnv* env, jclass cls,
                                                                            jstring placementId);
JNIEXPORT void JNICALL Java_com_zaf_ball_ad_AdPlayer_nativeOnInterstitialAdLoaded(JNIEnv* env, jclass cls,
                                                                                  jstring placementId);
JNIEXPORT void JNICALL Java_com_zaf_ball_ad_AdPlayer_nativeOnAdShowed(JNIEnv* env, jclass cls,
                                                                      jstring placementId);
JNIEXPORT void JNICALL Java_com_zaf_ball_ad_AdPlayer_nativeOnAdClosed(JNIEnv* env, jclass cls,
                                                                      jstring placementId);
JNIEXPORT void JNICALL Java_com_zaf_ball_ad_AdPlayer_nativeOnAdClicked(JNIEnv* env, jclass cls,
                                                                       jstring placementId);
JNIEXPORT void JNICALL Java_com_zaf_ball_billing_BillingHelper_nativeOnPurchaseResult(JNIEnv* env, jclass cls,
                                                                                      jint code,
                                                                                      jstring message,
                                                                                      jstring purchaseJson);
// Declared by the host activity (class path com/zaf/ball/AppActivity).
JNIEXPORT jboolean JNICALL Java_com_zaf_ball_AppActivity_nativeRestoreBattleStatus(JNIEnv* env,
                                                                                   jobject activity);
}
