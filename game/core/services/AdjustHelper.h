#pragma once
// Attribution-tracking hooks. The game reports at fixed points; no tracking service is
// wired in, so the hooks do nothing.
class AdjustHelper {
public:
    static void start();
    static void didStartGame();
    static void didViewInsterstitial();
    static void didFinishStage(int stage);
};
