// The play scene: its modes and children, the blur and the drawing, the back key, pause and
// resume, the run's start with its music fade, the armories, the screenshot and the tutorial's end.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "career/Mission.h"
#include "core/profile/DeviceSettings.h"
#include "core/profile/GameManager.h"
#include "core/scenes/SceneManager.h"
#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Image.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "hud/ArmoryLayer.h"
#include "hud/GUILayer.h"
#include "hud/GameOverLayer.h"
#include "hud/NotificationLayer.h"
#include "hud/PauseLayer.h"
#include "hud/ShareImageLayer.h"
#include "hud/TutorialLayer.h"
#include "menus/LoadingLayer.h"
#include "menus/MenuLayer.h"
#include "online/GCManagerAndroid.h"
#include "play/GameLayer.h"
#include "play/GameSceneFixture.h"
#include "poker/PokerLayer.h"

namespace {

// Counts the frames it is drawn in.
class DrawCounter : public engine::Node {
public:
    static DrawCounter* create() { return engine::createRef(new (std::nothrow) DrawCounter()); }
    // Draws nothing itself, so adding the node to a scene changes only the count.
    void draw(engine::Renderer&, const engine::Mat4&, uint32_t) override { ++draws; }
    int draws = 0;
};

// Tag and z order are separate numbers: the notification layer is found under tag 9 but lies at z
// 6.
struct ChildRow {
    int tag;
    int z;
};

TEST_F(GameSceneTest, MenuModeBuildsTheRunUnderTheMenuAndPlaysTheMenuMusic) {
    GameScene* scene = runScene(false);
    for (ChildRow row :
         {ChildRow{GameScene::kGameLayerTag, 1}, ChildRow{GameScene::kGUILayerTag, 2},
          ChildRow{GameScene::kMenuLayerTag, 5}, ChildRow{GameScene::kNotificationLayerTag, 6}}) {
        engine::Node* child = scene->getChildByTag(row.tag);
        ASSERT_NE(child, nullptr) << "tag " << row.tag;
        EXPECT_EQ(child->getLocalZOrder(), row.z) << "tag " << row.tag;
    }
    // The literal tags pin the numbers themselves. The loop above uses the constants, so it would
    // still pass if a constant were given another value.
    EXPECT_NE(dynamic_cast<GameLayer*>(scene->getChildByTag(1)), nullptr);
    EXPECT_NE(dynamic_cast<GUILayer*>(scene->getChildByTag(2)), nullptr);
    EXPECT_NE(dynamic_cast<MenuLayer*>(scene->getChildByTag(4)), nullptr);
    EXPECT_NE(dynamic_cast<NotificationLayer*>(scene->getChildByTag(9)), nullptr);
    EXPECT_EQ(lastMusic(), "musicMenu.ogg");
    EXPECT_TRUE(scene->getGameState()->tutorial) << "a player who has not done the tutorial plays it first";
    ASSERT_NE(scene->sceneCapture.get(), nullptr);
    EXPECT_EQ(scene->sceneCapture->getPixelsWide(), 1024);
    ASSERT_NE(scene->blurPassH.get(), nullptr);
    // Half the width of the capture, 1024 / 2 = 512.
    EXPECT_EQ(scene->blurPassH->getPixelsWide(), 512);
    EXPECT_EQ(scene->blurPassV->getPixelsHigh(), 384);

    advance(2.0);
    EXPECT_FALSE(scene->getGameState()->runStarted) << "menu mode waits for the tap to play";
}

// Follows one clock through the start: nothing at 0.45 s, achievements deferred at 0.55 s, the run
// in play at 2.20 s. The last is due at 0.5 + 1.65 = 2.15 s, so each check keeps 0.05 s clear of
// its moment.
TEST_F(GameSceneTest, RunModeStartsHalfASecondAfterTheTransition) {
    GameScene* scene = runScene(true);
    EXPECT_EQ(scene->getChildByTag(GameScene::kMenuLayerTag), nullptr);
    EXPECT_NE(lastMusic(), "musicMenu.ogg");
    advance(0.45);
    EXPECT_FALSE(scene->getGameState()->runStarted);
    EXPECT_FALSE(scene->deferringAchievements);
    advance(0.1);
    EXPECT_TRUE(scene->deferringAchievements);
    EXPECT_TRUE(GCManagerAndroid::getInstance()->isDeferringAchievements());
    // The run is in play once player 1's crate has burst, 1.65 s after the start.
    EXPECT_FALSE(scene->getGameState()->runStarted);
    advance(1.65);
    EXPECT_TRUE(scene->getGameState()->runStarted);
}

TEST_F(GameSceneTest, ASwitchThroughTheSceneManagerBuildsTheSceneAndStartsTheRun) {
    GameScene* menu = runScene(false);
    ASSERT_NE(menu, nullptr);
    // Only created here, not loaded or run: building it and putting it in the director is the
    // scene manager's part in this test.
    GameScene* next = GameScene::create(true, 1, false, nullptr);
    ASSERT_TRUE(SceneManager::getInstance()->loadAndReplaceNextScene(next));
    advance(1.0);
    // Textures load on the loader thread in real time.
    for (int i = 0; i < 5000 && SceneManager::getInstance()->isSwitching(); ++i) {
        // Game time alone cannot finish the load. Each round gives the loader thread a millisecond
        // of real time, then steps a frame so the game thread can act on what has arrived; the
        // 5000 rounds keep a stuck load from hanging the test.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        step();
    }
    ASSERT_FALSE(SceneManager::getInstance()->isSwitching());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), next);
    ASSERT_NE(next->getGameLayer(), nullptr);
    EXPECT_FALSE(next->getGameState()->runStarted) << "the doors took 0.3 s of the 0.5 s";
    // About 0.2 s of the start delay is left after the doors, so 0.25 s passes it with 0.05 s to
    // spare.
    advance(0.25 + 1.65); // the start, then player 1's crate
    EXPECT_TRUE(next->getGameState()->runStarted);
    EXPECT_EQ(countLogLines("can not find"), 0) << "every listed file is there";
}

