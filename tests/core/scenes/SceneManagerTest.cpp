// The scene switch on the engine clock: the doors, the replacement, the sound queue, the purge,
// the background textures, the content build and the doors opening, and what a second request
// or an interfering replacement does to it.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "common/SceneTestSupport.h"
#include "core/scenes/DoorLayer.h"
#include "core/scenes/SceneManager.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/GLView.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "menus/LoadingLayer.h"

using scenetest::RecordingScene;
using scenetest::SceneTest;
using scenetest::WatchedScene;

namespace {

// Frames of 1/60 s from the request.
constexpr int kClosed = 21;     // 0.35 s: the doors meet
// This and the other frame numbers up to kLoading count from the request, at 60 frames a second:
// 0.6 s is frame 36. The two constants after them are lengths, not positions.
constexpr int kReplaced = 36;   // 0.6 s: the door layer moves, the replacement is asked for
constexpr int kPurge = 51;      // 0.85 s: the purge, the first poll
constexpr int kLoading = 52;    // the next frame: first texture, first sheets, first slice
// The beat starts at the purge, so after frame 51 the regular polls fall on frames 66, 81 and so
// on.
constexpr int kPoll = 15;       // 0.25 s between polls
constexpr int kOpenFrames = 18; // 0.3 s of opening

SceneManager* manager() {
    return SceneManager::getInstance();
}

// Keeps the order of the log, so a comparison with a list checks the order of the calls as well as
// their files.
std::vector<std::string> audioCalls(const std::string& call) {
    std::vector<std::string> files;
    for (const auto& entry : engine::AudioEngine::getLog())
        if (entry.call == call) files.push_back(entry.file);
    return files;
}

// Returns null when no door layer exists. The tests dereference the result directly, so they may
// call this only while the doors are up.
engine::Node* door(int tag) {
    DoorLayer* doors = manager()->getDoorLayer();
    return doors ? doors->getChildByTag(tag) : nullptr;
}

// Every test starts with a watched scene already running, since a switch needs a scene to leave.
// The audio log is cleared last, so the tests see only the calls that their own switches make.
class SceneManagerTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        old = WatchedScene::create(oldDestroyed);
        director()->runWithScene(old);
        engine::AudioEngine::clearLog();
    }

    // Tells that the old scene is gone. Once it is true, the raw pointer below must no longer be
    // dereferenced.
    std::shared_ptr<bool> oldDestroyed = std::make_shared<bool>(false);
    engine::Scene* old = nullptr; // held by the director while it runs
};

