// The bridge class's static methods, called through the native face against the real
// Java classes.
#include <gmock/gmock.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bridge/JavaTestSupport.h"
#include "bridge/JavaVMHost.h"
#include "bridge/NativeUtils.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The class name is written with slashes, as FindClass expects. The signature is a JNI descriptor:
// (Ljava/lang/String;J)V takes a String and a long and returns nothing.
struct JavaMethod {
    const char* className;
    const char* name;
    const char* signature;
};

// The fixed interface between the game library and its Java side.
constexpr JavaMethod kJavaInterface[] = {
    {"com/brastovelin/utils/NativeUtils", "isSignedIn", "()Z"},
    {"com/brastovelin/utils/NativeUtils", "gameServicesSignIn", "()V"},
    {"com/brastovelin/utils/NativeUtils", "gameServicesSignOut", "()V"},
    {"com/brastovelin/utils/NativeUtils", "submitScore", "(Ljava/lang/String;J)V"},
    {"com/brastovelin/utils/NativeUtils", "unlockAchievement", "(Ljava/lang/String;)V"},
    {"com/brastovelin/utils/NativeUtils", "incrementAchievement", "(Ljava/lang/String;I)V"},
    {"com/brastovelin/utils/NativeUtils", "showAchievements", "()V"},
    {"com/brastovelin/utils/NativeUtils", "showLeaderboards", "()V"},
    {"com/brastovelin/utils/NativeUtils", "showLeaderboard", "(Ljava/lang/String;)V"},
    {"com/brastovelin/utils/NativeUtils", "requestFriendScores", "(Ljava/lang/String;)V"},
    {"com/brastovelin/utils/NativeUtils", "getMyId", "()Ljava/lang/String;"},
    {"com/brastovelin/utils/NativeUtils", "getMyName", "()Ljava/lang/String;"},
    {"com/brastovelin/utils/NativeUtils", "getMyScore", "()I"},
    {"com/brastovelin/utils/NativeUtils", "getPlayerName", "(Ljava/lang/String;)Ljava/lang/String;"},
    {"com/brastovelin/utils/NativeUtils", "getPlayerScore", "(Ljava/lang/String;)I"},
    {"com/brastovelin/utils/NativeUtils", "getPlayerPhoto", "(Ljava/lang/String;)Ljava/lang/String;"},
    {"com/brastovelin/utils/NativeUtils", "getPlayerIds", "()Ljava/lang/String;"},
    {"com/brastovelin/utils/NativeUtils", "GA_start", "()V"},
    {"com/brastovelin/utils/NativeUtils", "GA_addDesignEvent", "(Ljava/lang/String;I)V"},
    {"com/brastovelin/utils/NativeUtils", "GA_addDesignEvent", "(Ljava/lang/String;)V"},
    {"com/brastovelin/utils/NativeUtils", "GA_addProgressEvent",
     "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"},
    {"com/brastovelin/utils/NativeUtils", "GA_addResourceEvent",
     "(ILjava/lang/String;ILjava/lang/String;Ljava/lang/String;)V"},
    {"com/brastovelin/utils/NativeUtils", "GA_setRichUser", "()V"},
    {"com/brastovelin/utils/NativeUtils", "AdMob_Initialize", "()V"},
    {"com/brastovelin/utils/NativeUtils", "AdMob_LoadInterstitial", "()V"},
    {"com/brastovelin/utils/NativeUtils", "AdMob_IsInterstitialReady", "()Z"},
    {"com/brastovelin/utils/NativeUtils", "AdMob_ShowInterstitial", "()V"},
    {"com/brastovelin/utils/NativeUtils", "AdMob_LoadVideoReward", "()V"},
    {"com/brastovelin/utils/NativeUtils", "AdMob_IsVideoRewardReady", "()Z"},
    {"com/brastovelin/utils/NativeUtils", "AdMob_ShowVideoReward", "()V"},
    {"com/brastovelin/utils/NativeUtils", "AdMob_RequestConsent", "()V"},
    {"com/brastovelin/utils/NativeUtils", "addLocalNotification", "(Ljava/lang/String;I)V"},
    {"com/brastovelin/utils/NativeUtils", "cancelAllLocalNotifications", "()V"},
    {"com/brastovelin/utils/NativeUtils", "getBuildVersion", "()Ljava/lang/String;"},
    {"com/brastovelin/utils/NativeUtils", "getCountryCode", "()Ljava/lang/String;"},
    {"com/brastovelin/utils/NativeUtils", "openRateDialog", "()V"},
    {"com/brastovelin/utils/NativeUtils", "openURL", "(Ljava/lang/String;)V"},
    {"com/brastovelin/utils/NativeUtils", "isInternetConnectionAvailable", "()Z"},
    {"com/brastovelin/utils/NativeUtils", "isAppInstalled", "(Ljava/lang/String;)Z"},
    {"com/brastovelin/utils/DevicesHelper", "getAdvertisingId", "()Ljava/lang/String;"},
    // The native side: the Java classes declare what libgame exports.
    {"com/brastovelin/utils/NativeUtils", "googlePlayDidChangeState", "()V"},
    {"com/brastovelin/utils/NativeUtils", "googlePlayDidRefreshScore", "()V"},
    {"com/brastovelin/utils/AdMobHelper", "nativeOnAdLoaded", "()V"},
    {"com/brastovelin/utils/AdMobHelper", "nativeOnAdFailedToLoad", "()V"},
    {"com/brastovelin/utils/AdMobHelper", "nativeOnAdOpened", "()V"},
    {"com/brastovelin/utils/AdMobHelper", "nativeOnAdClosed", "()V"},
    {"com/brastovelin/utils/AdMobHelper", "nativeOnRewardedVideoAdLoaded", "()V"},
    {"com/brastovelin/utils/AdMobHelper", "nativeOnRewardedVideoAdFailedToLoad", "()V"},
    {"com/brastovelin/utils/AdMobHelper", "nativeOnRewardedVideoAdOpened", "()V"},
    {"com/brastovelin/utils/AdMobHelper", "nativeOnRewarded", "()V"},
    {"com/brastovelin/utils/AdMobHelper", "nativeOnRewardedVideoCompleted", "()V"},
    {"com/brastovelin/utils/AdMobHelper", "nativeOnRewardedVideoAdClosed", "()V"},
};