TEST_F(GameSceneTest, ASceneBackFromTheShopShowsOnlyTheGameOverScreen) {
    std::unique_ptr<GameState> finished = makeRun();
    // An ended run handed to the new scene is what makes it take the way back from the shop.
    finished->gameEnded = true;
    // The raw pointer is taken before the move empties the unique_ptr. It later shows that the
    // scene holds this very state and not a copy.
    GameState* state = finished.get();
    GameScene* scene = runScene(false, 1, std::move(finished));
    EXPECT_TRUE(scene->resumedFromShop);
    EXPECT_EQ(scene->getGameState(), state);
    EXPECT_EQ(scene->getGameLayer(), nullptr);
    EXPECT_EQ(scene->getGUILayer(), nullptr);
    EXPECT_EQ(scene->getChildByTag(GameScene::kMenuLayerTag), nullptr);
    EXPECT_EQ(scene->getChildByTag(GameScene::kNotificationLayerTag), nullptr);
    // Asserted before the child is fetched by index, and also rules out any layer not named above.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* gameOver = dynamic_cast<GameOverLayer*>(scene->getChildren().at(0));
    ASSERT_NE(gameOver, nullptr);
    EXPECT_EQ(gameOver->getLocalZOrder(), 5);
    EXPECT_EQ(gameOver->getGameState(), state);
}