TEST_F(SceneManagerTest, SwitchFollowsTheClockFromClosingToOpen) {
    writeSheet("sheetA");
    writeSheet("sheetB");
    writeSheet("sheetC");
    const std::string unused = writePng("unused.png", 8, 8);
    auto* cache = director()->getTextureCache();
    ASSERT_NE(cache->addImage(unused), nullptr); // nothing but the cache holds it

    auto nextDestroyed = std::make_shared<bool>(false);
    // The lists are out of order and name sheetA twice on purpose: the switch has to sort them and
    // load a repeated sheet once.
    RecordingScene* next =
        RecordingScene::create({"sheetB", "sheetA", "sheetA"}, {"b.ogg", "a.ogg"}, {"sheetC"});
    next->destroyed = nextDestroyed;
    // The lambda captures locals by reference, so the content build has to happen before this test
    // returns.
    next->onLoad = [&] {
        // Everything listed is ready when the scene builds itself.
        EXPECT_NE(cache->getTextureForKey("sheetA.png"), nullptr);
        EXPECT_NE(cache->getTextureForKey("sheetB.png"), nullptr);
        auto* frames = engine::SpriteFrameCache::getInstance();
        EXPECT_TRUE(frames->isSheetLoaded(path("sheetA.plist")));
        EXPECT_TRUE(frames->isSheetLoaded(path("sheetB.plist")));
        EXPECT_NE(frames->getSpriteFrameByName("sheetCFrame.png"), nullptr);
        EXPECT_EQ(cache->getTextureForKey("sheetC.png"), nullptr) << "a non-preload sheet loads on first use";
    };

    ASSERT_TRUE(manager()->loadAndReplaceNextScene(next));
    EXPECT_EQ(next->startCount, 1);
    EXPECT_EQ(next->leavingWhenStarted, old);
    ASSERT_NE(manager()->getDoorLayer(), nullptr);
    EXPECT_EQ(manager()->getDoorLayer()->getParent(), old);
    EXPECT_EQ(manager()->getDoorLayer()->getLocalZOrder(), SceneManager::kDoorLayerZOnRunningScene);
    EXPECT_NE(manager()->getDoorLayer()->getChildByTag(DoorLayer::kLoadingLayerTag), nullptr);
    EXPECT_EQ(audioCalls("play"), std::vector<std::string>{"doorClose.ogg"});

    // 0.35 s: the doors meet in the middle.
    steps(kClosed - 1);
    // After 20 frames the door is still short of 512, the middle of the 1024 wide window. Checking
    // the frame before and the frame itself pins the closing to exactly 21 frames.
    EXPECT_LT(door(DoorLayer::kDoor1Tag)->getPositionX(), 511.9f);
    step();
    EXPECT_NEAR(door(DoorLayer::kDoor1Tag)->getPositionX(), 512.0f, 0.01f);
    EXPECT_NEAR(door(DoorLayer::kDoor2Tag)->getPositionX(), 512.0f, 0.01f);
    EXPECT_NEAR(door(DoorLayer::kDoor1Tag)->getPositionY(), 384.0f, 0.01f);

    // 0.6 s: the doors move onto the next scene, which replaces the old one at the next step;
    // its sounds are queued in sorted order.
    steps(kReplaced - 1 - kClosed);
    // Frame 35, the last one before the hand-over: the doors still belong to the old scene and no
    // sound has been asked for.
    EXPECT_EQ(manager()->getDoorLayer()->getParent(), old);
    EXPECT_TRUE(audioCalls("preload").empty());
    step();
    EXPECT_EQ(manager()->getDoorLayer()->getParent(), next);
    EXPECT_EQ(manager()->getDoorLayer()->getLocalZOrder(), SceneManager::kDoorLayerZOnNextScene);
    // The replacement is only pending in this frame. The old scene still runs, without its doors,
    // and is destroyed in the next step.
    EXPECT_EQ(director()->getRunningScene(), old);
    EXPECT_EQ(director()->getPendingScene(), next);
    EXPECT_EQ(manager()->getPendingSounds(), (std::set<std::string>{"a.ogg", "b.ogg"}));
    EXPECT_EQ(audioCalls("preload").front(), "a.ogg");
    // True although both sounds are still listed as pending, so the switch does not wait for that
    // set to empty.
    EXPECT_TRUE(manager()->areSoundsLoaded());
    step();
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_TRUE(*oldDestroyed);

    // 0.85 s: the unused texture is purged; with the next frame the first texture (in sorted
    // order) is asked for.
    steps(kPurge - 1 - (kReplaced + 1));
    // Frame 50, one before the purge: 37 frames have passed and 13 more are stepped.
    EXPECT_NE(cache->getTextureForKey(unused), nullptr);
    EXPECT_EQ(cache->getPendingAsyncCount(), 0u);
    step();
    EXPECT_EQ(cache->getTextureForKey(unused), nullptr);
    EXPECT_EQ(cache->getPendingAsyncCount(), 0u) << "the purge has its frame to itself";
    EXPECT_TRUE(manager()->getPendingTextures().empty());
    step();
    // sheetB must still wait here, because sheetA comes first in sorted order and only one texture
    // is requested at a time.
    EXPECT_EQ(manager()->getPendingTextures().count("sheetB"), 1u);
    EXPECT_LE(cache->getPendingAsyncCount(), 1u) << "one texture at a time";
    EXPECT_EQ(next->loadFrame, -1);

    // The textures load one at a time, A before B (the tiny first one may already have come
    // back within this step); the first poll after the last one builds the scene as the
    // running scene and opens the doors.
    std::vector<std::set<std::string>> pendingSeen{manager()->getPendingTextures()};
    // Records the pending set each time it changes, which turns the loading into a sequence that
    // does not depend on how many frames each texture takes.
    ASSERT_TRUE(stepUntil([&] {
        if (pendingSeen.back() != manager()->getPendingTextures())
            pendingSeen.push_back(manager()->getPendingTextures());
        return next->loadFrame >= 0;
    }));
    // If sheetA had not yet come back when recording began, the first entry holds both names.
    // Dropping it makes both timings end in the same sequence: sheetB alone, then nothing.
    if (pendingSeen.front().size() == 2) pendingSeen.erase(pendingSeen.begin());
    EXPECT_EQ(pendingSeen, (std::vector<std::set<std::string>>{{"sheetB"}, {}}));
    EXPECT_TRUE(next->runningWhenLoaded);
    EXPECT_GE(next->loadFrame, kPurge + kPoll);
    // The request was made at frame 0, so loadFrame compares directly with the constants: 66, 81
    // or 96 pass, 70 does not.
    EXPECT_EQ((next->loadFrame - kPurge) % kPoll, 0) << "the content is built by a poll";
    EXPECT_EQ(next->finishFrame, next->loadFrame);
    EXPECT_EQ(manager()->getDoorLayer()->getChildByTag(DoorLayer::kLoadingLayerTag), nullptr);
    EXPECT_EQ(audioCalls("play"), (std::vector<std::string>{"doorClose.ogg", "doorOpen.ogg"}));
    EXPECT_TRUE(manager()->isSwitching());

    // 0.3 s later the doors are open and gone, and the next request is accepted.
    steps(kOpenFrames - 1);
    // After 17 of the 18 opening frames the switch still counts as running, so a request would
    // still be refused.
    EXPECT_TRUE(manager()->isSwitching());
    step();
    EXPECT_FALSE(manager()->isSwitching());
    EXPECT_EQ(manager()->getDoorLayer(), nullptr);
    // The door layer was the only child of the next scene, so a count of zero shows that it was
    // taken out and not just hidden.
    EXPECT_EQ(next->getChildrenCount(), 0u);
    EXPECT_FALSE(*nextDestroyed);
}