// One call of the native face and the line the Java side records for it.
struct BridgeCall {
    // Names the row in failure messages. The suffixes /1 and /2 tell the two GA_addDesignEvent
    // overloads apart by their number of arguments.
    const char* what;
    // Makes the call and drops or frees its result, so calls with different return types fit in
    // one table.
    std::function<void()> call;
    // The Java method's name with its arguments joined by commas. The name can differ from the
    // native one: signIn is recorded as gameServicesSignIn().
    const char* javaCall;
};

// String results are owned copies: take them and free them as every caller does.
void takeAndFree(char* result) {
    // free accepts a null pointer, so the same rows also work without a VM, where the string calls
    // return null.
    std::free(result);
}

// The table is built on first use and shared by two tests: one checks what arrives in Java, the
// other what happens with the bridge detached.
const std::vector<BridgeCall>& everyBridgeCall() {
    // The arguments are chosen to show damage on the way. 5000000000 does not fit in 32 bits and
    // would arrive as 705032704 if cut down to an int, -7 shows that the sign survives, and the
    // differing texts in one call reveal swapped arguments.
    static const std::vector<BridgeCall> calls = {
        {"isSignedIn", [] { NativeUtils::isSignedIn(); }, "isSignedIn()"},
        {"signIn", [] { NativeUtils::signIn(); }, "gameServicesSignIn()"},
        {"signOut", [] { NativeUtils::signOut(); }, "gameServicesSignOut()"},
        {"submitScore", [] { NativeUtils::submitScore("board", 5000000000L); },
         "submitScore(board,5000000000)"},
        {"unlockAchievement", [] { NativeUtils::unlockAchievement("ach7"); }, "unlockAchievement(ach7)"},
        {"incrementAchievement", [] { NativeUtils::incrementAchievement("ach8", 3); },
         "incrementAchievement(ach8,3)"},
        {"showAchievements", [] { NativeUtils::showAchievements(); }, "showAchievements()"},
        {"showLeaderboards", [] { NativeUtils::showLeaderboards(); }, "showLeaderboards()"},
        {"showLeaderboard", [] { NativeUtils::showLeaderboard("kills"); }, "showLeaderboard(kills)"},
        {"requestFriendScores", [] { NativeUtils::requestFriendScores("distance"); },
         "requestFriendScores(distance)"},
        {"getMyId", [] { takeAndFree(NativeUtils::getMyId()); }, "getMyId()"},
        {"getMyName", [] { takeAndFree(NativeUtils::getMyName()); }, "getMyName()"},
        {"getMyScore", [] { NativeUtils::getMyScore(); }, "getMyScore()"},
        {"getPlayerName", [] { takeAndFree(NativeUtils::getPlayerName("p1")); }, "getPlayerName(p1)"},
        {"getPlayerScore", [] { NativeUtils::getPlayerScore("p2"); }, "getPlayerScore(p2)"},
        {"getPlayerPhoto", [] { takeAndFree(NativeUtils::getPlayerPhoto("p3")); }, "getPlayerPhoto(p3)"},
        {"getPlayerIds", [] { NativeUtils::getPlayerIds(); }, "getPlayerIds()"},
        {"GA_start", [] { NativeUtils::GA_start(); }, "GA_start()"},
        {"GA_addDesignEvent/2", [] { NativeUtils::GA_addDesignEvent("menu:play", 12); },
         "GA_addDesignEvent(menu:play,12)"},
        {"GA_addDesignEvent/1", [] { NativeUtils::GA_addDesignEvent("menu:shop"); },
         "GA_addDesignEvent(menu:shop)"},
        {"GA_addProgressEvent", [] { NativeUtils::GA_addProgressEvent(2, "run", "stage3", "tutorial", -7); },
         "GA_addProgressEvent(2,run,stage3,tutorial,-7)"},
        {"GA_addResourceEvent", [] { NativeUtils::GA_addResourceEvent(1, "Coin", 250, "Weapon", "Laser"); },
         "GA_addResourceEvent(1,Coin,250,Weapon,Laser)"},
        {"GA_setRichUser", [] { NativeUtils::GA_setRichUser(); }, "GA_setRichUser()"},
        {"AdMob_Initialize", [] { NativeUtils::AdMob_Initialize(); }, "AdMob_Initialize()"},
        {"AdMob_LoadInterstitial", [] { NativeUtils::AdMob_LoadInterstitial(); }, "AdMob_LoadInterstitial()"},
        {"AdMob_IsInterstitialReady", [] { NativeUtils::AdMob_IsInterstitialReady(); },
         "AdMob_IsInterstitialReady()"},
        {"AdMob_ShowInterstitial", [] { NativeUtils::AdMob_ShowInterstitial(); }, "AdMob_ShowInterstitial()"},
        {"AdMob_LoadVideoReward", [] { NativeUtils::AdMob_LoadVideoReward(); }, "AdMob_LoadVideoReward()"},
        {"AdMob_IsVideoRewardReady", [] { NativeUtils::AdMob_IsVideoRewardReady(); },
         "AdMob_IsVideoRewardReady()"},
        {"AdMob_ShowVideoReward", [] { NativeUtils::AdMob_ShowVideoReward(); }, "AdMob_ShowVideoReward()"},
        {"AdMob_RequestConsent", [] { NativeUtils::AdMob_RequestConsent(); }, "AdMob_RequestConsent()"},
        {"addLocalNotification", [] { NativeUtils::addLocalNotification("Come back!", 3600); },
         "addLocalNotification(Come back!,3600)"},
        {"cancelAllLocalNotifications", [] { NativeUtils::cancelAllLocalNotifications(); },
         "cancelAllLocalNotifications()"},
        {"getBuildVersion", [] { takeAndFree(NativeUtils::getBuildVersion()); }, "getBuildVersion()"},
        {"getCountryCode", [] { takeAndFree(NativeUtils::getCountryCode()); }, "getCountryCode()"},
        {"openRateDialog", [] { NativeUtils::openRateDialog(); }, "openRateDialog()"},
        {"openURL", [] { NativeUtils::openURL("https://example.org/a?b=c"); },
         "openURL(https://example.org/a?b=c)"},
        {"isInternetConnectionAvailable", [] { NativeUtils::isInternetConnectionAvailable(); },
         "isInternetConnectionAvailable()"},
        {"isAppInstalled", [] { NativeUtils::isAppInstalled("org.example.other"); },
         "isAppInstalled(org.example.other)"},
    };
    return calls;
}

