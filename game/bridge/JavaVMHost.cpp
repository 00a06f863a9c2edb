/*
 * Holds the process's Java VM and gives native threads what they need to call into it. The VM
 * pointer is stored by attach(), from JNI_OnLoad or another caller, and getEnv() turns it into an
 * environment for the current thread, attaching the thread if needed. Lookups and calls made with
 * that environment end in clearing any Java exception, so none stays pending for the next JNI
 * call. The VM pointer is shared by all threads, while the record of an attachment belongs to one
 * thread.
 */
#include "bridge/JavaVMHost.h"

#include <atomic>
#include <string>

#include "engine/base/Log.h"

namespace {

std::atomic<JavaVM*> g_vm{nullptr};

// Detaches, when the thread ends, a thread that getEnv attached.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        // Compares with the current VM first, so one that has been replaced or taken away is not
        // called through an old pointer.
        if (vm && vm == g_vm.load()) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// "a.b.C" becomes "a/b/C", the form FindClass expects; a name already with slashes passes
// unchanged.
std::string slashedName(const char* className) {
    std::string name = className ? className : "";
    for (char& c : name)
        if (c == '.') c = '/';
    return name;
}

// The text of a throwable, for the log line; empty when even that fails.
std::string describeThrowable(JNIEnv* env, jthrowable throwable) {
    std::string text;
    jclass throwableClass = env->FindClass("java/lang/Throwable");
    jmethodID toString =
        throwableClass ? env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto description = static_cast<jstring>(env->CallObjectMethod(throwable, toString));
        if (!env->ExceptionCheck() && description) {
            const char* utf = env->GetStringUTFChars(description, nullptr);
            if (utf) {
                text = utf;
                env->ReleaseStringUTFChars(description, utf);
            }
        }
        if (description) env->DeleteLocalRef(description);
    }
    // Drops whatever the lookup or toString() raised, so that describing one exception does not
    // leave another behind.
    env->ExceptionClear();
    if (throwableClass) env->DeleteLocalRef(throwableClass);
    return text;
}

} // namespace

void JavaVMHost::attach(JavaVM* vm) {
    g_vm.store(vm);
}

JavaVM* JavaVMHost::getJavaVM() {
    return g_vm.load();
}

JNIEnv* JavaVMHost::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // A thread the VM already knows returns here without being recorded, so its end does not
    // trigger a detach that belongs to someone else.
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        engine::log("Java bridge: the Java VM refused the environment (%d)", static_cast<int>(status));
        return nullptr;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("skerrin-native"), nullptr};
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        engine::log("Java bridge: this thread could not be attached to the Java VM");
        return nullptr;
    }
    // Recorded only after success; this is what makes the thread's destructor detach it.
    t_attachment.vm = vm;
    return env;
}

JavaStaticMethod JavaVMHost::findStaticMethod(JNIEnv* env, const char* className, const char* methodName,
                                              const char* signature) {
    JavaStaticMethod found;
    if (!env || !className || !methodName || !signature) return found;
    jclass classId = env->FindClass(slashedName(className).c_str());
    if (!classId || env->ExceptionCheck()) {
        env->ExceptionClear();
        engine::log("Java bridge: class %s not found (for %s%s)", className, methodName, signature);
        return found;
    }
    jmethodID methodId = env->GetStaticMethodID(classId, methodName, signature);
    if (!methodId || env->ExceptionCheck()) {
        env->ExceptionClear();
        // The empty result gives the caller no way to release the class, so it is released here.
        env->DeleteLocalRef(classId);
        engine::log("Java bridge: static method %s.%s%s not found", className, methodName, signature);
        return found;
    }
    found.env = env;
    found.classId = classId;
    found.methodId = methodId;
    return found;
}

bool JavaVMHost::clearException(JNIEnv* env, const char* className, const char* methodName) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable throwable = env->ExceptionOccurred();
    // The reference is taken before this and the description made after it: clearing loses the
    // pending throwable, and describeThrowable cannot run while it is pending.
    env->ExceptionClear();
    std::string text = throwable ? describeThrowable(env, throwable) : std::string();
    if (throwable) env->DeleteLocalRef(throwable);
    engine::log("Java bridge: %s.%s threw %s", className ? className : "?", methodName ? methodName : "?",
                text.empty() ? "an exception" : text.c_str());
    return true;
}

// Called by the VM when the Java classes load this library.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JavaVMHost::attach(vm);
    // The same version that getEnv() asks for.
    return JNI_VERSION_1_6;
}