TEST_F(GameSceneTest, BackFromTheShopTheSwitchDecodesTheScreenshotAheadOfTheGameOverScreen) {
    std::unique_ptr<GameState> finished = makeRun();
    finished->gameEnded = true;
    const std::string path = writablePath() + "screenshot.png";
    std::filesystem::copy_file(std::filesystem::path(SKERRIN_GENERATED_ASSETS_DIR) / "sprites/SD/form.png",
                               path, std::filesystem::copy_options::overwrite_existing);
    finished->screenshotPath = path;
    // runScene is not used because it would call loadScene at once; here the waiting work has to
    // run first, on its own.
    GameScene* scene = GameScene::create(false, 1, false, std::move(finished));
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    scene->loadWhileWaiting(); // the switch's first slice of waiting work
    // The prefetch finishes in real time, so this waits up to about ten seconds for it. Creating
    // the picture too early would measure the wait and not the prefetch.
    for (int i = 0; i < 10000 && cache->getFirstPrefetchesInProgress() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Both counters are summed, so neither a decode on the game thread nor a late one goes
    // unnoticed. An equal sum after createPicture means the picture was ready beforehand.
    const uint64_t decodes = cache->getDecodesOnGameThread() + cache->getLateDecodesAhead();
    EXPECT_NE(ShareImageLayer::createPicture(path), nullptr);
    EXPECT_EQ(cache->getDecodesOnGameThread() + cache->getLateDecodesAhead(), decodes);
}

TEST_F(GameSceneTest, BlurIsRenderedOncePerSwitchOnAndDrawsOnlyTheScreens) {
    GameScene* scene = runScene(true);
    DrawCounter* run = DrawCounter::create();
    DrawCounter* screen = DrawCounter::create();
    // The two counters sit on either side of the dividing line: z 3 still belongs to the run and
    // goes into the blurred picture, z 4 counts as a screen and is drawn over it.
    scene->addChild(run, 3);
    scene->addChild(screen, 4);
    step();
    EXPECT_EQ(run->draws, 1);
    EXPECT_EQ(screen->draws, 1);

    scene->enableBlur(true);
    // A second switch-on while the blur is on must not ask for another picture, so the render
    // count stays at 1.
    scene->enableBlur(true);
    EXPECT_EQ(scene->getBlurRenderCount(), 1);
    EXPECT_EQ(run->draws, 1) << "taken by the next frame's own drawing";
    step();
    EXPECT_EQ(run->draws, 2) << "the run is drawn into the picture";
    EXPECT_EQ(screen->draws, 2) << "the screens only over it";
    EXPECT_FALSE(scene->blurCapturing);
    EXPECT_EQ(scene->getScale(), 1.0f);
    step();
    step();
    // The run's count stays at 2 over these two frames while the screen's goes from 2 to 4, one
    // for each frame.
    EXPECT_EQ(run->draws, 2) << "while blurred the run is not drawn";
    EXPECT_EQ(screen->draws, 4);

    scene->enableBlur(false);
    step();
    EXPECT_EQ(run->draws, 3) << "the live run at once";
    scene->enableBlur(true);
    EXPECT_EQ(scene->getBlurRenderCount(), 2);
}

// The work is spread over frames so that no frame draws more than one target. The first frame
// takes the run into target one, the second blurs it into target two, the third blurs that back
// into target one, and the fourth draws no target at all.
TEST_F(GameSceneTest, TheBlurPassesAreDrawnOneAFrameAfterTheRunIsTakenAndEndInTheBackdrop) {
    GameScene* scene = runScene(true);
    step();
    scene->enableBlur(true);
    // Taking the run is not counted as a pass, so 2 left means three frames with a target to draw.
    EXPECT_EQ(scene->getBlurPassesLeft(), 2);
    const uint32_t first = scene->blurPassH->getTargetId(), second = scene->blurPassV->getTargetId();
    // A texture key identifies the picture that a recorded quad reads, while the target id
    // identifies what it is drawn into; the checks below need both.
    const std::string firstKey = scene->blurPassH->getSprite()->getTexture()->getKey();
    const std::string secondKey = scene->blurPassV->getSprite()->getTexture()->getKey();
    // Frame by frame: the target drawn, the picture it reads, and what the backdrop shows.
    struct Pass {
        uint32_t target;
        std::string reads;
    };
    // The run taken into the first target (reading the run's own pictures), then the passes.
    const std::vector<Pass> expected = {{first, ""}, {second, firstKey}, {first, secondKey}, {0, ""}};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        SCOPED_TRACE(frame);
        step();
        const engine::RecordedFrame& drawn = engine::Director::getInstance()->getRenderer()->getLastFrame();
        std::vector<uint32_t> targets;
        uint32_t into = 0;
        std::string reads;
        bool backdrop = false;
        // Goes through the recorded commands of the last frame only, starting at frameStart.
        for (size_t i = drawn.frameStart; i < drawn.entries.size(); ++i) {
            const engine::DrawEntry& e = drawn.entries[i];
            // Notes the target for the list and remembers it as the current one, so the quads that
            // follow can be matched to it.
            if (e.kind == engine::DrawKind::TargetBegin) targets.push_back(into = e.targetId);
            // If several quads go into the target, the last one decides. For a blur pass that must
            // be the other target's picture.
            if (e.kind == engine::DrawKind::Quad && e.target != 0 && e.target == into) reads = e.textureKey;
            // Target 0 is the screen itself. The backdrop reads target one in all four frames,
            // which is why the passes have to end there and not in target two.
            if (e.kind == engine::DrawKind::Quad && e.target == 0 && e.textureKey == firstKey)
                backdrop = true;
        }
        EXPECT_TRUE(backdrop) << "the backdrop shows the first target";
        if (expected[frame].target == 0) {
            EXPECT_TRUE(targets.empty()) << "no pass after the last";
            continue;
        }
        // Compares the whole list, so a second target in the same frame fails as well as a wrong
        // one.
        EXPECT_EQ(targets, std::vector<uint32_t>{expected[frame].target});
        if (!expected[frame].reads.empty()) {
            EXPECT_EQ(reads, expected[frame].reads);
        }
        EXPECT_EQ(drawn.frameStart, 0u) << "drawn inside the frame, none before it";
    }
    EXPECT_EQ(scene->getBlurPassesLeft(), 0);

    // Switched off before its passes are done: none is drawn, and on again it starts anew.
    scene->enableBlur(false);
    scene->enableBlur(true);
    // No frame is drawn between on and off, so both passes are still pending here and have to be
    // dropped.
    scene->enableBlur(false);
    EXPECT_EQ(scene->getBlurPassesLeft(), 0);
    step();
    scene->enableBlur(true);
    // A new switch-on begins again with the full two passes, whatever the earlier one had left.
    EXPECT_EQ(scene->getBlurPassesLeft(), 2);
}