TEST_F(SceneManagerTest, WithNothingToLoadTheDoorsOpenAtTheFirstPoll) {
    RecordingScene* next = RecordingScene::create();
    ASSERT_TRUE(manager()->loadAndReplaceNextScene(next));
    // Stops at frame 51, the purge. The content comes one frame later, so an empty load does not
    // wait for the quarter-second poll at frame 66.
    steps(kLoading - 1);
    EXPECT_EQ(next->loadFrame, -1);
    step();
    EXPECT_EQ(next->loadFrame, kLoading);
    EXPECT_TRUE(next->runningWhenLoaded);
    steps(kOpenFrames);
    EXPECT_FALSE(manager()->isSwitching());
}

// A failed load has to leave the pending set like a successful one. Otherwise the set would never
// empty and the doors would stay shut.
TEST_F(SceneManagerTest, AMissingTextureStillCompletesAndTheSwitchGoesOn) {
    writeSheet("present");
    RecordingScene* next = RecordingScene::create({"missing", "present"});
    ASSERT_TRUE(manager()->loadAndReplaceNextScene(next));
    steps(kLoading);
    ASSERT_TRUE(stepUntil([&] { return next->loadFrame >= 0; }));
    EXPECT_NE(director()->getTextureCache()->getTextureForKey("present.png"), nullptr);
    EXPECT_TRUE(logContains("missing.png"));
    ASSERT_TRUE(stepUntil([&] { return !manager()->isSwitching(); }));
}

// Refusal must hold from the frame of the request to the last frame of the opening, and a refused
// scene is neither started nor queued for later.
TEST_F(SceneManagerTest, ASecondRequestDuringASwitchIsRefusedAndNotKept) {
    auto secondDestroyed = std::make_shared<bool>(false);
    RecordingScene* first = RecordingScene::create();
    RecordingScene* second = RecordingScene::create();
    second->destroyed = secondDestroyed;

    EXPECT_TRUE(manager()->loadAndReplaceNextScene(first));
    EXPECT_FALSE(manager()->loadAndReplaceNextScene(second)); // the same frame
    EXPECT_EQ(second->startCount, 0);
    step();
    EXPECT_TRUE(*secondDestroyed) << "the refused scene is not held by anyone";

    // Refused in every phase of the switch, accepted again once the doors are open.
    for (int frame = 1; frame < kLoading + kOpenFrames; ++frame) {
        // One step has already passed, so the loop makes the remaining 69 of the 70 frames (52 +
        // 18). Each request comes before its step, so the last one is refused just before the
        // doors finish.
        RecordingScene* late = RecordingScene::create();
        ASSERT_FALSE(manager()->loadAndReplaceNextScene(late)) << "frame " << frame;
        step();
    }
    EXPECT_EQ(director()->getRunningScene(), first);
    EXPECT_FALSE(manager()->isSwitching());
    EXPECT_TRUE(manager()->loadAndReplaceNextScene(RecordingScene::create()));
}

