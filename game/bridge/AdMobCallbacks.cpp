// The ad events of com.brastovelin.utils.AdMobHelper. They arrive on the Java side's
// threads: each logs its name at once and hands its handler (NativeCallbacks) to the game
// thread, where it runs in the order of arrival.
#include <jni.h>

#include "bridge/NativeCallbacks.h"
#include "engine/base/Log.h"

namespace {
// Nothing but the handler crosses to the game thread: a JNIEnv is valid just on the thread it was
// given to, so it must not be carried along.
void onGameThread(NativeCallbacks::Handler handler) {
    NativeCallbacks::runOnGameThread(handler);
}
} // namespace

extern "C" {

// The Java runtime finds these functions by symbol name, built from package, class and method, so
// renaming one side alone breaks the link when the method is called. The jclass argument means
// that the Java methods are static. This event and the next three are logged and go no further.
JNIEXPORT void JNICALL Java_com_brastovelin_utils_AdMobHelper_nativeOnAdLoaded(JNIEnv*, jclass) {
    engine::log("nativeOnAdLoaded");
}

JNIEXPORT void JNICALL Java_com_brastovelin_utils_AdMobHelper_nativeOnAdFailedToLoad(JNIEnv*, jclass) {
    engine::log("nativeOnAdFailedToLoad");
}

JNIEXPORT void JNICALL Java_com_brastovelin_utils_AdMobHelper_nativeOnAdOpened(JNIEnv*, jclass) {
    engine::log("nativeOnAdOpened");
}

JNIEXPORT void JNICALL Java_com_brastovelin_utils_AdMobHelper_nativeOnAdClosed(JNIEnv*, jclass) {
    engine::log("nativeOnAdClosed");
}

JNIEXPORT void JNICALL Java_com_brastovelin_utils_AdMobHelper_nativeOnRewardedVideoAdLoaded(JNIEnv*, jclass) {
    engine::log("nativeOnRewardedVideoAdLoaded");
    onGameThread(NativeCallbacks::rewardedVideoLoaded);
}

JNIEXPORT void JNICALL Java_com_brastovelin_utils_AdMobHelper_nativeOnRewardedVideoAdFailedToLoad(JNIEnv*,
                                                                                                  jclass) {
    // No handler is queued, so the game thread hears nothing of a failed load through this path.
    engine::log("nativeOnRewardedVideoAdFailedToLoad");
}

JNIEXPORT void JNICALL Java_com_brastovelin_utils_AdMobHelper_nativeOnRewardedVideoAdOpened(JNIEnv*, jclass) {
    engine::log("nativeOnRewardedVideoAdOpened");
    onGameThread(NativeCallbacks::rewardedVideoOpened);
}

JNIEXPORT void JNICALL Java_com_brastovelin_utils_AdMobHelper_nativeOnRewarded(JNIEnv*, jclass) {
    engine::log("nativeOnRewarded");
    // The reward is queued as its own event, apart from opening and closing; the completed event
    // below is logged but queues nothing.
    onGameThread(NativeCallbacks::rewarded);
}

JNIEXPORT void JNICALL Java_com_brastovelin_utils_AdMobHelper_nativeOnRewardedVideoCompleted(JNIEnv*,
                                                                                             jclass) {
    engine::log("nativeOnRewardedVideoCompleted");
}

JNIEXPORT void JNICALL Java_com_brastovelin_utils_AdMobHelper_nativeOnRewardedVideoAdClosed(JNIEnv*, jclass) {
    engine::log("nativeOnRewardedVideoAdClosed");
    onGameThread(NativeCallbacks::rewardedVideoClosed);
}

} // extern "C"