TEST_F(GameSceneTest, TheBackKeyGoesToTheTopScreenAndOtherKeysDoNothing) {
    GameScene* scene = runStartedRun();
    scene->pauseGame(true, 1);
    ASSERT_TRUE(scene->isGamePaused());
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKeyReleased(static_cast<engine::KeyCode>(13));
    // The pause has to outlast this key, so that the resume below can only come from Back.
    EXPECT_TRUE(scene->isGamePaused());
    dispatcher->dispatchKeyReleased(engine::KeyCode::Back);
    EXPECT_FALSE(scene->isGamePaused()) << "the pause screen's back key resumes";
    EXPECT_FALSE(scene->blurEnabled);
}

TEST_F(GameSceneTest, PauseStopsTheRunBlursItAndLowersTheMusic) {
    GameScene* scene = runStartedRun();
    // A known full volume makes both results plain: paused it is halved to 0.5, and resumed it is
    // back at 1.0.
    SoundManager::setBackgroundMusicVolume(1.0f);
    GameLayer* layer = scene->getGameLayer();
    scene->pauseGame(true, 2);
    EXPECT_TRUE(scene->isGamePaused());
    EXPECT_EQ(scene->getChildByTag(GameScene::kPauseLayerTag)->getLocalZOrder(), 4);
    EXPECT_NE(dynamic_cast<PauseLayer*>(scene->getChildByTag(GameScene::kPauseLayerTag)), nullptr);
    EXPECT_TRUE(scene->blurEnabled);
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 0.5f);
    EXPECT_TRUE(layer->isPaused());
    EXPECT_FALSE(scene->getChildByTag(GameScene::kNotificationLayerTag)->isPaused())
        << "screens above z 3 run on";

    const size_t children = scene->getChildrenCount();
    // The same child count shows that no second pause screen was laid over the first, which a
    // single resume would leave behind.
    scene->pauseGame(true, 1);
    EXPECT_EQ(scene->getChildrenCount(), children) << "paused already";

    scene->resumeGame();
    EXPECT_FALSE(scene->isGamePaused());
    EXPECT_FALSE(scene->blurEnabled);
    EXPECT_FALSE(layer->isPaused());
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 1.0f);
}

