#pragma once
// What the Java side's events do in the game. The bridge's JNI entry points log each event and
// queue its handler on the game thread, in the order the events arrive; the subsystems that
// answer an event install their handler when the library is loaded. An event without a handler
// only logs. The bridge so knows none of the subsystems above it.
struct NativeCallbacks {
    using Handler = void (*)();

    // com.brastovelin.utils.AdMobHelper
    static Handler rewardedVideoLoaded;
    static Handler rewardedVideoOpened;
    static Handler rewarded;
    static Handler rewardedVideoClosed;

    // com.brastovelin.utils.NativeUtils
    static Handler googlePlayDidChangeState;
    static Handler googlePlayDidRefreshScore;

    // Queues the handler on the game thread; nothing when it is null.
    static void runOnGameThread(Handler handler);
};