TEST_F(SceneManagerTest, RequestsWithoutASceneToShowOrToLeaveAreRefused) {
    EXPECT_FALSE(manager()->loadAndReplaceNextScene(nullptr));
    EXPECT_FALSE(manager()->isSwitching());

    // The null request above failed while a scene was running. This takes the running scene away,
    // so a valid request now fails for the other reason.
    director()->reset(); // nothing runs now
    EXPECT_FALSE(manager()->loadAndReplaceNextScene(RecordingScene::create()));
    EXPECT_FALSE(manager()->isSwitching());
    EXPECT_TRUE(logContains("no running scene"));
}

TEST_F(SceneManagerTest, TheDoorsSwallowEveryTouchUntilTheyHaveOpened) {
    int taps = 0;
    RecordingScene* next = RecordingScene::create();
    next->onLoad = [&] {
        auto* item = engine::MenuItemSprite::create(engine::Sprite::create(), nullptr, nullptr,
                                                    [&](engine::Ref*) { ++taps; });
        // The button is as large as the window and centred in it, so any tap reaches it unless
        // something above swallows the touch.
        item->setContentSize(engine::Size(1024, 768));
        item->setPosition(512, 384);
        next->addChild(engine::Menu::create(item));
    };
    ASSERT_TRUE(manager()->loadAndReplaceNextScene(next));
    steps(kLoading);
    // The content is built in the same frame in which the doors begin to open, so the button
    // exists from here on, underneath them.
    ASSERT_GE(next->loadFrame, 0);

    auto tap = [&] {
        view()->injectTouchBegan(0, engine::Vec2(500, 400));
        view()->injectTouchEnded(0, engine::Vec2(500, 400));
    };
    tap(); // the button exists, but the doors lie over it
    // 17 frames into the opening the doors are almost gone but must still swallow the tap. The
    // next step removes them, and the same tap then counts once.
    steps(kOpenFrames - 1);
    tap();
    EXPECT_EQ(taps, 0);
    step();
    tap();
    EXPECT_EQ(taps, 1);
}

TEST_F(SceneManagerTest, AReplacementBehindTheManagersBackAbandonsTheSwitch) {
    auto nextDestroyed = std::make_shared<bool>(false);
    RecordingScene* next = RecordingScene::create();
    next->destroyed = nextDestroyed;
    ASSERT_TRUE(manager()->loadAndReplaceNextScene(next));
    // Five frames are well inside the 21 of the closing, so the doors still hang on the old scene
    // and go down with it.
    steps(5);

    // The old scene and its doors go; the manager lets go of the next scene and of the switch.
    director()->replaceScene(engine::Scene::create());
    step();
    EXPECT_TRUE(*oldDestroyed);
    EXPECT_FALSE(manager()->isSwitching());
    EXPECT_EQ(manager()->getDoorLayer(), nullptr);
    // The manager has already let go, but the next scene is only expected to be destroyed by the
    // end of one more step.
    step();
    EXPECT_TRUE(*nextDestroyed);

    RecordingScene* again = RecordingScene::create();
    ASSERT_TRUE(manager()->loadAndReplaceNextScene(again));
    // The new switch takes its usual 70 frames. Anything still scheduled from the abandoned one
    // would disturb this timing.
    steps(kLoading + kOpenFrames);
    EXPECT_EQ(director()->getRunningScene(), again);
    EXPECT_FALSE(manager()->isSwitching());
}