TEST_F(GameSceneTest, WithMusicOffPauseAndResumeLeaveTheVolumeAtZero) {
    GameScene* scene = runStartedRun();
    // Half of zero is zero, and resuming has to bring back the volume from before the pause. A
    // fixed value put back here would switch the music on for a player who has it off.
    SoundManager::setBackgroundMusicVolume(0.0f);
    scene->pauseGame(false, 1);
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 0.0f);
    scene->resumeGame();
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 0.0f);
}

TEST_F(GameSceneTest, PauseSwitchesBulletTimeOffFirst) {
    GameScene* scene = runStartedRun();
    GameLayer* layer = scene->getGameLayer();
    layer->enableBulletTime(true);
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    // The time scale belongs to the director's scheduler and not to the run, so if left at 0.25 it
    // would slow whatever that scheduler drives to a quarter of its speed.
    ASSERT_FLOAT_EQ(scheduler->getTimeScale(), 0.25f);
    scene->pauseGame(true, 1);
    EXPECT_FALSE(layer->isBulletTimeEnabled());
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 1.0f)
        << "the pause screen and a restart's doors run at full speed";
    EXPECT_FLOAT_EQ(SoundManager::getGlobalPitch(), 1.0f);
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 0.5f);
}

TEST_F(GameSceneTest, PauseIsRefusedDuringPokerAndAfterGameOver) {
    GameScene* poker = runStartedRun();
    poker->getGameState()->pokerChipsToPlay = 2;
    // Asserted because the refusal below means nothing unless the card layer is really up.
    ASSERT_TRUE(poker->showCardLayer());
    poker->pauseGame(true, 1);
    EXPECT_FALSE(poker->isGamePaused());
    EXPECT_FALSE(poker->getGameLayer()->isPaused());

    // Running a second scene replaces the first in the director, so the poker scene is not used
    // beyond this point.
    GameScene* over = runStartedRun();
    over->getGameState()->gameEnded = true;
    over->pauseGame(true, 1);
    EXPECT_FALSE(over->isGamePaused());
    EXPECT_FALSE(over->blurEnabled);
}

TEST_F(GameSceneTest, PauseWithoutTheScreenBlursAndResumeWithoutPauseClearsOnlyTheBlur) {
    GameScene* scene = runStartedRun();
    scene->pauseGame(false, 1);
    // Being paused goes with the pause screen. Without it the run is blurred, yet isGamePaused
    // stays false, and resumeGame must still clear the blur.
    EXPECT_FALSE(scene->isGamePaused());
    EXPECT_TRUE(scene->blurEnabled);
    scene->resumeGame();
    EXPECT_FALSE(scene->blurEnabled);

    // Here the blur is on without any pauseGame call, so resumeGame finds no pause screen to take
    // away.
    scene->enableBlur(true);
    const size_t children = scene->getChildrenCount();
    scene->resumeGame();
    EXPECT_FALSE(scene->blurEnabled);
    EXPECT_EQ(scene->getChildrenCount(), children) << "nothing removed";
}

TEST_F(GameSceneTest, TheMenuMusicFadesOutInOneSecondAndTheVolumeComesBack) {
    GameScene* scene = runScene(false);
    SoundManager::setBackgroundMusicVolume(0.8f);
    ASSERT_NE(SoundManager::getBackgroundMusicId(), SoundManager::kInvalidId);
    scene->startGame();
    advance(0.5);
    // Halfway through, the volume is three quarters of the starting 0.8. A straight fade to
    // silence would already be at 0.4.
    EXPECT_NEAR(SoundManager::getBackgroundMusicVolume(), 0.6f, 1e-4f);
    EXPECT_NE(SoundManager::getBackgroundMusicId(), SoundManager::kInvalidId);
    advance(0.45);
    EXPECT_NE(SoundManager::getBackgroundMusicId(), SoundManager::kInvalidId) << "not before 1 s";
    advance(0.1);
    // At 1.05 s the music is gone and the volume is back at 0.8, so the next music does not start
    // silent.
    EXPECT_EQ(SoundManager::getBackgroundMusicId(), SoundManager::kInvalidId);
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 0.8f);
}