class NativeUtilsTest : public JavaBridgeTest {};

} // namespace

// Looks the methods up without calling them, so a renamed method or a changed signature is found
// with no side effects. Methods that Java declares as native are found by the same lookup, so both
// directions of the interface are covered.
TEST_F(NativeUtilsTest, EveryMethodOfTheJavaInterfaceExistsWithItsSignature) {
    JNIEnv* env = JavaVMHost::getEnv();
    ASSERT_NE(env, nullptr);
    for (const auto& method : kJavaInterface) {
        SCOPED_TRACE(std::string(method.className) + "." + method.name + method.signature);
        jclass javaClass = env->FindClass(method.className);
        // Without the class there is nothing to look up, so this ends the test. A missing method
        // below is only noted, and the remaining rows are still checked.
        ASSERT_NE(javaClass, nullptr);
        EXPECT_NE(env->GetStaticMethodID(javaClass, method.name, method.signature), nullptr);
        // A failed lookup leaves a NoSuchMethodError pending, and the next row's FindClass must
        // not be called with an exception pending. After a successful lookup this does nothing.
        env->ExceptionClear();
        // Each row creates a new local reference. Deleting it here keeps them from piling up over
        // the whole table.
        env->DeleteLocalRef(javaClass);
    }
}

TEST_F(NativeUtilsTest, EveryNativeFunctionReachesItsJavaMethodWithItsArguments) {
    // Drops whatever was recorded earlier, so the first row also starts from an empty record.
    takeJavaCalls();
    for (const auto& row : everyBridgeCall()) {
        SCOPED_TRACE(row.what);
        clearLog();
        row.call();
        // ElementsAre with one entry requires exactly one recorded call, so a native function that
        // reached Java twice or called a second method would fail too. Taking the record also
        // empties it for the next row.
        EXPECT_THAT(takeJavaCalls(), ElementsAre(row.javaCall));
        // A lookup with a wrong signature would have logged here.
        EXPECT_FALSE(logContains("Java bridge")) << logLines().front();
    }
}

