// The game-services events of com.brastovelin.utils.NativeUtils. They arrive on the Java
// side's threads and their handlers (NativeCallbacks) are handed to the game thread as they
// come, in order.
#include <jni.h>

#include "bridge/NativeCallbacks.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_brastovelin_utils_NativeUtils_googlePlayDidChangeState(JNIEnv*, jclass) {
    NativeCallbacks::runOnGameThread(NativeCallbacks::googlePlayDidChangeState);
}

JNIEXPORT void JNICALL Java_com_brastovelin_utils_NativeUtils_googlePlayDidRefreshScore(JNIEnv*, jclass) {
    NativeCallbacks::runOnGameThread(NativeCallbacks::googlePlayDidRefreshScore);
}

} // extern "C"
