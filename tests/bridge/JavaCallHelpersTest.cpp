// The common calls against classes of the Java runtime itself.
#include <cstdlib>
#include <functional>
#include <string>

#include "bridge/JavaCallHelpers.h"
#include "bridge/JavaTestSupport.h"
#include "bridge/JavaVMHost.h"
#include "bridge/NativeUtils.h"

namespace {
// The empty subclass gives these tests their own suite name. The running VM, the cleared log and
// the property clean-up come from JavaBridgeTest.
class JavaCallHelpersTest : public JavaBridgeTest {};
} // namespace

TEST_F(JavaCallHelpersTest, ResultsOfEachKindArriveConverted) {
    // The property is set before the call that reads it. The key is remembered by the fixture,
    // whose TearDown clears it again.
    setJavaSetting("skerrin.test.text", "value");
    EXPECT_EQ(NativeUtils::takeString(JavaCallHelpers::jniCommonStringCall("getProperty", "java.lang.System",
                                                                           "skerrin.test.text")),
              "value");
    // Java's parseBoolean ignores case and answers false for any other text without throwing, so
    // "no" is a genuine false result and not a failure value.
    EXPECT_TRUE(JavaCallHelpers::jniCommonBoolCall("parseBoolean", "java.lang.Boolean", "TRUE"));
    EXPECT_FALSE(JavaCallHelpers::jniCommonBoolCall("parseBoolean", "java.lang.Boolean", "no"));
    // The int cast passes the code point 55, which matches Java's isDigit(int) overload. Java also
    // has isDigit(char), so the argument's C++ type matters here.
    EXPECT_TRUE(JavaCallHelpers::jniCommonBoolCall("isDigit", "java.lang.Character", int('7')));
    // The smallest int is spelled as a subtraction because 2147483648 alone does not fit in an
    // int, and the minus sign is applied only after the literal has its type.
    EXPECT_EQ(JavaCallHelpers::jniCommonIntCall("parseInt", "java.lang.Integer", "-2147483648"),
              -2147483647 - 1);
    // Slashed class names work as well as dotted ones.
    EXPECT_EQ(JavaCallHelpers::jniCommonIntCall("parseInt", "java/lang/Integer", "17"), 17);
    EXPECT_FALSE(logContains("Java bridge"));
}

TEST_F(JavaCallHelpersTest, ANullStringResultIsANullPointer) {
    // System.getProperty returns null for a key that is not set, which is an ordinary result and
    // not an exception.
    EXPECT_EQ(JavaCallHelpers::jniCommonStringCall("getProperty", "java.lang.System", "skerrin.test.absent"),
              nullptr);
    EXPECT_EQ(JavaCallHelpers::getBufferFromJString(nullptr, JavaVMHost::getEnv()), nullptr);
}

TEST_F(JavaCallHelpersTest, FailuresGiveTheNeutralValueAndOneLogLine) {
    struct Case {
        const char* what;
        // Returns true when the call gave its neutral value: false, 0 or a null pointer, depending
        // on the kind of call.
        std::function<bool()> neutral;
        const char* logged;
    };
    // The wrong-signature row names a method that does exist, but as ()Z. The int call looks for
    // ()I, so the lookup fails just as for a missing name.
    const Case cases[] = {
        {"a missing class",
         [] { return !JavaCallHelpers::jniCommonBoolCall("isSignedIn", "com.example.Missing"); },
         "class com.example.Missing not found"},
        {"a missing method",
         [] { return JavaCallHelpers::jniCommonIntCall("noSuchMethod", NativeUtils::kClassName) == 0; },
         "static method com.brastovelin.utils.NativeUtils.noSuchMethod()I not found"},
        {"a wrong signature",
         [] { return JavaCallHelpers::jniCommonIntCall("isSignedIn", NativeUtils::kClassName) == 0; },
         "static method com.brastovelin.utils.NativeUtils.isSignedIn()I not found"},
        {"a Java exception",
         [] { return JavaCallHelpers::jniCommonIntCall("parseInt", "java.lang.Integer", "twelve") == 0; },
         "java.lang.Integer.parseInt threw java.lang.NumberFormatException"},
        {"a Java exception in a string call",
         [] {
             return JavaCallHelpers::jniCommonStringCall("getProperty", "java.lang.System", "") == nullptr;
         },
         "java.lang.System.getProperty threw java.lang.IllegalArgumentException"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, so the count of one below belongs to this call alone.
        clearLog();
        EXPECT_TRUE(c.neutral());
        // This is an ASSERT because the next line's message reads the front of the list, which
        // must not be empty.
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_TRUE(logContains(c.logged)) << logLines().front();
    }
    // The VM is left without a pending exception: the next call works.
    EXPECT_EQ(JavaCallHelpers::jniCommonIntCall("parseInt", "java.lang.Integer", "5"), 5);
}