TEST_F(NativeUtilsTest, WithoutAJavaVMEveryCallIsNeutralAndLogsOnce) {
    // The body is a lambda, so a return from it still leads to the reattachment. The bridge has to
    // be back before the final check, which itself calls Java to read the record.
    withoutJavaVM([&] {
        for (const auto& row : everyBridgeCall()) {
            SCOPED_TRACE(row.what);
            clearLog();
            row.call();
            // The count is per call: a function that tried the VM twice would log two lines and
            // fail here.
            EXPECT_EQ(logLines().size(), 1u);
            EXPECT_TRUE(logContains("no Java VM"));
        }
        // The rows above discard their results, so the neutral values are checked separately:
        // false, 0, a null pointer or an empty list, according to the return type.
        EXPECT_FALSE(NativeUtils::isSignedIn());
        EXPECT_FALSE(NativeUtils::AdMob_IsInterstitialReady());
        EXPECT_FALSE(NativeUtils::AdMob_IsVideoRewardReady());
        EXPECT_FALSE(NativeUtils::isInternetConnectionAvailable());
        EXPECT_FALSE(NativeUtils::isAppInstalled("x"));
        EXPECT_EQ(NativeUtils::getMyScore(), 0);
        EXPECT_EQ(NativeUtils::getPlayerScore("x"), 0);
        EXPECT_EQ(NativeUtils::getMyId(), nullptr);
        EXPECT_EQ(NativeUtils::getMyName(), nullptr);
        EXPECT_EQ(NativeUtils::getPlayerName("x"), nullptr);
        EXPECT_EQ(NativeUtils::getPlayerPhoto("x"), nullptr);
        EXPECT_EQ(NativeUtils::getBuildVersion(), nullptr);
        EXPECT_EQ(NativeUtils::getCountryCode(), nullptr);
        EXPECT_THAT(NativeUtils::getPlayerIds(), IsEmpty());
    });
    // Nothing reached the Java side.
    EXPECT_THAT(takeJavaCalls(), IsEmpty());
}