TEST_F(GameSceneTest, TheTutorialRunStartsItsDriverAfterTwoSecondsOthersSlideTheHudIn) {
    GameScene* tutorial = runScene(false);
    // The fresh profile has not done the tutorial, and the first half of the test depends on that.
    ASSERT_TRUE(tutorial->getGameState()->tutorial);
    tutorial->startGame();
    advance(1.9);
    EXPECT_EQ(tutorial->getChildByTag(GameScene::kTutorialLayerTag), nullptr);
    // This brings the clock to 2.1 s, just past the two seconds at which the driver appears.
    advance(0.2);
    auto* driver = dynamic_cast<TutorialLayer*>(tutorial->getChildByTag(GameScene::kTutorialLayerTag));
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->getLocalZOrder(), 2);
    EXPECT_EQ(driver->getStep(), 1);
    EXPECT_EQ(tutorial->getGUILayer()->getActionByTag(GUILayer::kEntryActionTag), nullptr)
        << "no HUD entry yet";

    // Set before the next scene is created, so that its run state is made for a player who has
    // finished the tutorial.
    GameManager::getInstance()->setTutorialDone(true);
    GameScene* normal = runScene(false);
    normal->startGame();
    step();
    EXPECT_NE(normal->getGUILayer()->getActionByTag(GUILayer::kEntryActionTag), nullptr);
    // Well past the two seconds, so a driver that was merely late would show up here.
    advance(2.5);
    EXPECT_EQ(normal->getChildByTag(GameScene::kTutorialLayerTag), nullptr);
}

// The end comes in steps: the HUD at once, the tutorial marked as done between 0.45 and 0.55 s,
// and the reward by 1.05 s.
TEST_F(GameSceneTest, TheTutorialsEndRewardsOnceAfterOneSecond) {
    GameScene* scene = runScene(false);
    GameManager* profile = GameManager::getInstance();
    const int coins = profile->_money, gems = profile->_specialCoins;
    scene->didFinishTutorial();
    EXPECT_FALSE(scene->getGameState()->tutorial) << "the run goes on as a normal one";
    EXPECT_NE(scene->getGUILayer()->getActionByTag(GUILayer::kEntryActionTag), nullptr)
        << "the HUD slides in at once";
    advance(0.45);
    EXPECT_FALSE(profile->isTutorialDone());
    advance(0.1);
    EXPECT_TRUE(profile->isTutorialDone());
    // The done mark and the reward are separate steps; at 0.55 s the first has happened and the
    // second has not.
    EXPECT_EQ(profile->_money, coins);
    advance(0.5);
    EXPECT_EQ(profile->_money, coins + 300);
    EXPECT_EQ(profile->_specialCoins, gems + 3);
    // Two more seconds give a repeated reward time to show; the coins must stay at 300 above the
    // start.
    advance(2.0);
    EXPECT_EQ(profile->_money, coins + 300);
    // Destroying the singleton makes the next getInstance build a new one, so its coins can only
    // come from what was saved. The profile pointer must not be used after this.
    GameManager::destroyInstance();
    EXPECT_EQ(GameManager::getInstance()->_money, coins + 300) << "saved";
}