TEST_F(SceneManagerTest, AFreshDirectorForgetsASwitchHalfWayThrough) {
    ASSERT_TRUE(manager()->loadAndReplaceNextScene(RecordingScene::create({"never"})));
    // Frame 38 lies after the replacement at 37 and before the purge at 51, so the manager is
    // reset while it waits with the next scene already running.
    steps(kReplaced + 2);
    director()->reset();
    EXPECT_FALSE(manager()->isSwitching());
    EXPECT_EQ(manager()->getNextScene(), nullptr);
}

// --- The door layer -----------------------------------------------------------------------------

class DoorLayerTest : public SceneTest {};

TEST_F(DoorLayerTest, BothDoorsTakeTheScaleOfDoorOneAndCoverTheWindow) {
    // The expected scale is the larger of width / 512 and height / 384, so both axes are covered.
    // For 2048 x 768 these are 4 and 2, giving 4; for 1024 x 1536 they are 2 and 4, giving 4
    // again.
    struct Case {
        int windowWidth, windowHeight;
        float expectedScale;
    };
    // Door 1 of the test art is 512 x 384 (untrimmed), door 2 is 100 x 50.
    const Case cases[] = {{1024, 768, 2.0f}, {2048, 768, 4.0f}, {1024, 1536, 4.0f}, {512, 384, 1.0f}};
    // Door 1 occupies only 128 x 128 in the sheet but declares a source size of 512 x 384. A scale
    // taken from the trimmed frame would be 8 for the first case instead of 2.
    writePng("loading.png", 256, 128);
    writeText(
        "loading.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>loadingDoor1.png</key><dict><key>frame</key><string>{{0,0},{128,128}}</string>"
        "<key>offset</key><string>{-64,0}</string><key>sourceSize</key><string>{512,384}</string></dict>"
        "<key>loadingDoor2.png</key><dict><key>frame</key><string>{{128,0},{100,50}}</string>"
        "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{100,50}</string></dict>"
        "</dict><key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict></plist>\n");
    for (const Case& c : cases) {
        // The window size has to be set before the layer is created, because each case expects a
        // new layer to be scaled already.
        view()->setFrameSize(static_cast<float>(c.windowWidth), static_cast<float>(c.windowHeight));
        // The layer is never added to a scene, so this reference is what keeps it alive during the
        // checks.
        engine::RefPtr<DoorLayer> doors(DoorLayer::create());
        ASSERT_TRUE(doors);
        EXPECT_FLOAT_EQ(doors->getChildByTag(DoorLayer::kDoor1Tag)->getScaleX(), c.expectedScale)
            << c.windowWidth;
        EXPECT_FLOAT_EQ(doors->getChildByTag(DoorLayer::kDoor2Tag)->getScaleX(), c.expectedScale)
            << c.windowWidth;
        EXPECT_FLOAT_EQ(doors->getChildByTag(DoorLayer::kDoor2Tag)->getScaleY(), c.expectedScale)
            << c.windowWidth;
    }
}

TEST_F(DoorLayerTest, TheRepositorysDoorsHideTheirPicturesWhenOpenAndCoverTheWindowWhenClosed) {
    engine::Scene* scene = engine::Scene::create();
    director()->runWithScene(scene);
    DoorLayer* doors = DoorLayer::create();
    ASSERT_NE(doors, nullptr);
    scene->addChild(doors);
    // Measures the visible picture in world coordinates, not the node's untrimmed size, which also
    // includes transparent margin. Two opposite corners are enough as long as the doors are not
    // rotated, and the cast requires both doors to be sprites.
    auto pictureBounds = [](engine::Node* door) {
        engine::Sprite::LocalQuad quad;
        EXPECT_TRUE(static_cast<engine::Sprite*>(door)->computeLocalQuad(quad));
        const engine::Vec2 a = door->convertToWorldSpace(quad.bounds.origin);
        const engine::Vec2 b = door->convertToWorldSpace(
            quad.bounds.origin + engine::Vec2(quad.bounds.size.width, quad.bounds.size.height));
        return engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    };
    engine::Node* door1 = doors->getChildByTag(DoorLayer::kDoor1Tag);
    engine::Node* door2 = doors->getChildByTag(DoorLayer::kDoor2Tag);

    doors->closeDoors(); // starts open: each door centred on its edge
    // In the open position the picture of door 1 ends at the left edge and that of door 2 begins
    // at the right edge, within half a pixel, so neither can be seen.
    EXPECT_LE(pictureBounds(door1).getMaxX(), 0.5f);
    EXPECT_GE(pictureBounds(door2).getMinX(), 1023.5f);
    steps(kClosed);
    // Both doors are now centred on 512, yet their pictures do not overlap: one fills 0 to 512,
    // the other 512 to 1024.
    const engine::Rect closed1 = pictureBounds(door1), closed2 = pictureBounds(door2);
    EXPECT_NEAR(closed1.getMinX(), 0.0f, 0.5f);
    EXPECT_NEAR(closed1.getMaxX(), 512.0f, 0.5f);
    EXPECT_NEAR(closed2.getMinX(), 512.0f, 0.5f);
    EXPECT_NEAR(closed2.getMaxX(), 1024.0f, 0.5f);
    EXPECT_NEAR(closed1.size.height, 768.0f, 0.5f);
    EXPECT_NE(doors->getChildByTag(DoorLayer::kLoadingLayerTag), nullptr);
}

