/*
 * Runs the game's Java classes in a real VM and puts the Java side back to a known state around
 * each test. SetUp starts or reuses the VM, resets both Java helper classes and empties the logs;
 * TearDown waits for the Java threads and then clears the system properties the test set. The
 * setting functions record their keys in one shared list, which TearDown works through. Callbacks
 * take two steps: the Java threads finish posting, then one frame lets the game thread run what
 * was queued.
 */
#include "bridge/JavaTestSupport.h"

#include <sstream>

#include "bridge/JavaCallHelpers.h"
#include "bridge/JavaVMHost.h"
#include "bridge/NativeUtils.h"
#include "engine/platform/AudioEngine.h"
#include "host/jvm/JavaVMLauncher.h"

namespace {

constexpr const char* kAdsClass = "com.brastovelin.utils.AdMobHelper";

// SetUp calls this for each test and asserts the result, so it has to report success again when
// the VM is already running.
bool startJavaVM() {
    // With -Xcheck:jni the VM checks the bridge's JNI calls as they are made. The -D options are
    // system properties, the same kind of setting that setJavaSetting changes later.
    return JavaVMLauncher::start(SKERRIN_JAVA_CLASSES_DIR, SKERRIN_GAME_LIBRARY_DIR,
                                 {
                                     "-Xcheck:jni",
                                     "-Dskerrin.log=false",
                                     "-Dskerrin.ads.loadMillis=0",
                                     "-Dskerrin.ads.playMillis=0",
                                     "-Dskerrin.gameServices.delayMillis=0",
                                 });
}

// Takes the value as a finished Java string, so the UTF-8 and UTF-16 setters can share it. The
// caller still owns that reference and deletes it.
void setSystemProperty(JNIEnv* env, const std::string& key, jstring value) {
    jclass system = env->FindClass("java/lang/System");
    ASSERT_NE(system, nullptr);
    jmethodID setProperty = env->GetStaticMethodID(
        system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    ASSERT_NE(setProperty, nullptr);
    jstring jkey = env->NewStringUTF(key.c_str());
    // setProperty hands back the key's earlier value as a local reference. The references are
    // deleted by hand because native code not called from Java has no returning Java frame to
    // release them.
    jobject previous = env->CallStaticObjectMethod(system, setProperty, jkey, value);
    ASSERT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(previous);
    env->DeleteLocalRef(jkey);
    env->DeleteLocalRef(system);
}

} // namespace

void JavaBridgeTest::SetUp() {
    GameTest::SetUp();
    ASSERT_TRUE(startJavaVM()) << "the Java VM did not start with " << SKERRIN_JAVA_CLASSES_DIR;
    ASSERT_TRUE(JavaVMHost::isAttached());
    // The resets need an attached VM, hence the two asserts before them. The log is emptied last,
    // so nothing written during set-up counts towards a test.
    JavaCallHelpers::jniCommonVoidCall("reset", kAdsClass);
    JavaCallHelpers::jniCommonVoidCall("reset", NativeUtils::kClassName);
    engine::AudioEngine::clearLog();
    clearLog();
}

void JavaBridgeTest::TearDown() {
    // Waiting comes first, so the Java threads finish this test's work while its settings still
    // apply and nothing runs on into the next test.
    waitForJavaThreads();
    // clearProperty returns the removed value, so the string is taken over here. A key set twice
    // is listed twice, and its second removal finds nothing.
    for (const auto& key : _settingsSet)
        NativeUtils::takeString(
            JavaCallHelpers::jniCommonStringCall("clearProperty", "java.lang.System", key.c_str()));
    _settingsSet.clear();
    GameTest::TearDown();
}

void JavaBridgeTest::setJavaSetting(const std::string& key, const std::string& value) {
    JNIEnv* env = JavaVMHost::getEnv();
    ASSERT_NE(env, nullptr);
    jstring jvalue = env->NewStringUTF(value.c_str());
    setSystemProperty(env, key, jvalue);
    env->DeleteLocalRef(jvalue);
    _settingsSet.push_back(key);
}

void JavaBridgeTest::setJavaSettingUtf16(const std::string& key, const std::u16string& value) {
    JNIEnv* env = JavaVMHost::getEnv();
    ASSERT_NE(env, nullptr);
    // NewString takes UTF-16 units with an explicit length, so an unpaired surrogate or a NUL
    // arrives in Java unchanged.
    jstring jvalue =
        env->NewString(reinterpret_cast<const jchar*>(value.data()), static_cast<jsize>(value.size()));
    setSystemProperty(env, key, jvalue);
    env->DeleteLocalRef(jvalue);
    _settingsSet.push_back(key);
}

std::vector<std::string> JavaBridgeTest::takeJavaCalls() {
    // The Java side returns its log as one text with a line for each call, and taking it empties
    // it. An empty text yields an empty vector.
    std::istringstream lines(NativeUtils::takeString(
        JavaCallHelpers::jniCommonStringCall("takeCallLog", NativeUtils::kClassName)));
    std::vector<std::string> calls;
    std::string line;
    while (std::getline(lines, line))
        calls.push_back(line);
    return calls;
}

void JavaBridgeTest::waitForJavaThreads() {
    // Ad events may start game-services work and the other way round: wait for both twice.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(JavaCallHelpers::jniCommonBoolCall("waitUntilIdle", kAdsClass, 10000))
            << "the ads' thread did not finish";
        EXPECT_TRUE(JavaCallHelpers::jniCommonBoolCall("waitUntilIdle", NativeUtils::kClassName, 10000))
            << "the game-services thread did not finish";
    }
}

void JavaBridgeTest::deliverJavaCallbacks() {
    waitForJavaThreads();
    step();
}

// This only makes the bridge forget the VM, which keeps running. The launcher still holds it, and
// reattachBridge gets it from there.
void JavaBridgeTest::detachBridge() {
    JavaVMHost::attach(nullptr);
}

void JavaBridgeTest::reattachBridge() {
    JavaVMHost::attach(JavaVMLauncher::getJavaVM());
}
