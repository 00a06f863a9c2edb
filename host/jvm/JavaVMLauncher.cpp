#include "host/jvm/JavaVMLauncher.h"

#include <mutex>

#include "bridge/JavaVMHost.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kBridgeClasses[] = {
    "com/brastovelin/utils/NativeUtils",
    "com/brastovelin/utils/AdMobHelper",
    "com/brastovelin/utils/DevicesHelper",
};

std::mutex g_mutex;
JavaVM* g_vm = nullptr;
bool g_usable = false;

// Loading the bridge classes runs their static initialisers, which load libgame.
bool loadBridgeClasses(JNIEnv* env) {
    for (const char* name : kBridgeClasses) {
        jclass loaded = env->FindClass(name);
        if (!loaded || env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            engine::log("Java VM: class %s could not be loaded", name);
            return false;
        }
        env->DeleteLocalRef(loaded);
    }
    return true;
}

} // namespace

bool JavaVMLauncher::start(const std::string& classPath, const std::string& libraryPath,
                           const std::vector<std::string>& extraOptions) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_vm) return g_usable;

    JavaVM* existing = nullptr;
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&existing, 1, &count) == JNI_OK && count > 0) {
        engine::log("Java VM: one runs already in this process; using it");
        g_vm = existing;
    } else {
        std::vector<std::string> texts = {
            "-Djava.class.path=" + classPath,
            "-Djava.library.path=" + libraryPath,
            // The program keeps its own handling of interrupts and termination.
            "-Xrs",
        };
        texts.insert(texts.end(), extraOptions.begin(), extraOptions.end());
        std::vector<JavaVMOption> options(texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            options[i].optionString = const_cast<char*>(texts[i].c_str());
            options[i].extraInfo = nullptr;
        }
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        args.ignoreUnrecognized = JNI_FALSE;

        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        const jint status = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
        if (status != JNI_OK || !vm) {
            engine::log("Java VM: could not start (%d; class path %s)", static_cast<int>(status),
                        classPath.c_str());
            return false;
        }
        g_vm = vm;
    }

    JavaVMHost::attach(g_vm);
    JNIEnv* env = JavaVMHost::getEnv();
    g_usable = env && loadBridgeClasses(env);
    if (!g_usable) JavaVMHost::attach(nullptr);
    return g_usable;
}

JavaVM* JavaVMLauncher::getJavaVM() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_usable ? g_vm : nullptr;
}

// The VM is never destroyed (a process cannot start a second one), so what it allocated
// for itself is still held at exit. Leak checking stays on for everything else of the
// programs that start it (the host, the bridge's tests).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:os::malloc\nleak:os::strdup\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