TEST_F(NativeUtilsTest, EveryStringResultIsASeparateCopyForItsCaller) {
    // The settings are system properties set while the VM is already running, and the calls below
    // must see the new values.
    setJavaSetting("skerrin.gameServices.signedIn", "true");
    setJavaSetting("skerrin.player.name", "Ana");
    char* first = NativeUtils::getMyName();
    char* second = NativeUtils::getMyName();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both buffers are held until the end. If the first were freed before the second call, the
    // allocator could hand out the same address again and this comparison would prove nothing.
    EXPECT_NE(first, second);
    EXPECT_STREQ(first, "Ana");
    // Writing to one copy must leave the other unchanged, which would fail if both pointed into a
    // shared buffer.
    first[0] = 'X'; // the caller's own buffer
    EXPECT_STREQ(second, "Ana");
    // The copies are released with free, not delete, so the bridge has to allocate them with
    // malloc or a relative of it.
    std::free(first);
    std::free(second);
}

// JNI's own string functions use a modified UTF-8 that writes U+1F680 as two three-byte
// surrogates, six bytes in all. Standard UTF-8 needs the four bytes F0 9F 9A 80, so this character
// shows which encoding the bridge uses. U+00EB and U+6D77 cover the two-byte and three-byte forms.
TEST_F(NativeUtilsTest, TextTravelsAsStandardUtf8BothWays) {
    // e-acute, a CJK character and a character outside the basic plane.
    const std::string text = "Zo\xC3\xAB \xE6\xB5\xB7 \xF0\x9F\x9A\x80";
    setJavaSetting("skerrin.gameServices.signedIn", "true");
    // The name is set from UTF-16, where U+1F680 is the pair D83D DE80, so the test's own set-up
    // does not depend on NewStringUTF and its modified encoding.
    setJavaSettingUtf16("skerrin.player.name", u"Zo\u00EB \u6D77 \U0001F680");
    EXPECT_EQ(NativeUtils::takeString(NativeUtils::getMyName()), text);

    // Removes the recorded getMyName call, so the openURL line stands alone below.
    takeJavaCalls();
    NativeUtils::openURL(("https://example.org/" + text).c_str());
    // The text makes a round trip here: openURL carries it into Java, and the call record brings
    // it back as a string result.
    EXPECT_THAT(takeJavaCalls(), ElementsAre("openURL(https://example.org/" + text + ")"));
}

// Malformed bytes do not stop the call. They are replaced by U+FFFD, written EF BF BD in UTF-8,
// and the intact text around them is kept.
TEST_F(NativeUtilsTest, ArgumentsThatAreNotTextArriveAsTextTheJavaSideCanRead) {
    struct Case {
        // Raw bytes as a C string; a null pointer is allowed and arrives as empty text.
        const char* argument;
        const char* arrives;
    };
    // A cut-short but valid beginning gives one replacement: F0 9F 9A before x becomes a single
    // U+FFFD. Bytes that cannot begin or continue a character are replaced one by one: A0 may not
    // follow ED, so ED A0 80 gives three, and 90 may not follow F4, so F4 90 80 80 gives four. The
    // literals are split before b because b is a hex digit and would otherwise be read as part of
    // the escape.
    const Case cases[] = {
        {nullptr, "openURL()"},
        {"a\xFF"
         "b",
         "openURL(a\xEF\xBF\xBD"
         "b)"},                                                            // a stray byte
        {"\xC0\xAF", "openURL(\xEF\xBF\xBD\xEF\xBF\xBD)"},                 // an overlong '/'
        {"\xED\xA0\x80", "openURL(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD)"}, // an encoded surrogate
        {"\xF4\x90\x80\x80", "openURL(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD)"}, // past U+10FFFF
        {"\xF0\x9F\x9A"
         "x",
         "openURL(\xEF\xBF\xBDx)"},            // a four-byte character cut short
        {"\xE6\xB5", "openURL(\xEF\xBF\xBD)"}, // cut short at the end
    };
    // After this, the take inside the loop empties the record for the row that follows.
    takeJavaCalls();
    for (const auto& c : cases) {
        NativeUtils::openURL(c.argument);
        EXPECT_THAT(takeJavaCalls(), ElementsAre(c.arrives));
    }
}