TEST_F(GameSceneTest, ArmoriesSlideInUnderTheirTagsAndOutOnce) {
    GameScene* scene = runStartedRun(2);
    scene->showArmory(5.0f, 1);
    // Player 3 does not exist in this run of two; the number is used to show that anything but 1
    // is taken as player 2.
    scene->showArmory(5.0f, 3);
    auto* first = dynamic_cast<ArmoryLayer*>(scene->getChildByTag(GameScene::kArmoryPlayer1Tag));
    auto* second = dynamic_cast<ArmoryLayer*>(scene->getChildByTag(GameScene::kArmoryPlayer2Tag));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr) << "any player other than 1 is player 2";
    EXPECT_EQ(second->getPlayer(), 2);
    EXPECT_EQ(first->getLocalZOrder(), 2);
    // The armory starts a full 1024 to the right and slides to 0. Its menu stays off until it has
    // arrived, so a moving button cannot be pressed.
    EXPECT_FLOAT_EQ(first->getPositionX(), 1024.0f);
    EXPECT_FALSE(first->isMenuEnabled());
    const size_t children = scene->getChildrenCount();
    // Asking again for an armory that is already there adds no second one under the same tag.
    scene->showArmory(5.0f, 1);
    EXPECT_EQ(scene->getChildrenCount(), children);

    advance(0.75);
    EXPECT_FLOAT_EQ(first->getPositionX(), 0.0f);
    EXPECT_TRUE(first->isMenuEnabled());
    EXPECT_EQ(first->getChildByTag(ArmoryLayer::kDarkBackgroundTag), nullptr) << "two players: never dark";

    scene->hideArmory(1);
    // The action's address is kept to compare after the second hideArmory. The same object still
    // running means that the slide out was not started over.
    engine::Action* leaving = first->getActionByTag(GameScene::kArmoryLeavingActionTag);
    ASSERT_NE(leaving, nullptr);
    scene->hideArmory(1);
    EXPECT_EQ(first->getActionByTag(GameScene::kArmoryLeavingActionTag), leaving) << "leaving already";
    EXPECT_FALSE(first->isMenuEnabled());
    advance(0.9);
    // The scene has let go of the armory by now, so the first pointer is not used again.
    EXPECT_EQ(scene->getChildByTag(GameScene::kArmoryPlayer1Tag), nullptr);
    scene->hideArmory(1); // absent: nothing
}

TEST_F(GameSceneTest, TheSecondChanceOfferDarkensTheRunAndRunningOutRefusesIt) {
    GameScene* scene = runStartedRun();
    GameState* state = scene->getGameState();
    // The player has to be dead and out of lives before the armory is shown; that makes it a
    // second chance offer and not an ordinary visit.
    state->lives[0] = 0;
    state->setPlayerDead(true, 1);
    scene->showArmory(8.0f, 1);
    auto* armory = dynamic_cast<ArmoryLayer*>(scene->getChildByTag(GameScene::kArmoryPlayer1Tag));
    ASSERT_NE(armory, nullptr);
    advance(0.75);
    EXPECT_NE(armory->getChildByTag(ArmoryLayer::kDarkBackgroundTag), nullptr);
    EXPECT_FALSE(state->isSecondChanceRefused(1));
    // Together with the 0.75 s above this makes 8.25 s, past the offer's 8 seconds, so the refusal
    // comes from the time running out and not from a tap.
    advance(7.5);
    EXPECT_TRUE(state->isSecondChanceRefused(1));
    // Leaves time for the slide out, after which the scene drops the armory without a call to
    // hideArmory.
    advance(1.0);
    EXPECT_EQ(scene->getChildByTag(GameScene::kArmoryPlayer1Tag), nullptr);
}

TEST_F(GameSceneTest, TheScreenshotLandsUnderTheWritablePath) {
    GameScene* scene = runStartedRun();
    int calls = 0;
    bool result = false;
    // The callback comes with a later frame and not inside this call, so the locals it captures by
    // reference must outlive the step below.
    scene->takeScreenshot([&](bool ok) {
        ++calls;
        result = ok;
    });
    step();
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(result);
    EXPECT_EQ(scene->getGameState()->screenshotPath, writablePath() + "screenshot.png");
    EXPECT_TRUE(std::filesystem::exists(writablePath() + "screenshot.png"));

    // A marker value: a failed capture has to report false and leave the earlier path as it was.
    scene->getGameState()->screenshotPath = "kept";
    engine::ScreenCapture::getInstance()->setFailCaptures(true);
    scene->takeScreenshot([&](bool ok) {
        ++calls;
        result = ok;
    });
    step();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(result);
    EXPECT_EQ(scene->getGameState()->screenshotPath, "kept");
}