TEST_F(DoorLayerTest, MissingDoorArtStillLetsTheSwitchRunItsCourse) {
    // Replaces the door sheet with text that cannot be parsed, so neither door frame can be found.
    writeText("loading.plist", "not a property list");
    director()->runWithScene(engine::Scene::create());
    RecordingScene* next = RecordingScene::create();
    ASSERT_TRUE(SceneManager::getInstance()->loadAndReplaceNextScene(next));
    steps(kLoading + kOpenFrames);
    // The content arrives on the same frame as with proper doors, so the timing of the switch does
    // not depend on the door art.
    EXPECT_EQ(next->loadFrame, kLoading);
    EXPECT_FALSE(SceneManager::getInstance()->isSwitching());
    EXPECT_TRUE(logContains("loadingDoor1.png"));
}

TEST_F(DoorLayerTest, TheDoorsUnregisterTheirSheetAndTextureWhenTheyGo) {
    engine::Scene* scene = engine::Scene::create();
    director()->runWithScene(scene);
    DoorLayer* doors = DoorLayer::create();
    ASSERT_NE(doors, nullptr);
    scene->addChild(doors);
    // Without this drawn frame the texture might never have been loaded, and its absence at the
    // end would prove nothing.
    step(); // drawn once: the door texture is loaded
    ASSERT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("loadingDoor1.png"), nullptr);
    ASSERT_NE(director()->getTextureCache()->getTextureForKey("loading.jpg"), nullptr);
    doors->removeFromParent();
    // The layer may outlive its removal until the frame ends, so the cleanup is checked one step
    // later.
    step();
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("loadingDoor1.png"), nullptr);
    EXPECT_EQ(director()->getTextureCache()->getTextureForKey("loading.jpg"), nullptr);
}

// --- The loading overlay -------------------------------------------------------------------------

TEST_F(DoorLayerTest, TheLoadingOverlayPutsTheSpinnerNearTheBottomRightAndFadesInOnce) {
    engine::Scene* scene = engine::Scene::create();
    director()->runWithScene(scene);
    LoadingLayer* overlay = LoadingLayer::create();
    ASSERT_NE(overlay, nullptr);
    scene->addChild(overlay);
    engine::Node* spinner = overlay->getChildByTag(LoadingLayer::kSpinnerTag);
    ASSERT_NE(spinner, nullptr);
    const engine::Size size = spinner->getContentSize();
    ASSERT_GT(size.width, 0.0f);
    // The spinner sits three quarters of its own size from the right and bottom edges: a width of
    // 64 puts it at x = 976.
    EXPECT_FLOAT_EQ(spinner->getPositionX(), 1024.0f - 0.75f * size.width);
    EXPECT_FLOAT_EQ(spinner->getPositionY(), 0.75f * size.height);

    // The spinner turns a full circle every 2 s.
    advance(1.0);
    EXPECT_NEAR(spinner->getRotation(), 180.0f, 0.01f);

    overlay->fadeIn(0.5f);
    // A second call must not add another veil, since two of them on top of each other would darken
    // the screen more than intended.
    overlay->fadeIn(0.5f);
    size_t veils = 0;
    for (engine::Node* child : overlay->getChildren())
        veils += child->getTag() == LoadingLayer::kVeilTag;
    EXPECT_EQ(veils, 1u);
    advance(0.5);
    // The time advanced equals the fade time, so the veil must have reached its full opacity.
    EXPECT_EQ(overlay->getChildByTag(LoadingLayer::kVeilTag)->getOpacity(), LoadingLayer::kVeilOpacity);
}

