#pragma once
// The application object the engine drives: the context attributes, the launch, and the moves
// to the background and back. Made once by the entry point; lives until the process ends.
#include <string>
#include <vector>

#include "engine/platform/Application.h"

class GameApplication : public engine::Application {
public:
    static const std::string ApplicationWillEnterForegroundNotification;

    GameApplication() = default;

    // Sets up the engine for the screen (search paths, content scale, pixels per metre, layout
    // scale, 60 frames a second) and runs the splash scene. Always true.
    bool didFinishLaunching() override;
    // Stops the frame loop and the audio, pauses an active run behind its pause screen and
    // schedules the daily-reward reminders.
    void didEnterBackground() override;
    // Restarts what the background stopped, cancels the reminders and tells the screens.
    void willEnterForeground() override;
    // Red, green, blue and alpha 8 bits, depth 24, stencil 8.
    void initContextAttributes() override;

    // The search paths in lookup order: a file in an earlier folder shadows a later one.
    static const std::vector<std::string>& getSearchPaths();
    // 886.81 / sqrt(width x height), 886.81 being sqrt(1024 x 768): 1 on a 1024 x 768 screen.
    static float contentScaleFactorForFrameSize(float widthPixels, float heightPixels);
};
