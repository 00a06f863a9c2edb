#pragma once
// The process's Java VM as the bridge sees it.
//
// The VM arrives either through JNI_OnLoad, when the Java classes load libgame with
// System.loadLibrary, or through attach() from the program that created it. Until then
// (and after attach(nullptr)) getEnv() is null and every bridge call answers its neutral
// value, so code and tests that run without Java need nothing of it.
//
// Every member may be called from any thread.
#include <jni.h>

// A static method found by findStaticMethod: the calling thread's environment, the class
// (a local reference of the caller's frame) and the method.
struct JavaStaticMethod {
    JNIEnv* env = nullptr;
    jclass classId = nullptr;
    jmethodID methodId = nullptr;

    explicit operator bool() const { return methodId != nullptr; }
};

class JavaVMHost {
public:
    // Hands the VM to the bridge; null takes it away again. Attaching the VM that is
    // attached already changes nothing.
    static void attach(JavaVM* vm);
    static JavaVM* getJavaVM();
    static bool isAttached() { return getJavaVM() != nullptr; }

    // The environment of the calling thread. A native thread that the VM does not know
    // yet is attached (as a daemon, so it never holds the VM's shutdown back) and detached
    // again when it ends. Null without a VM or when the attachment fails (one log line).
    static JNIEnv* getEnv();

    // Looks up a static method of a class named with dots or slashes
    // ("com.brastovelin.utils.NativeUtils"). A missing class or method clears the
    // Java exception, logs one line naming class, method and signature, and gives an
    // empty result.
    static JavaStaticMethod findStaticMethod(JNIEnv* env, const char* className, const char* methodName,
                                             const char* signature);

    // Clears a pending Java exception; true (and one log line naming the call) when
    // there was one.
    static bool clearException(JNIEnv* env, const char* className, const char* methodName);
};