// Between the rounds the sheet's frames are purged, so the second switch succeeds only if it
// registers them again and does not take the sheet as already done.
TEST_F(SceneManagerTest, APreloadedSheetIsRegisteredAgainOnTheNextSwitchToIt) {
    writeSheet("sheetA");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Declared inside the loop so that a success in the first round cannot hide a failure in
        // the second.
        bool found = false;
        RecordingScene* next = RecordingScene::create({"sheetA"});
        next->onLoad = [&] {
            found =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("sheetAFrame.png") != nullptr;
        };
        ASSERT_TRUE(manager()->loadAndReplaceNextScene(next));
        ASSERT_TRUE(stepUntil([&] { return !manager()->isSwitching(); }));
        EXPECT_TRUE(found);
        // Leave it for a scene that names nothing, so its frames are purged.
        ASSERT_TRUE(manager()->loadAndReplaceNextScene(RecordingScene::create()));
        ASSERT_TRUE(stepUntil([&] { return !manager()->isSwitching(); }));
        EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("sheetAFrame.png"), nullptr);
    }
}

TEST_F(SceneManagerTest, ManyFirstUseSheetsAreReadAFewEachFrameAndTheDoorsOpenOnceTheyAreIn) {
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("lazy" + std::to_string(i));
        writeSheet(names.back());
    }
    size_t registeredAtLoad = 0;
    RecordingScene* next = RecordingScene::create({}, {}, names);
    next->onLoad = [&] {
        for (const std::string& name : names)
            registeredAtLoad +=
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name + "Frame.png") != nullptr;
    };
    ASSERT_TRUE(manager()->loadAndReplaceNextScene(next));
    steps(kLoading);
    // Frame 52 reads the first batch, and each following frame reads one more. The content has to
    // wait although there are no textures to load.
    EXPECT_EQ(manager()->getPendingSheetCount(), 40u - SceneManager::kSheetsPerFrame);
    EXPECT_EQ(next->loadFrame, -1);
    step();
    EXPECT_EQ(manager()->getPendingSheetCount(), 40u - 2 * SceneManager::kSheetsPerFrame);
    // Integer division rounded up, so a smaller last batch still counts. Three sheets a frame, for
    // instance, would need 14 batches for 40 sheets.
    const int batches =
        static_cast<int>((40u + SceneManager::kSheetsPerFrame - 1) / SceneManager::kSheetsPerFrame);
    // Two batches have already run, one on frame 52 and one in the single step after it.
    steps(batches - 2);
    // The last batch ran the poll itself: no wait for the next quarter second.
    EXPECT_EQ(next->loadFrame, kLoading + batches - 1);
    EXPECT_EQ(registeredAtLoad, names.size());
}

