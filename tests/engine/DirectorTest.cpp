/*
 * Checks the director's frame step and the state it holds between frames. Probe scenes, nodes and
 * actions write events such as old.exit or node.update into a journal shared by the test, and the
 * tests compare the order of those entries around a step. The director is a singleton: scene
 * requests, queued functions, hooks and the time scale stay in it until a step, a removal or a
 * reset deals with them. The last part covers the application's callbacks and the context
 * attributes they set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Probes.h"
#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using engine::Director;
using engine::Node;
using engine::RefPtr;
using engine::Scene;
using engine::Size;
using probes::Journal;
using probes::ProbeAction;
using probes::ProbeNode;
using probes::ProbeScene;

namespace {

class DirectorTest : public EngineTest {
protected:
    Director* director() { return Director::getInstance(); }
    Journal journal;
};

} // namespace

TEST_F(DirectorTest, RunWithSceneActsAtOnce) {
    auto* scene = ProbeScene::create("a", &journal);
    director()->runWithScene(scene);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_EQ(scene->enters, 1);
}

TEST_F(DirectorTest, ReplaceSceneSwapsAtTheNextStepInOrder) {
    auto* oldScene = ProbeScene::create("old", &journal);
    director()->runWithScene(oldScene);
    // The end of the step drains the autorelease pool. Without it the pool would keep the old
    // scene alive until the end of the next frame, and its destructor would come after new.draw.
    step(); // nothing holds the old scene but the director now

    auto* newScene = ProbeScene::create("new", &journal);
    Scene* runningDuringOldExit = nullptr;
    Scene* runningDuringNewEnter = nullptr;
    // Both hooks sample the director in the middle of the swap: while the old scene exits it still
    // counts as running, and when the new one has entered it has already taken over.
    oldScene->beforeExit = [&] { runningDuringOldExit = director()->getRunningScene(); };
    newScene->afterEnter = [&] { runningDuringNewEnter = director()->getRunningScene(); };
    director()->replaceScene(newScene);
    EXPECT_EQ(director()->getRunningScene(), oldScene) << "not applied before the next step";
    EXPECT_EQ(director()->getPendingScene(), newScene);
    // Drops the entries of the set-up, so the indexes below refer to the swap alone.
    journal.entries.clear();
    step();

    EXPECT_EQ(director()->getRunningScene(), newScene);
    EXPECT_EQ(runningDuringOldExit, oldScene);
    EXPECT_EQ(runningDuringNewEnter, newScene);
    const long exit = journal.indexOf("old.exit"), cleanup = journal.indexOf("old.cleanup");
    const long enter = journal.indexOf("new.enter"), dtor = journal.indexOf("old.dtor");
    // A negative index would pass as the smallest value below, so the first event is checked by
    // itself; the later ones must be greater than it and are thereby shown to be present.
    ASSERT_GE(exit, 0);
    EXPECT_LT(exit, cleanup);
    EXPECT_LT(cleanup, enter);
    EXPECT_LT(enter, dtor) << "the old scene is destroyed after the new one entered";
    EXPECT_LT(dtor, journal.indexOf("new.draw")) << "swapped at the start of the step";
}

TEST_F(DirectorTest, OldSceneNodesDieAfterTheNewSceneEntered) {
    auto* oldScene = ProbeScene::create("old", &journal);
    oldScene->addChild(ProbeNode::create("oldChild", &journal));
    director()->runWithScene(oldScene);
    step();
    director()->replaceScene(ProbeScene::create("new", &journal));
    step();
    EXPECT_LT(journal.indexOf("oldChild.exit"), journal.indexOf("new.enter"));
    EXPECT_LT(journal.indexOf("new.enter"), journal.indexOf("oldChild.dtor"));
}

TEST_F(DirectorTest, ASecondReplaceDropsTheFirstWithoutEnterOrExit) {
    director()->runWithScene(ProbeScene::create("start", &journal));
    director()->replaceScene(ProbeScene::create("dropped", &journal));
    // One request can be pending at a time, so this one takes the place of the scene above, which
    // then dies without having run.
    director()->replaceScene(ProbeScene::create("final", &journal));
    EXPECT_EQ(director()->getPendingScene()->getName(), "final");
    step();
    EXPECT_EQ(director()->getRunningScene()->getName(), "final");
    EXPECT_TRUE(journal.has("dropped.dtor"));
    EXPECT_FALSE(journal.has("dropped.enter"));
    EXPECT_FALSE(journal.has("dropped.exit"));
}

TEST_F(DirectorTest, PendingSceneIsHeldAndAReplaceFromAHandlerWaitsAFrame) {
    auto* first = ProbeScene::create("first", &journal);
    director()->replaceScene(first);
    // The pool gives up its reference here, so the scene lives on only if the director took one of
    // its own.
    Director::getInstance()->drainAutoreleasePool();
    EXPECT_FALSE(journal.has("first.dtor")) << "held from the request to the swap";
    EXPECT_EQ(director()->getRunningScene(), nullptr);

    // A scene that asks for another as it enters: that one comes a frame later.
    first->afterEnter = [&] { director()->replaceScene(ProbeScene::create("second", &journal)); };
    step();
    EXPECT_EQ(director()->getRunningScene(), first);
    // The request made while entering became the pending scene during the last step, and this step
    // swaps it in.
    step();
    EXPECT_EQ(director()->getRunningScene()->getName(), "second");
}

TEST_F(DirectorTest, FrameStepRunsItsPartsInOrder) {
    auto* scene = ProbeScene::create("scene", &journal);
    director()->runWithScene(scene);
    auto* node = ProbeNode::create("node", &journal);
    scene->addChild(node);
    node->scheduleUpdate();
    node->runAction(ProbeAction::create(10.0f, &journal, "action"));
    director()->getScheduler()->runOnGameThread([&] { journal.add("queue"); });
    director()->addPostRenderHook("test", [&] { journal.add("postRender"); });
    auto* loose = ProbeNode::create("loose", &journal); // autoreleased, never added
    // Creating and entering the scene has filled the journal already; the comparison below needs
    // the entries of one step alone.
    journal.entries.clear();
    step();
    // The hook captures this test's journal and the director outlives the test, so it is removed
    // before anything can end the test early.
    director()->removePostRenderHook("test");

    // Updates and actions come before queued functions, and drawing comes after all three, so a
    // function from the queue can still change what this frame shows. A parent is drawn before its
    // child. The pool is drained last, which lets an unowned object live through the frame it was
    // made in.
    const std::vector<std::string> expected = {"node.update", "action.step", "queue",     "scene.draw",
                                               "node.draw",   "postRender",  "loose.dtor"};
    EXPECT_EQ(journal.entries, expected);
    EXPECT_EQ(director()->getTotalFrames(), 1u);
    (void)loose;
}

TEST_F(DirectorTest, AutoreleasedObjectsDieAtTheEndOfTheFrameUnlessRetained) {
    // The RefPtr adds a reference of its own, so the drain leaves one; reset then gives up the
    // last and the node dies at once, without waiting for a step.
    RefPtr<ProbeNode> kept(ProbeNode::create("kept", &journal));
    ProbeNode::create("dropped", &journal);
    step();
    EXPECT_TRUE(journal.has("dropped.dtor"));
    EXPECT_FALSE(journal.has("kept.dtor"));
    kept.reset();
    EXPECT_TRUE(journal.has("kept.dtor"));
}

TEST_F(DirectorTest, StoppedFrameLoopDoesNothingUntilStarted) {
    auto* scene = ProbeScene::create("scene", &journal);
    director()->runWithScene(scene);
    scene->scheduleUpdate();
    bool ran = false;
    director()->getScheduler()->runOnGameThread([&] { ran = true; });
    director()->stopFrameLoop();
    // Half a second of steps goes by without an update, a queued function or a counted frame.
    advance(0.5);
    EXPECT_EQ(scene->updates, 0);
    EXPECT_FALSE(ran);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    director()->startFrameLoop();
    // Work from before the stop is kept, not dropped: the scheduled update and the queued function
    // both run in the first step after the restart.
    step();
    EXPECT_EQ(scene->updates, 1);
    EXPECT_TRUE(ran);
}

TEST_F(DirectorTest, TimeScaleSlowsUpdatesAndActionsButNotTheQueueOrTotalTime) {
    auto* scene = ProbeScene::create("scene", &journal);
    director()->runWithScene(scene);
    scene->scheduleUpdate();
    // Held here so the action can still be read after it has finished and the scene has let go of
    // it.
    RefPtr<ProbeAction> action(ProbeAction::create(1.0f));
    scene->runAction(action.get());
    director()->getScheduler()->setTimeScale(0.25f);

    int queued = 0;
    director()->getScheduler()->runOnGameThread([&] { ++queued; });
    step();
    EXPECT_FLOAT_EQ(scene->lastDt, kFrameTime / 4);
    EXPECT_EQ(queued, 1);
    EXPECT_NEAR(director()->getTotalTime(), kFrameTime, 1e-9);

    // A 1 s action takes exactly 4 s of frames: 240, not 239.
    advance(4.0 - 2 * kFrameTime);
    // One step ran above and advance adds 238, since 4 s are 240 frames and two are taken off. At
    // a quarter of the speed a frame gives the action 1/240 s, so it stands at 239/240 and the
    // next step completes it.
    EXPECT_EQ(action->ts.size(), 239u);
    EXPECT_FALSE(action->isDone());
    step();
    EXPECT_EQ(action->ts.size(), 240u);
    EXPECT_FLOAT_EQ(action->ts.back(), 1.0f);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    // Total time counts real frame time, so it reaches 4 s although the action saw 1 s.
    EXPECT_NEAR(director()->getTotalTime(), 4.0, 1e-4);

    // The scale persists across a scene switch.
    auto* next = ProbeScene::create("next", &journal);
    director()->replaceScene(next);
    next->scheduleUpdate();
    // The swap opens the step, so the new scene gets its first update, already scaled, in this
    // same step.
    step();
    EXPECT_FLOAT_EQ(next->lastDt, kFrameTime / 4);
}

TEST_F(DirectorTest, ZeroDtStillRunsUpdatesAndActionsAndBadDtCountsAsZero) {
    auto* scene = ProbeScene::create("scene", &journal);
    director()->runWithScene(scene);
    scene->scheduleUpdate();
    RefPtr<ProbeAction> action(ProbeAction::create(0.0f));
    scene->runAction(action.get());
    // A step of zero length is still a full step: it updates the scene, advances the action and
    // counts as a frame.
    director()->step(0.0f);
    EXPECT_EQ(scene->updates, 1);
    EXPECT_EQ(action->ts, std::vector<float>{1.0f}) << "a zero-length action completes on its first step";

    const float bad[] = {-1.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
    // These count as frames of zero length, which makes four frames with the one above. A NaN
    // added to the total time would stay in it for good, as any further sum would be NaN too.
    for (float dt : bad)
        director()->step(dt);
    EXPECT_EQ(scene->lastDt, 0.0f);
    EXPECT_EQ(director()->getTotalTime(), 0.0);
    EXPECT_EQ(director()->getTotalFrames(), 4u);
}

TEST_F(DirectorTest, WindowSizeIsTheViewsFrameSize) {
    EXPECT_EQ(director()->getWindowSize(), Size(1024, 768));
    EXPECT_EQ(director()->getFrameSize(), Size(1024, 768));
    view()->setFrameSize(800, 480);
    EXPECT_EQ(director()->getWindowSize(), Size(800, 480));
    view()->setFrameSize(-1, 5); // refused
    EXPECT_EQ(director()->getWindowSize(), Size(800, 480));
    // Without a view there is no frame size to report, and the director answers zero instead of
    // keeping the last one.
    director()->setView(nullptr);
    EXPECT_EQ(director()->getWindowSize(), Size::ZERO);
}

TEST_F(DirectorTest, SettingsRefuseNonsenseAndKeepTheLastGoodValue) {
    director()->setContentScaleFactor(2.0f);
    // Neither zero nor NaN may replace the 2 set before them, and the NaN would also slip through
    // a plain test for values below or equal to zero.
    director()->setContentScaleFactor(0.0f);
    director()->setContentScaleFactor(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(director()->getContentScaleFactor(), 2.0f);
    director()->setFrameInterval(1.0f / 30);
    director()->setFrameInterval(-1.0f);
    EXPECT_FLOAT_EQ(director()->getFrameInterval(), 1.0f / 30);
    director()->getScheduler()->setTimeScale(0.5f);
    director()->getScheduler()->setTimeScale(-2.0f);
    EXPECT_EQ(director()->getScheduler()->getTimeScale(), 0.5f);
    EXPECT_TRUE(logContains("refused"));
    // A null scene is accepted as a call and changes nothing, whether it is to run at once or at
    // the next step.
    director()->runWithScene(nullptr);
    director()->replaceScene(nullptr);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

TEST_F(DirectorTest, CacheHooksRunOnPurgeAndReset) {
    int purges = 0, resets = 0, otherResets = 0;
    director()->addCacheHooks(
        "test.cache", [&] { ++purges; }, [&] { ++resets; });
    // Has no purge function, so the purge below has to pass over it.
    director()->addCacheHooks("test.animations", nullptr, [&] { ++otherResets; }); // emptied only by reset
    director()->purgeCachedData();
    EXPECT_EQ(purges, 1);
    EXPECT_EQ(resets, 0);
    director()->reset();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(otherResets, 1);
    // A reset runs the reset functions alone and does not purge on the way.
    EXPECT_EQ(purges, 1);

    // Registering a name again replaces its hooks.
    int replaced = 0;
    director()->addCacheHooks(
        "test.cache", [&] { ++replaced; }, nullptr);
    director()->purgeCachedData();
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(purges, 1);
    // The hooks capture local counters by reference, so they must be gone before this test
    // returns.
    director()->removeCacheHooks("test.cache");
    director()->removeCacheHooks("test.animations");
    director()->purgeCachedData();
    EXPECT_EQ(replaced, 1);
}

TEST_F(DirectorTest, ResetGivesAFreshDirector) {
    auto* running = ProbeScene::create("running", &journal);
    director()->runWithScene(running);
    running->addChild(ProbeNode::create("child", &journal));
    director()->replaceScene(ProbeScene::create("pending", &journal));
    bool queuedRan = false;
    director()->getScheduler()->runOnGameThread([&] { queuedRan = true; });
    director()->getScheduler()->setTimeScale(0.5f);
    director()->setContentScaleFactor(2.0f);
    // With the loop stopped, the step below neither swaps in the pending scene nor runs the queued
    // function, so reset finds both still waiting.
    director()->stopFrameLoop();
    // Belongs to no scene and is held by the test, so its action and update can end only through
    // reset itself and not through the running scene's clean-up.
    RefPtr<ProbeNode> outside(ProbeNode::create("outside", &journal));
    outside->runAction(ProbeAction::create(1.0f));
    outside->scheduleUpdate();
    step();

    director()->reset();
    EXPECT_TRUE(journal.has("running.exit"));
    EXPECT_TRUE(journal.has("running.dtor"));
    EXPECT_TRUE(journal.has("child.dtor"));
    EXPECT_TRUE(journal.has("pending.dtor"));
    EXPECT_FALSE(journal.has("pending.enter"));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getPendingScene(), nullptr);
    EXPECT_EQ(director()->getScheduler()->getTimeScale(), 1.0f);
    EXPECT_EQ(director()->getContentScaleFactor(), 1.0f);
    EXPECT_FALSE(director()->isFrameLoopStopped());
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    EXPECT_EQ(director()->getView(), nullptr);
    EXPECT_EQ(outside->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(outside->isUpdateScheduled());
    // The loop runs again after the reset, so a function left in the queue would be called now.
    step();
    EXPECT_FALSE(queuedRan) << "pending functions are dropped";
}

TEST_F(DirectorTest, ResetForgetsTheRecordedFrameAndWhatWasQueued) {
    auto* scene = Scene::create();
    director()->runWithScene(scene);
    engine::Sprite* sprite = engine::Sprite::create("form.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    // Draws the sprite, so the recorded frame has an entry for it before the reset.
    step();
    engine::Renderer* renderer = director()->getRenderer();
    ASSERT_NE(renderer->getLastFrame().find("Sprite"), nullptr);
    // Queued between frames and never drawn: would be dropped, with a line, next frame.
    renderer->addQuad(engine::QuadCommand());

    director()->reset();
    EXPECT_EQ(director()->getTextureCache()->getTextureCount(), 0u) << "the sprite's texture is gone";
    EXPECT_TRUE(renderer->getLastFrame().entries.empty()) << "no entry may point at it";
    EXPECT_EQ(renderer->getQueuedCommandCount(), 0u);
    // Cleared so that a line about a dropped command could come only from the next step.
    clearLog();
    step();
    EXPECT_FALSE(logContains("outside a frame"));
}

// --- Application and view ----------------------------------------------------------------------

namespace {
// Notes the order in which the callbacks arrive and lets the test choose what the launch reports.
class RecordingApp : public engine::Application {
public:
    bool didFinishLaunching() override {
        calls.push_back("launch");
        return launchResult;
    }
    void didEnterBackground() override { calls.push_back("background"); }
    void willEnterForeground() override { calls.push_back("foreground"); }
    void initContextAttributes() override {
        calls.push_back("attributes");
        engine::GLView::setContextAttributes({8, 8, 8, 8, 24, 8});
    }
    std::vector<std::string> calls;
    bool launchResult = true;
};
} // namespace

TEST_F(DirectorTest, ApplicationLaunchSetsAttributesThenLaunches) {
    // Starts from values that differ from those RecordingApp sets, so reading 8, 24 and 8 later
    // proves that its callback ran and took effect.
    engine::GLView::setContextAttributes({5, 6, 5, 0, 16, 0});
    {
        // Constructing the application makes it the current one. The block ends its life, so the
        // checks after it meet the default instance.
        RecordingApp app;
        EXPECT_EQ(engine::Application::getInstance(), &app);
        EXPECT_TRUE(app.launch());
        app.enterBackground();
        app.enterForeground();
        EXPECT_EQ(app.calls, (std::vector<std::string>{"attributes", "launch", "background", "foreground"}));
        engine::GLContextAttrs attrs = engine::GLView::getContextAttributes();
        EXPECT_EQ(attrs.redBits, 8);
        EXPECT_EQ(attrs.depthBits, 24);
        EXPECT_EQ(attrs.stencilBits, 8);
        app.launchResult = false;
        // launch passes on the result of didFinishLaunching, here a refusal.
        EXPECT_FALSE(app.launch());

        int quitCode = 0;
        // The hook receives the code and control comes back to the test, which can then compare
        // it.
        engine::Application::setQuitHook([&](int code) { quitCode = code; });
        app.quit(3);
        EXPECT_EQ(quitCode, 3);
        // The hook refers to quitCode, so it is cleared before that variable goes out of scope.
        engine::Application::setQuitHook({});
    }
    // Without a registered application a default one answers.
    ASSERT_NE(engine::Application::getInstance(), nullptr);
    engine::Application::setCurrentLanguage(engine::LanguageType::German);
    EXPECT_EQ(engine::Application::getInstance()->getCurrentLanguage(), engine::LanguageType::German);
    // The language is set through the class and not on one instance, so German would carry over
    // into later tests.
    engine::Application::setCurrentLanguage(engine::LanguageType::English);
}
