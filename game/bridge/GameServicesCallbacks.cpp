// The game-services events of com.brastovelin.utils.NativeUtils. They arrive on the Java
// side's threads and are handed to the game thread as they come, in order.
#include <jni.h>

#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "online/GCManagerAndroid.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_brastovelin_utils_NativeUtils_googlePlayDidChangeState(JNIEnv*, jclass) {
    engine::Director::getInstance()->getScheduler()->runOnGameThread(
        &GCManagerAndroid::googlePlayDidChangeState);
}

JNIEXPORT void JNICALL Java_com_brastovelin_utils_NativeUtils_googlePlayDidRefreshScore(JNIEnv*, jclass) {
    engine::Director::getInstance()->getScheduler()->runOnGameThread(
        &GCManagerAndroid::googlePlayDidRefreshScore);
}

} // extern "C"