// Results are treated more strictly than arguments: bad text coming from Java is refused as a
// whole and logged, not repaired with replacement characters.
TEST_F(NativeUtilsTest, JavaTextThatCannotBeUtf8IsANullResult) {
    setJavaSetting("skerrin.gameServices.signedIn", "true");
    const std::u16string cases[] = {
        std::u16string(u"ab") + char16_t(0xD800),    // an unpaired high surrogate
        std::u16string(1, char16_t(0xDC00)) + u"ab", // an unpaired low surrogate
        std::u16string(u"a") + char16_t(0) + u"b",   // a NUL would cut the text
    };
    for (const auto& name : cases) {
        // Without this, the message from an earlier row would satisfy the log check of a later
        // one.
        clearLog();
        // Setting the same key again replaces the value, so the rows need no clean-up between
        // them.
        setJavaSettingUtf16("skerrin.player.name", name);
        EXPECT_EQ(NativeUtils::getMyName(), nullptr);
        EXPECT_TRUE(logContains("getMyName gave a string that is not UTF-8"));
    }
}

TEST_F(NativeUtilsTest, PlayerIdsAreSplitAtEveryComma) {
    struct Case {
        const char* javaText; // the signed-in player's id is the whole list here
        // The expected pieces in order, compared as a whole list, so extra or missing empty
        // entries count as errors.
        std::vector<std::string> ids;
    };
    // A comma ends a piece, and nothing is added after the last one: "a," gives just a, while ",a"
    // starts with an empty id and "a,,b" has one in the middle. Spaces are kept, so " a , b" gives
    // " a " and " b". Empty text gives no ids at all, not one empty id.
    const Case cases[] = {
        {"", {}},          {"a,b", {"a", "b"}},      {"a,", {"a"}},
        {",a", {"", "a"}}, {"a,,b", {"a", "", "b"}}, {" a , b", {" a ", " b"}},
    };
    setJavaSetting("skerrin.gameServices.signedIn", "true");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.javaText);
        // With no friends configured, the list Java returns is this text alone, so the commas
        // inside it reach the native splitting unchanged.
        setJavaSetting("skerrin.player.id", c.javaText);
        EXPECT_EQ(NativeUtils::getPlayerIds(), c.ids);
    }
}

TEST_F(NativeUtilsTest, SignedOutPlayerIdsAreEmptyAndFriendsFollowThePlayer) {
    // This check has to come before the setting below, while the device is still signed out as the
    // fixture leaves it.
    EXPECT_THAT(NativeUtils::getPlayerIds(), IsEmpty());
    setJavaSetting("skerrin.gameServices.signedIn", "true");
    setJavaSetting("skerrin.player.id", "me");
    // Friends are separated by commas, and each one is id, name and score joined by colons:
    // f1:Bo:120 is friend f1, named Bo, with 120 points.
    setJavaSetting("skerrin.gameServices.friends", "f1:Bo:120,f2:Cy:80");
    // The signed-in player's own id comes first, then the friends in the order of the setting.
    EXPECT_THAT(NativeUtils::getPlayerIds(), ElementsAre("me", "f1", "f2"));
    // The ids from the list are the keys for the details: f1 leads to the name Bo, and f2 to the
    // score 80.
    EXPECT_EQ(NativeUtils::takeString(NativeUtils::getPlayerName("f1")), "Bo");
    EXPECT_EQ(NativeUtils::getPlayerScore("f2"), 80);
}

TEST_F(NativeUtilsTest, PropertyListTextBecomesAValueMap) {
    const std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<plist version=\"1.0\"><dict><key>coins</key><integer>42</integer>"
                              "<key>name</key><string>Ana</string></dict></plist>";
    engine::ValueMap map = NativeUtils::deserializeValueMap(plist);
    // The integer and string elements keep their kinds: coins is read back as the number 42 and
    // name as the text Ana.
    EXPECT_EQ(engine::valueForKey(map, "coins").asInt(), 42);
    EXPECT_EQ(engine::valueForKey(map, "name").asString(), "Ana");
    // Text that does not parse gives an empty map, so a caller cannot tell it apart from a
    // property list with no entries.
    EXPECT_TRUE(NativeUtils::deserializeValueMap("not a property list").empty());
    EXPECT_TRUE(NativeUtils::deserializeValueMap("").empty());
}