TEST_F(GameSceneTest, TheEndOfRunPicturesAreDecodedAheadAndEachScreenshotIsReadAnew) {
    GameScene* scene = runStartedRun();
    scene->getGameState()->pokerChipsToPlay = 2;
    // Clears the table's textures first. Otherwise they could still be loaded from before, and the
    // decode count below would prove nothing.
    PokerLayer::removeTextures();
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    auto pictureMatchesFile = [](engine::Sprite* picture, const std::string& path) {
        // The file is decoded directly, past the texture cache, so the comparison is with what is
        // on disk now. Sizes are compared first, which keeps std::equal from reading beyond the
        // texture's pixels.
        const engine::DecodedPixels file = engine::Image::decodeFile(path);
        const engine::Texture* texture = picture->getTexture();
        return texture->getPixelsWide() == file.width && texture->getPixelsHigh() == file.height &&
               std::equal(file.rgba.begin(), file.rgba.end(), texture->getPixels());
    };

    // The callback is optional; the path is still stored in the run state.
    scene->takeScreenshot(nullptr);
    step();
    const std::string path = scene->getGameState()->screenshotPath;
    ASSERT_FALSE(path.empty());
    // The baseline is taken after the capture, so any decode on the game thread for the thumbnail
    // or the poker table raises the count.
    const uint64_t decodes = cache->getDecodesOnGameThread();
    // The RefPtr keeps the first picture and its texture alive, so they can still be compared
    // after the second capture.
    engine::RefPtr<engine::Sprite> first(ShareImageLayer::createPicture(path));
    PokerLayer::preloadTextures();
    EXPECT_EQ(cache->getDecodesOnGameThread(), decodes) << "the thumbnail and the table were asked ahead";
    ASSERT_NE(first.get(), nullptr);
    EXPECT_TRUE(pictureMatchesFile(first.get(), path));

    // The next capture rewrites the file: its thumbnail is the new picture, not the cached one.
    scene->addChild(engine::LayerColor::create(engine::Color4B(255, 0, 0, 255)), 1000);
    // The red layer above covers the scene, so the new capture differs from the old one and a
    // stale thumbnail cannot pass for it.
    scene->takeScreenshot(nullptr);
    step();
    engine::Sprite* second = ShareImageLayer::createPicture(path);
    ASSERT_NE(second, nullptr);
    // Same path but a different texture: the second picture was not served from the first one's
    // cache entry. The first keeps its old pixels and so no longer matches the file.
    EXPECT_NE(second->getTexture(), first->getTexture());
    EXPECT_TRUE(pictureMatchesFile(second, path));
    EXPECT_FALSE(pictureMatchesFile(first.get(), path));
}

TEST_F(GameSceneTest, TheLoadingOverlayIsLaidOnce) {
    GameScene* scene = runStartedRun();
    scene->removeLoadingLayer(); // none: nothing
    scene->showLoadingLayer();
    scene->showLoadingLayer();
    EXPECT_EQ(countOfType<LoadingLayer>(scene), 1u);
    // Above the notification layer's z 6, so the overlay covers that too.
    EXPECT_EQ(scene->getChildByTag(GameScene::kLoadingLayerTag)->getLocalZOrder(), 7);
    scene->removeLoadingLayer();
    EXPECT_EQ(countOfType<LoadingLayer>(scene), 0u);
}

TEST_F(GameSceneTest, LeavingTheStageEndsTheDeferralAndTheSounds) {
    GameScene* scene = runStartedRun();
    // Without a deferral under way, finding it ended later would show nothing.
    ASSERT_TRUE(scene->deferringAchievements);
    // Set away from full volume, so that 1.0 afterwards proves a reset.
    SoundManager::setBackgroundMusicVolume(0.5f);
    // Running an empty scene takes the play scene off the stage. The checks that follow go through
    // the singletons and static calls only, because the old scene may no longer exist.
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    EXPECT_FALSE(GCManagerAndroid::getInstance()->isDeferringAchievements());
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(SoundManager::getBackgroundMusicId(), SoundManager::kInvalidId);
}

} // namespace