TEST_F(SceneManagerTest, TheScenesWaitingWorkRunsASliceAFrameAndTheContentWaitsForIt) {
    struct Case {
        const char* name;
        int slices;
        std::vector<std::string> preload; // textures that keep the doors shut a while
        // In the second case slices run on frames 52 to 81, so the content comes 29 frames after
        // the first. In the third the poll at frame 66 comes 14 frames after it, which requires
        // both textures to be in by then.
        int64_t loadAfterFirstSlice;      // frames from the first slice to the content
    };
    writeSheet("slowA");
    writeSheet("slowB");
    const Case cases[] = {
        // One slice, nothing to load: the first poll builds the content.
        {"one slice", 1, {}, 0},
        // More slices than the textures take: the last slice runs the poll itself.
        {"outlasting", 30, {"slowA", "slowB"}, 29},
        // Fewer: the content comes at the first poll after the textures (the polls keep the
        // beat of the purge's frame, the one before the first slice).
        {"quick", 3, {"slowA", "slowB"}, kPoll - 1},
    };
    for (const Case& c : cases) {
        RecordingScene* next = RecordingScene::create(c.preload);
        next->waitingSlices = c.slices;
        // The cases follow one another on the same clock, so each needs its own starting frame to
        // compare against.
        const auto requested = static_cast<int64_t>(director()->getTotalFrames());
        ASSERT_TRUE(manager()->loadAndReplaceNextScene(next)) << c.name;
        ASSERT_TRUE(stepUntil([&] { return !manager()->isSwitching(); })) << c.name;
        ASSERT_EQ(next->waitingFrames.size(), static_cast<size_t>(c.slices)) << c.name;
        const int64_t first = next->waitingFrames[0];
        EXPECT_EQ(first, requested + kLoading) << c.name << ": the loading's start";
        // Slices must come on consecutive frames, with no gap and never two in one frame.
        for (int i = 0; i < c.slices; ++i)
            EXPECT_EQ(next->waitingFrames[i], first + i) << c.name << " slice " << i;
        EXPECT_EQ(next->loadFrame, first + c.loadAfterFirstSlice) << c.name;
    }
    EXPECT_EQ(countLogLines("SceneManager"), 0);
}

TEST_F(SceneManagerTest, ThePreloadedSheetsAreReadOneAFrameWhileWaitingAndRegisteredWithTheContent) {
    writeSheet("earlyA");
    writeSheet("earlyB");
    bool registeredAtLoad = false;
    RecordingScene* next = RecordingScene::create({"earlyA", "earlyB"});
    next->onLoad = [&] {
        auto* frames = engine::SpriteFrameCache::getInstance();
        registeredAtLoad = frames->getSpriteFrameByName("earlyAFrame.png") &&
                           frames->getSpriteFrameByName("earlyBFrame.png");
    };
    ASSERT_TRUE(manager()->loadAndReplaceNextScene(next));
    steps(kLoading + 2); // the loading's first two frames read one file each
    // Both files have been read by now, but registering them early would make their frames visible
    // before the content is built.
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("earlyAFrame.png"), nullptr)
        << "registered before the content";
    // What was read is what registers: the files may go now.
    std::remove(path("earlyA.plist").c_str());
    // With the files deleted, a second read at registration would fail and leave a log line, so
    // success proves that the data read earlier was used.
    std::remove(path("earlyB.plist").c_str());
    ASSERT_TRUE(stepUntil([&] { return !manager()->isSwitching(); }));
    EXPECT_TRUE(registeredAtLoad);
    EXPECT_EQ(countLogLines("can not find"), 0);
}

TEST_F(SceneManagerTest, APreloadedSheetWinsAFrameNameItSharesWithAFirstUseSheet) {
    // Writes a sheet whose only frame is always called "common.png" and is as large as the given
    // side, so the size of the frame found tells which sheet supplied it.
    auto sheet = [&](const std::string& name, int side) {
        writePng(name + ".png", side, side);
        const std::string size = "{" + std::to_string(side) + "," + std::to_string(side) + "}";
        writeText(
            name + ".plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
            "<key>common.png</key><dict><key>frame</key><string>{{0,0}," +
                size + "}</string><key>offset</key><string>{0,0}</string><key>sourceSize</key><string>" +
                size +
                "</string></dict></dict><key>metadata</key><dict><key>format</key><integer>1</integer>"
                "</dict></dict></plist>\n");
    };
    sheet("preloaded", 16);
    sheet("firstUse", 8);
    // Keeps its default when no frame is found, so a missing frame fails the final comparison as
    // well.
    engine::Size seen;
    RecordingScene* next = RecordingScene::create({"preloaded"}, {}, {"firstUse"});
    next->onLoad = [&] {
        if (auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("common.png"))
            seen = frame->getOriginalSize();
    };
    ASSERT_TRUE(manager()->loadAndReplaceNextScene(next));
    ASSERT_TRUE(stepUntil([&] { return next->loadFrame >= 0; }));
    // 16 x 16 comes from the preloaded sheet. A result of 8 x 8 would mean that the first-use
    // sheet had taken over the shared name.
    EXPECT_EQ(seen, engine::Size(16, 16));
}

} // namespace
