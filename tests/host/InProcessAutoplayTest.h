#pragma once
// A test that plays as the headless host does, in its own process: from the play scene's menu,
// the host's autoplay touching the screen from the recorded frames.
#include <gtest/gtest.h>

#include <vector>

#include "Autoplay.h"
#include "InProcessPlay.h"
#include "common/GameFixture.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"

class InProcessAutoplayTest : public GameTest {
protected:
    // The play scene's menu (inprocess::openMenu) for a player past the tutorial.
    void openMenu(unsigned seed, int players = 1) {
        GameManager::getInstance()->setTutorialDone(true);
        ASSERT_TRUE(inprocess::openMenu(seed, players, [this] { step(); }));
    }

    // The autoplay as the host makes it: `runs` runs, counted by the profile's games played.
    host::Autoplay makeAutoplay(int runs = 1) const {
        return host::Autoplay(engine::Director::getInstance()->getWindowSize(),
                              writablePath() + "screenshot.png", runs,
                              [] { return GameManager::getInstance()->_gamesPlayed; });
    }

    // One frame as the headless host plays it: the autoplay's touches and the wait for the loads
    // (inprocess::touchForFrame), the touches' wall clock a frame on, then the step.
    void playFrame(host::Autoplay& autoplay, int frame) {
        inprocess::touchForFrame(autoplay, frame, _events);
        advanceWallClock(1.0 / 60.0);
        step();
    }

private:
    std::vector<host::InputEvent> _events;
};
