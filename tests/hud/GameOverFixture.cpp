/*
 * Puts a run on screen and gives the game-over tests their hands and eyes: key presses, taps,
 * screen positions, the sound log and captured frames. A test first calls runFinishedRun or
 * runRun, which keep the scene in _scene; showGameOver and giveScreenshot work on that scene's
 * state and need it to be there. Most helpers that change something end with a step, so the caller
 * sees the result of a processed frame.
 */
#include "GameOverFixture.h"

#include <filesystem>

#include "common/HeadlessCapture.h"

#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "core/scenes/ResourceScene.h"
#include "core/scenes/SceneManager.h"
#include "core/ui/SpriteFrameCacheHelper.h"
#include "engine/Director.h"
#include "engine/events/KeyCode.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "hud/GameOverLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"

void GameOverTest::SetUp() {
    GameTest::SetUp();
    for (const char* sheet : {"form.plist", "stats.plist", "armory.plist"})
        SpriteFrameCacheHelper::addSpriteFramesWithFile(sheet, false);
}

GameScene* GameOverTest::runFinishedRun(int players, bool elite) {
    auto run = std::make_unique<GameState>(players);
    if (elite) run->enableCrazyMode();
    run->gameEnded = true;
    // The scene takes over the state, so everything set on it must come before this line;
    // afterwards it is reached through state().
    _scene = GameScene::create(false, players, elite, std::move(run));
    EXPECT_NE(_scene, nullptr);
    engine::Director::getInstance()->runWithScene(_scene);
    step();
    return _scene;
}

GameScene* GameOverTest::runRun(int players, bool elite) {
    // Without a state handed in, the scene starts from none of the caller's making.
    _scene = GameScene::create(false, players, elite, nullptr);
    EXPECT_NE(_scene, nullptr);
    engine::Director::getInstance()->runWithScene(_scene);
    step();
    return _scene;
}

GameState* GameOverTest::state() const {
    return _scene ? _scene->getGameState() : nullptr;
}

GameOverLayer* GameOverTest::showGameOver() {
    GameOverLayer* layer = GameOverLayer::create(state());
    EXPECT_NE(layer, nullptr);
    if (layer) _scene->addChild(layer, 5);
    step();
    return layer;
}

void GameOverTest::giveScreenshot() {
    // Any PNG does; the generated form sheet is one at hand, copied where the game writes.
    const std::filesystem::path from =
        std::filesystem::path(SKERRIN_GENERATED_ASSETS_DIR) / "sprites/SD/form.png";
    const std::filesystem::path to = std::filesystem::path(tempDir()) / "screenshot.png";
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    state()->screenshotPath = to.string();
}

// Marks each rank before the wanted one as rewarded and returns the mission's index within its
// rank. If the third rank holds it second, two ranks are marked and the result is 1.
int GameOverTest::reachUpgradeMissionRank() {
    for (MilitarRange* range : MilitarRange::getRanges()) {
        const std::vector<Mission*> missions = Mission::getMissions(range->type);
        for (size_t i = 0; i < missions.size(); ++i)
            if (missions[i]->isTheFirstUpgradeWeaponMission() && !missions[i]->isAccomplished())
                return static_cast<int>(i);
        range->setRewarded(true);
    }
    ADD_FAILURE() << "no rank holds the first-upgrade mission";
    return -1;
}

void GameOverTest::tap(const engine::Vec2& windowPoint) {
    const float height = engine::Director::getInstance()->getWindowSize().height;
    // Window points count y from the bottom, touches from the top: in a window 320 high, y 20
    // becomes 300.
    const engine::Vec2 viewPoint(windowPoint.x, height - windowPoint.y);
    view()->injectTouchBegan(0, viewPoint);
    // Gives the press a frame of its own before the release.
    step();
    view()->injectTouchEnded(0, viewPoint);
    step();
}

engine::Vec2 GameOverTest::centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

engine::Vec2 GameOverTest::worldOf(const engine::Node* node) {
    // A node's position is in its parent's space; a root has no parent to convert through.
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

void GameOverTest::backKey() {
    view()->injectKeyReleased(engine::KeyCode::Back);
    step();
}

ResourceScene* GameOverTest::nextScene() {
    SceneManager* manager = SceneManager::getInstance();
    return manager->isSwitching() ? manager->getNextScene() : nullptr;
}

size_t GameOverTest::playsOf(const std::string& sound) {
    size_t plays = 0;
    for (const auto& entry : engine::AudioEngine::getLog())
        if (entry.call == "play" && entry.file.rfind(sound, 0) == 0) ++plays;
    return plays;
}

void GameOverTest::clearSounds() {
    engine::AudioEngine::clearLog();
}

const engine::RecordedFrame& GameOverTest::capture(const std::string& name) {
    return captureHeadless(name, [this] { step(); });
}
