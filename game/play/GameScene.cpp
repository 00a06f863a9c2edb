/*
 * Builds the play scene around one run state, owned here until releaseGameState gives it up, and
 * leads it from menu to run, pause and end screens. loadWhileWaiting loads in slices while the
 * scene switch waits, loadScene finishes that work and adds the layers, and didFinishTransition
 * starts the run or the menu's music. The local z order decides pause and blur: children up to
 * kRunBorderZ are paused and blurred, those above it are drawn sharp on top. After a run, endGame
 * tries the cards, the bonus and the missions in turn, and their closing callbacks carry on
 * towards the game-over screen.
 */
#include "play/GameScene.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "career/Mission.h"
#include "career/MissionAccomplishedLayer.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/profile/ParamManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/services/AdjustHelper.h"
#include "core/services/GAHelper.h"
#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/PauseHelper.h"
#include "core/ui/TouchTracker.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyboardListener.h"
#include "engine/platform/BodyShapeCache.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderProgramCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "hud/ArmoryLayer.h"
#include "hud/GUILayer.h"
#include "hud/GameOverLayer.h"
#include "hud/NotificationLayer.h"
#include "hud/PauseLayer.h"
#include "hud/TutorialLayer.h"
#include "menus/LoadingLayer.h"
#include "menus/MenuLayer.h"
#include "menus/Skerrin2PromoLayer.h"
#include "online/GCManager.h"
#include "play/GameLayer.h"
#include "play/GameSceneResources.h"
#include "play/GameState.h"
#include "poker/PokerLayer.h"
#include "rewards/Achievement.h"
#include "rewards/AchievementLayer.h"
#include "rewards/DailyReward.h"
#include "rewards/DailyRewardAccomplishedLayer.h"
#include "rewards/SpecialEventLayer.h"

namespace {

constexpr int kMenuZ = 5;
constexpr int kScreenZ = 5;
// Has to stay above kRunBorderZ, or the pause screen would be captured into the blurred picture
// instead of drawn over it.
constexpr int kPauseZ = 4;
constexpr int kRunLayerZ = 1;
constexpr int kHudZ = 2;
constexpr int kNotificationZ = 6;
// The highest of these orders, so the loading layer covers the menu, the screens and the notices
// alike.
constexpr int kLoadingZ = 7;
constexpr float kPausedMusicVolume = 0.5f;
constexpr float kBlurScale = 0.5f; // the blur's passes are half the scene's size
constexpr float kTutorialStartDelay = 2.0f;
constexpr float kArmoryInSeconds = 0.7f;
constexpr float kArmoryOutDelay = 0.5f;
constexpr float kArmoryOutSeconds = 0.3f;
const char* const kScreenshotFile = "screenshot.png";

// One shader program to build: the name is its key in the program cache, the other two strings are
// its source files.
struct ShaderRow {
    const char* name;
    const char* vertex;
    const char* fragment;
    bool colour;             // binds the colour attribute too
    engine::BlendFunc blend; // what it is drawn with, on a sheet or a pass
};
constexpr ShaderRow kShaders[] = {
    {"shaderBlurH", "shaderBlurH.vert", "shaderBlurH.frag", false, engine::kDisable},
    {"shaderBlurV", "shaderBlurV.vert", "shaderBlurV.frag", false, engine::kDisable},
    {"shaderHSV", "shaderHSV.vert", "shaderHSV.frag", true, engine::kAlphaNonPremultiplied},
};

// Volume changes in this scene are made only after this check, because writing a volume to muted
// music would switch it on.
bool isMusicOn() {
    return SoundManager::getBackgroundMusicVolume() > 0.0f;
}

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

int armoryTag(int player) {
    return player == 1 ? GameScene::kArmoryPlayer1Tag : GameScene::kArmoryPlayer2Tag;
}

// The children at or below the run's border, as a snapshot: pausing never changes the list, but
// a child may leave while the walk runs.
std::vector<engine::RefPtr<engine::Node>> runChildren(const engine::Node* scene) {
    std::vector<engine::RefPtr<engine::Node>> run;
    for (engine::Node* child : scene->getChildren())
        if (child->getLocalZOrder() <= GameScene::kRunBorderZ) run.emplace_back(child);
    return run;
}

// Belongs to the process, not to a scene: the first startGame clears it, and restarts in new
// scenes find it cleared.
bool firstStartOfProcess = true;

// The run's screenshot, which the game-over screen shows, decoded in the background.
void prefetchScreenshot(const GameState& state) {
    if (state.screenshotPath.empty()) return;
    engine::Director::getInstance()->getTextureCache()->prefetchImage(
        state.screenshotPath, engine::TextureCache::PrefetchOrder::First);
}

} // namespace

// A null resumeState means a new run. The pointer travels by reference and init moves from it only
// once the base scene is up, so a failure there leaves the state with the caller.
GameScene* GameScene::create(bool startNow, int numPlayers, bool crazyMode,
                             std::unique_ptr<GameState>&& resumeState) {
    return engine::createRef(new (std::nothrow) GameScene(), [&](GameScene* scene) {
        return scene->init(startNow, numPlayers, crazyMode, std::move(resumeState));
    });
}

GameScene::~GameScene() {
    // The run state goes with the unique_ptr unless the shop took it; the render targets with
    // their holders.
    dispatcher()->removeListenersForNode(this);
}

bool GameScene::init(bool now, int players, bool crazy, std::unique_ptr<GameState>&& resumeState) {
    if (!engine::Scene::init()) return false;
    crazyMode = crazy;
    // Any count other than 2 becomes a one-player run.
    numPlayers = players == 2 ? 2 : 1;
    startNow = now;
    blurScale = kBlurScale;
    deferringAchievements = blurEnabled = blurCapturing = false;

    // Every catalogue is built before the run needs it.
    AvatarConfig::getAvatars();
    VehicleConfig::getVehicles();
    WeaponConfig::getWeapons();
    GadgetConfig::getGadgets();

    // A resumed state keeps its own settings: the player count and crazy mode passed in then fill
    // only the scene's members.
    if (resumeState) {
        gameState = std::move(resumeState);
        resumedFromShop = true;
    } else {
        resumedFromShop = false;
        gameState = std::make_unique<GameState>(numPlayers);
        if (crazyMode) gameState->enableCrazyMode();
    }
    // A player past the tutorial could be shown a special event before the menu; none is offered.
    if (GameManager::getInstance()->isTutorialDone() && SpecialEventLayer::mustShowSpecialEvent())
        engine::logWarning("GameScene: a special event is due but this build has none to show");

    // The callback holds a bare this, so the listener must not outlive the scene; it is registered
    // for this node, and the destructor removes it that way.
    _keyboardListener = engine::KeyboardListener::create();
    _keyboardListener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    dispatcher()->addListener(_keyboardListener.get(), this);
    return true;
}

// Leaves gameState null. startGame, endGame and the end screens use the state without a check, so
// none of them may follow this call.
std::unique_ptr<GameState> GameScene::releaseGameState() {
    return std::move(gameState);
}

// Null when the child is absent, which is the case before loadScene and for the whole life of a
// scene resumed from the shop, so callers test the result.
GameLayer* GameScene::getGameLayer() const {
    return dynamic_cast<GameLayer*>(getChildByTag(kGameLayerTag));
}

GUILayer* GameScene::getGUILayer() const {
    return dynamic_cast<GUILayer*>(getChildByTag(kGUILayerTag));
}

// --- Resource lists ---

std::vector<std::string> GameScene::getPreloadTextureFilenames() {
    return GameSceneResources::preloadSheets(gameState ? gameState->getNextLevelToPreload()
                                                       : LevelType::None);
}

std::vector<std::string> GameScene::getNonPreloadTextureFilenames() {
    return GameSceneResources::registeredSheets(gameState ? gameState->getRemainingLevelTypes()
                                                          : std::vector<LevelType>{});
}

std::vector<std::string> GameScene::getSoundFilenames() {
    // The profile's two players, in a one-player run too.
    const GameManager* profile = GameManager::getInstance();
    GameSceneResources::Equipment equipment{};
    const int avatars[2] = {profile->_avatar, profile->_avatarPlayer2};
    const int vehicles[2] = {profile->_vehicle, profile->_vehiclePlayer2};
    for (int i = 0; i < 2; ++i) {
        equipment.avatars[i] = static_cast<AvatarType>(avatars[i]);
        equipment.vehicles[i] = static_cast<VehicleType>(vehicles[i]);
        if (const AvatarConfig* avatar = AvatarConfig::getAvatar(equipment.avatars[i])) {
            // Empty weapon slots are skipped, but repeats are not: two players with the same
            // avatar add its weapons twice.
            for (const WeaponConfig* weapon : avatar->weapons)
                if (weapon) equipment.weapons.push_back(weapon->type);
        }
    }
    return GameSceneResources::sounds(equipment);
}

// --- Content ---

void GameScene::loadShaders() {
    auto* cache = engine::ShaderProgramCache::getInstance();
    for (const ShaderRow& row : kShaders) {
        // The cache outlives the scene, so a restart finds the programs there and compiles
        // nothing.
        if (cache->getProgram(row.name)) continue;
        engine::ShaderProgram* program = engine::ShaderProgram::createWithFiles(row.vertex, row.fragment);
        if (!program) continue; // logged by the engine
        // Attribute locations take effect only when a program is linked, so the bindings must stay
        // ahead of link(), and the uniforms can be looked up only after it.
        program->bindAttribLocation(engine::ShaderProgram::kAttributePosition, 0);
        program->bindAttribLocation(engine::ShaderProgram::kAttributeTexCoord, 2);
        if (row.colour) program->bindAttribLocation(engine::ShaderProgram::kAttributeColor, 1);
        program->link();
        program->updateUniforms();
        // The greyed stage previews: no saturation, the value kept.
        if (std::strcmp(row.name, "shaderHSV") == 0)
            program->setUniformVec3(program->getUniformLocation("u_hsv"), 0.0f, 0.0f, 1.0f);
        // A pass reads a half-size target, a preview a sheet: a power of two wide, not high.
        program->addUsualDrawState({row.blend, {engine::ShaderProgram::UnitSampling{}}});
        cache->addProgram(program, row.name);
    }
}

// Asks for storage for the three targets createRenderTargets makes later, one full-size and two
// half-size. The sizes must be cut to whole pixels the same way in both places: a width of 1135
// gives 567, not 568.
void GameScene::prepareRenderTargets() {
    auto* director = engine::Director::getInstance();
    const engine::Size size = director->getWindowSize(); // a scene's content size
    engine::Renderer* renderer = director->getRenderer();
    renderer->prepareTargetStorage(static_cast<int>(size.width), static_cast<int>(size.height));
    for (int pass = 0; pass < 2; ++pass)
        renderer->prepareTargetStorage(static_cast<int>(size.width * kBlurScale),
                                       static_cast<int>(size.height * kBlurScale));
}

void GameScene::createRenderTargets() {
    const engine::Size size = getContentSize();
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    auto* cache = engine::ShaderProgramCache::getInstance();

    sceneCapture = engine::RenderTexture::create(width, height);
    if (sceneCapture) {
        sceneCapture->setPosition(0.0f, 0.0f);
        if (engine::Sprite* sprite = sceneCapture->getSprite()) {
            sprite->setPosition(0.0f, 0.0f);
            sprite->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
            // The capture replaces what lies under it, so blending is off.
            sprite->setBlendFunc(engine::kDisable);
            sprite->setProgram(cache->getProgram(engine::ShaderProgramCache::kPositionTexture));
        }
    }

    // A scene of 1136 by 640 gives passes of 568 by 320, a quarter of the pixels to blur.
    const int halfWidth = static_cast<int>(size.width * blurScale);
    const int halfHeight = static_cast<int>(size.height * blurScale);
    auto makePass = [&](const char* program) -> engine::RenderTexture* {
        engine::RenderTexture* pass = engine::RenderTexture::create(halfWidth, halfHeight);
        if (!pass) return nullptr;
        pass->setPosition(0.0f, 0.0f);
        if (engine::Sprite* sprite = pass->getSprite()) {
            sprite->setPosition(0.0f, 0.0f);
            sprite->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
            // The picture is stretched back to double size on screen; linear filtering smooths the
            // steps between its texels.
            if (engine::Texture* texture = sprite->getTexture())
                texture->setFiltering(engine::Texture::Filter::Linear);
            sprite->setBlendFunc(engine::kDisable);
            // If the blur program could not be built, the sprite keeps the one it has, and the
            // pass still hands a picture on.
            if (engine::ShaderProgram* shader = cache->getProgram(program)) sprite->setProgram(shader);
        }
        return pass;
    };
    blurPassH = makePass("shaderBlurH");
    blurPassV = makePass("shaderBlurV");
    // Both passes read a half-size picture: one texel is 1 / its size.
    for (const char* name : {"shaderBlurH", "shaderBlurV"}) {
        // At 568 by 320 the step is 1/568 across and 1/320 down. The floor of 1 keeps a zero-sized
        // target from dividing by zero.
        if (engine::ShaderProgram* blur = cache->getProgram(name))
            blur->setUniformVec2(blur->getUniformLocation("u_texelSize"), 1.0f / std::max(1, halfWidth),
                                 1.0f / std::max(1, halfHeight));
    }
    blurSprite = nullptr;
    // The backdrop shows the first target again: it ends up holding both passes (enableBlur).
    if (blurPassH && blurPassH->getSprite()) {
        blurSprite = engine::Sprite::createWithTexture(blurPassH->getSprite()->getTexture());
        if (blurSprite) {
            blurSprite->setPosition(0.0f, 0.0f);
            blurSprite->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
            // Undoes the reduction: at a scale of 0.5 the backdrop is drawn at 2 and covers the
            // whole scene again.
            blurSprite->setScale(1.0f / blurScale);
            // A render target's rows are stored bottom up, so a plain sprite over its texture
            // would show the run upside down.
            blurSprite->setFlippedY(true);
        }
    }
}

bool GameScene::loadWhileWaiting() {
    // What the build draws at once (the sea, the menu or the HUD), loaded in the background
    // beside the definitions below.
    static const std::vector<std::string> kBuildTextures = {"refraction.png", "menu.png", "rangeMini.png",
                                                            "fontSmall.png", "fontMedium.png"};
    // Back from the shop the game-over screen opens again with the run's screenshot (asked
    // for here, after the switch has dropped what was decoded ahead for the shop).
    if (resumedFromShop && waitingWorkStep == 0 && gameState) prefetchScreenshot(*gameState);
    // The result is stored before the definitions are asked about: were both calls in one ||,
    // pending definitions would skip the texture call for that frame.
    const bool texturesPending = _buildTextures.loadWhileWaiting(kBuildTextures);
    return loadDefinitionsWhileWaiting() || texturesPending;
}

// Does one slice of work and returns true while more particle files may be left. The step counts
// the files loaded, plus one for the body shapes: with 10 files taken 4 at a time it goes 4, 8, 10
// and then 11, after which calls do nothing.
bool GameScene::loadDefinitionsWhileWaiting() {
    const std::vector<std::string>& files = GameSceneResources::particleFiles();
    if (waitingWorkStep < files.size()) {
        const size_t end = std::min(files.size(), waitingWorkStep + kParticleFilesPerFrame);
        for (; waitingWorkStep < end; ++waitingWorkStep)
            ParticleManager::getInstance()->preloadParticles(files[waitingWorkStep]);
        return true;
    }
    // Reached in the call after the last batch of particles. Moving the step past the file count
    // keeps the shapes from being added twice.
    if (waitingWorkStep == files.size()) {
        engine::BodyShapeCache::getInstance()->addShapesWithFile("physics.plist");
        ++waitingWorkStep;
    }
    return false; // and nothing more on later calls
}

void GameScene::loadScene() {
    while (loadDefinitionsWhileWaiting()) {
    } // what the switch did not wait for (a scene built directly)
    // The programs come first, because createRenderTargets fetches the blur shaders from the cache
    // and sets their texel size.
    loadShaders();
    createRenderTargets();

    // Back from the shop the run is already over: the scene gets only the game-over screen, with
    // no play layer, HUD or menu. The equipment is refreshed first, as the visit may have changed
    // it.
    if (resumedFromShop) {
        gameState->refreshEquipment();
        if (GameOverLayer* gameOver = GameOverLayer::create(gameState.get())) addChild(gameOver, kScreenZ);
        return;
    }

    // The missions see the new run state before any layer is created, so what a layer reads from
    // them already belongs to this run.
    for (Mission* mission : gameState->getMissions())
        mission->updateWithGameState(gameState.get());
    // Set before the layers and the menu are built, and read again by startGame to choose between
    // the tutorial and the HUD's entry.
    gameState->tutorial = !GameManager::getInstance()->isTutorialDone();

    if (GameLayer* layer = GameLayer::create(this)) addChild(layer, kRunLayerZ, kGameLayerTag);
    if (GUILayer* hud = GUILayer::create(this)) addChild(hud, kHudZ, kGUILayerTag);
    if (NotificationLayer* notices = NotificationLayer::create())
        addChild(notices, kNotificationZ, kNotificationLayerTag);

    for (const std::string& name :
         {GCManager::GCChangedStateNotification, GCManager::GCScoresRefreshedNotification}) {
        engine::RefPtr<engine::EventListener> listener(
            engine::CustomEventListener::create(name, [this](engine::CustomEvent*) {
                // The event can arrive after releaseGameState has handed the state away.
                if (gameState) gameState->loadScoresToBeat();
            }));
        dispatcher()->addListener(listener.get(), this);
        _customListeners.push_back(std::move(listener));
    }

    // With startNow there is no menu, and didFinishTransition starts the run itself after a short
    // delay.
    if (!startNow) {
        if (MenuLayer* menu = MenuLayer::create(gameState.get())) addChild(menu, kMenuZ, kMenuLayerTag);
        // The sequel's banner over the menu, when its promotion is on (it is not in this game).
        if (!gameState->tutorial && Skerrin2PromoLayer::mustShowBanner()) {
            if (Skerrin2PromoLayer* banner = Skerrin2PromoLayer::create()) addChild(banner, kPromoZ);
        }
    }
}

void GameScene::didFinishTransition() {
    _buildTextures.release(); // the build holds what it shows
    if (isMusicOn()) SoundManager::setBackgroundMusicVolume(1.0f);
    if (startNow) {
        runAction(engine::Sequence::create(engine::DelayTime::create(kRunStartDelay),
                                           engine::CallFunc::create([this] { startGame(); })));
    } else {
        SoundManager::playBackgroundMusic("musicMenu.ogg", true);
    }
}

void GameScene::onEnter() {
    engine::Scene::onEnter();
    GAHelper::checkRichUser();
}

// Leaving in mid-run skips the bookkeeping that normally ends the deferral, so it is ended here as
// well. The volume goes back to full because pause and game over leave it at half, and the next
// scene would inherit that.
void GameScene::onExit() {
    stopDeferringAchievements();
    if (isMusicOn()) SoundManager::setBackgroundMusicVolume(1.0f);
    SoundManager::stopAll();
    SoundManager::stopBackgroundMusic();
    engine::Scene::onExit();
}

// Before the run starts there is only the menu, which needs no pause.
void GameScene::applicationDidEnterBackground() {
    if (gameState && gameState->runStarted) pauseGame(true, 1);
}

void GameScene::didCloseRewardedVideo() {
    if (isGamePaused()) resumeGame();
}

// --- Drawing ---

void GameScene::visit(engine::Renderer& renderer, const engine::Mat4& parentTransform, uint32_t flags) {
    if (!isVisible()) return;
    // The ordinary drawing. takeBlurPicture relies on this branch: it clears blurEnabled so that
    // its own visit of the scene lands here.
    if (!blurEnabled || !blurSprite) {
        engine::Scene::visit(renderer, parentTransform, flags);
        return;
    }
    const engine::Mat4 transform = parentTransform * getNodeToParentTransform();
    // One piece of blur work per frame: the first frame takes the picture, the second draws the
    // horizontal pass, the third the vertical one. Until the third the backdrop shows the
    // half-size picture unblurred. From then on the run costs only one sprite, since its layers
    // are not visited.
    if (_blurTakePending) {
        takeBlurPicture(renderer);
    } else if (_blurPassesLeft > 0) {
        drawNextBlurPass(renderer);
    }
    blurSprite->visit(renderer, transform, flags);
    // Held by reference while they draw, in case a screen leaves the scene during the walk.
    std::vector<engine::RefPtr<engine::Node>> screens;
    for (engine::Node* child : getChildren())
        if (child->getLocalZOrder() > kRunBorderZ && child->isVisible()) screens.emplace_back(child);
    for (const auto& child : screens)
        child->visit(renderer, transform, flags);
}

void GameScene::enableBlur(bool on) {
    // Switching on while already on keeps the picture taken before, so a second request does not
    // capture the run again.
    if (blurEnabled || !on || !blurPassH || !blurPassV) {
        blurEnabled = on;
        if (!on) {
            // Drops a capture or pass still waiting, so none is left over for the next time the
            // blur is switched on.
            _blurPassesLeft = 0;
            _blurTakePending = false;
        }
        return;
    }
    // The run is taken by the next visit, inside that frame's own drawing: the frame that
    // switches the blur on draws the run once, into the first pass, in place of the screen.
    blurEnabled = true;
    _blurTakePending = true;
    _blurPassesLeft = 2;
    ++_blurRenders;
}

// Draws the run into the first pass by visiting the scene itself at reduced scale. It has to be
// called within a frame's drawing, which is why enableBlur only leaves a request for visit.
void GameScene::takeBlurPicture(engine::Renderer& renderer) {
    _blurTakePending = false;
    blurCapturing = true;
    blurEnabled = false; // the run's own visit below
    // Anchored at its corner the scene shrinks towards the target's origin and fills it exactly;
    // about its centre it would be drawn off to one side.
    setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    setScale(blurScale);
    blurPassH->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    // The screens must not appear in their own backdrop. Only children that were visible are
    // noted, so one hidden for another reason stays hidden afterwards.
    std::vector<engine::RefPtr<engine::Node>> hidden;
    for (engine::Node* child : getChildren()) {
        if (child->getLocalZOrder() > kRunBorderZ && child->isVisible()) {
            hidden.emplace_back(child);
            child->setVisible(false);
        }
    }
    visit(renderer, engine::Mat4::IDENTITY, 0);
    for (const auto& child : hidden)
        child->setVisible(true);
    blurPassH->end();
    // These are fixed values, not the ones found on entry: an anchor or scale given to the scene
    // elsewhere is lost here.
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setScale(1.0f);
    blurCapturing = false;
    blurEnabled = true;
}

void GameScene::drawNextBlurPass(engine::Renderer& renderer) {
    // The horizontal pass into the second target, then the vertical one back into the first,
    // which the backdrop shows: blurred both ways once both are drawn.
    engine::RenderTexture* from = _blurPassesLeft == 2 ? blurPassH.get() : blurPassV.get();
    engine::RenderTexture* into = _blurPassesLeft == 2 ? blurPassV.get() : blurPassH.get();
    // Counted down only after both targets are chosen, since the choice depends on the count.
    // Source and destination always differ, as a texture cannot be read while it is being drawn
    // into.
    --_blurPassesLeft;
    into->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    // The source's own sprite carries the shader, so the first target's blurs horizontally and the
    // second's vertically.
    if (engine::Sprite* sprite = from->getSprite()) sprite->visit(renderer, engine::Mat4::IDENTITY, 0);
    into->end();
}

// --- Screens ---

bool GameScene::isGamePaused() const {
    // Goes by the pause screen alone: a pause made with showPauseLayer false is not reported here.
    return getChildByTag(kPauseLayerTag) != nullptr;
}

void GameScene::showLoadingLayer() {
    if (getChildByTag(kLoadingLayerTag)) return;
    LoadingLayer* loading = LoadingLayer::create();
    if (!loading) return;
    addChild(loading, kLoadingZ, kLoadingLayerTag);
    loading->fadeIn(0.5f);
}

void GameScene::removeLoadingLayer() {
    removeChildByTag(kLoadingLayerTag, true);
}

// The flag pairs each begin with one end, so both the bookkeeping and onExit can call this without
// ending the deferral twice.
void GameScene::stopDeferringAchievements() {
    if (!deferringAchievements) return;
    deferringAchievements = false;
    GCManager::getInstance()->endDeferringAchievements();
}

void GameScene::showGameOverLayer() {
    if (GameOverLayer* gameOver = GameOverLayer::create(gameState.get())) addChild(gameOver, kScreenZ);
}

void GameScene::onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) {
    if (key == engine::KeyCode::Back) AndroidBackButtonDelegate::propagate(this);
}

// --- Run start ---

void GameScene::startGame() {
    engine::log("Run starts: %d player%s%s%s", gameState->numPlayers, gameState->numPlayers == 1 ? "" : "s",
                gameState->isCrazyModeEnabled() ? ", elite mode" : "",
                gameState->tutorial ? ", tutorial" : "");
    PokerLayer::removeTextures();
    AchievementLayer::removeTextures();
    MenuLayer::removeTextures();

    if (!deferringAchievements) {
        deferringAchievements = true;
        GCManager::getInstance()->beginDeferringAchievements();
    }

    if (GameLayer* layer = getGameLayer()) layer->start();

    // Five steps of 0.2 s take 0.1 off each: from 1.0 the music falls to 0.5 in a second and is
    // then stopped. A start at 0.3 is held at 0 from the third step. The old volume returns only
    // after the stop, so the rise is not heard, and later checks of isMusicOn still find the music
    // on.
    if (isMusicOn()) {
        const float volume = SoundManager::getBackgroundMusicVolume();
        auto fadeStep = [] {
            SoundManager::setBackgroundMusicVolume(
                std::max(SoundManager::getBackgroundMusicVolume() - 0.1f, 0.0f));
        };
        std::vector<engine::Action*> steps;
        for (int i = 0; i < 5; ++i) {
            steps.push_back(engine::DelayTime::create(0.2f));
            steps.push_back(engine::CallFunc::create(fadeStep));
        }
        steps.push_back(engine::CallFunc::create([volume] {
            SoundManager::stopBackgroundMusic();
            SoundManager::setBackgroundMusicVolume(volume);
        }));
        runAction(engine::Sequence::createWithArray(steps));
    }

    // In the tutorial the HUD's entry is held back; didFinishTutorial runs it instead.
    if (gameState->tutorial) {
        runAction(engine::Sequence::create(engine::DelayTime::create(kTutorialStartDelay),
                                           engine::CallFunc::create([this] {
                                               TutorialLayer* tutorial = TutorialLayer::create();
                                               if (!tutorial) return;
                                               addChild(tutorial, kHudZ, kTutorialLayerTag);
                                               tutorial->start();
                                           })));
    } else if (GUILayer* hud = getGUILayer()) {
        hud->runEntry();
    }

    const int accomplished = Mission::getNumAccomplishedMissions();
    // Sent from here only for the first run of the process; the later ones come from
    // showBonusLayer as a run ends.
    if (firstStartOfProcess) {
        firstStartOfProcess = false;
        GAHelper::addProgressEvent(GAProgressType::Complete, 0, accomplished, 0);
    }
    GAHelper::addProgressEvent(GAProgressType::Start, 1, accomplished, 0);
    GAHelper::addResourceEvent(GAResourceType::Source, "Lives", gameState->lives[0], "Game", "Start");
    GAHelper::addDesignEvent("Start_game");
    GAHelper::addDesignEvent("Coin_check", GameManager::getInstance()->_money);
    GAHelper::addDesignEvent("Gem_check", GameManager::getInstance()->_specialCoins);
    AdjustHelper::didStartGame();
}

// --- End of the run ---

void GameScene::endGame() {
    SoundManager::stopLoopEffects();
    if (isMusicOn()) SoundManager::setBackgroundMusicVolume(kPausedMusicVolume);
    // The order matters, because each call shows its screen and stops the chain by returning true.
    // showBonusLayer also does the run's bookkeeping; if the cards come first, that waits for
    // didCloseCardLayout, so it includes what they won.
    if (!showCardLayer() && !showBonusLayer() && !showMissionAccomplishedLayer()) showGameOverLayer();
    enableBlur(true);
}

// True only if the cards are really on screen. With no chips, or if the layer cannot be created,
// endGame moves on to the next screen.
bool GameScene::showCardLayer() {
    const int chips = gameState->pokerChipsToPlay;
    if (chips < 1) return false;
    PokerLayer* poker = PokerLayer::create(chips);
    if (!poker) return false;
    poker->setDelegate(this);
    addChild(poker, kScreenZ, kPokerLayerTag);
    GAHelper::addResourceEvent(GAResourceType::Source, "Chip", gameState->pokerChipsSinceLastPoker, "Game",
                               "Play");
    return true;
}

// Closes the books on the run, then offers the daily prize. It must be called once per run: a
// second call would add the same game to the profile again. The return value speaks only of the
// prize screen; the bookkeeping is done either way.
bool GameScene::showBonusLayer() {
    ++_bookkeepings;
    if (GameLayer* layer = getGameLayer()) layer->pause();
    gameState->gameOver();
    GameManager* profile = GameManager::getInstance();
    profile->addGamePlayed(gameState.get());
    profile->save();
    // The run is reported counted once its save is on the disk.
    const int distance = static_cast<int>(gameState->distance);
    const int kills = gameState->getNumKills();
    const int coins = gameState->coins;
    const int stage = gameState->getCurrentLevelNumber();
    // The numbers are captured by value because the callback may run after the scene and its run
    // state are gone.
    SDCloudUserDefaults::whenSynchronized([distance, kills, coins, stage] {
        engine::log("Run over: distance %d, kills %d, coins %d, stage %d", distance, kills, coins, stage);
    });

    GCManager* services = GCManager::getInstance();
    services->reportEnemyKills(gameState->getNumKills());
    // A tutorial run reports its kills but not its distance.
    if (!gameState->tutorial)
        services->reportDistance(static_cast<int>(gameState->distance), gameState->isCrazyModeEnabled());

    {
        // The accumulating missions store the run's new totals together.
        SDCloudUserDefaults::Batch totals;
        for (Mission* mission : gameState->getMissions())
            mission->updateWithGameState(gameState.get());
    }
    Achievement::didFinishGame(gameState.get());
    // Comes after didFinishGame, so that achievements earned by the run's end still fall inside
    // the deferral.
    stopDeferringAchievements();

    // The last statistics entry is the stage the run ended in, reported as failed.
    if (gameState->getNumLevelStatistics() > 0) {
        const LevelStatistics last = gameState->getLevelStatistics(gameState->getNumLevelStatistics() - 1);
        GAHelper::addProgressEvent(GAProgressType::Fail, last.stageNumber, last.missionsAccomplishedBefore,
                                   last.coins);
    }
    const int accomplished = Mission::getNumAccomplishedMissions();
    GAHelper::addProgressEvent(GAProgressType::Start, 0, accomplished, 0);
    GAHelper::addProgressEvent(GAProgressType::Complete, 0, accomplished, 0);
    GAHelper::addResourceEvent(GAResourceType::Source, "Gem", gameState->specialCoins, "Game", "Complete");

    // Only a letter this run picked is recorded: a run that picked none must not record the
    // letter it started with as a new pick.
    gameState->recordBonusLetterPicked();

    if (DailyReward::isRewarded()) return false;
    DailyRewardAccomplishedLayer* prize = DailyRewardAccomplishedLayer::create();
    if (!prize) return false;
    prize->setDelegate(this);
    addChild(prize, kScreenZ);
    return true;
}

bool GameScene::showMissionAccomplishedLayer() {
    const std::vector<Mission*> missions = gameState->getMissions();
    // all_of is true for an empty list, so the empty case is excluded first. The screen opens if
    // some accomplished mission still awaits its reward, or if all are accomplished, even with
    // every reward given. With three missions, one accomplished and rewarded and two open, it does
    // not.
    const bool allAccomplished =
        !missions.empty() &&
        std::all_of(missions.begin(), missions.end(), [](const Mission* m) { return m->isAccomplished(); });
    const bool rewardWaiting = std::any_of(missions.begin(), missions.end(), [](const Mission* m) {
        return m->isAccomplished() && !m->isRewarded();
    });
    if (!allAccomplished && !rewardWaiting) return false;
    MissionAccomplishedLayer* screen = MissionAccomplishedLayer::create();
    if (!screen) return false;
    addChild(screen, kScreenZ);
    screen->setDelegate(this);
    return true;
}

void GameScene::showMissionsOrGameOver() {
    if (!showMissionAccomplishedLayer()) showGameOverLayer();
}

// Takes up endGame's chain where the cards interrupted it, beginning with the bookkeeping that was
// put off.
void GameScene::didCloseCardLayout() {
    if (!showBonusLayer()) showMissionsOrGameOver();
}

// Goes straight on to the missions: the bookkeeping was done before the prize appeared and must
// not run again.
void GameScene::didFinishDailyRewardAccomplished() {
    showMissionsOrGameOver();
}

void GameScene::didFinishMissionAccomplished() {
    showGameOverLayer();
}

// --- Pause ---

void GameScene::pauseGame(bool showPauseLayer, int /*player*/) {
    // Refused when the pause screen is up, when the run is over or handed away, and while the
    // cards are being played.
    if (getChildByTag(kPauseLayerTag) || !gameState || gameState->gameEnded || getChildByTag(kPokerLayerTag))
        return;
    // Bullet time would leave the scheduler at a quarter speed under the pause screen (and a
    // restart's doors with it) and the effects at the lowest pitch.
    if (GameLayer* layer = getGameLayer(); layer && layer->isBulletTimeEnabled())
        layer->enableBulletTime(false);
    if (isMusicOn()) SoundManager::setBackgroundMusicVolume(kPausedMusicVolume);
    for (const auto& child : runChildren(this))
        PauseHelper::pauseRecursive(child.get());
    // A finger held down as the pause begins would otherwise stay on the tracker's list, and
    // isPressingRunningButton would go on answering true for it.
    TouchTracker::getInstance()->untrackAllTouches();
    if (showPauseLayer) {
        if (PauseLayer* pause = PauseLayer::create()) addChild(pause, kPauseZ, kPauseLayerTag);
    }
    enableBlur(true);
}

void GameScene::resumeGame() {
    if (isMusicOn()) SoundManager::setBackgroundMusicVolume(1.0f);
    for (const auto& child : runChildren(this))
        PauseHelper::resumeRecursive(child.get());
    removeChildByTag(kPauseLayerTag, true);
    // Clearing the flag is enough: visit looks at it before any pending blur work, and the next
    // enableBlur(true) sets that work up afresh.
    blurEnabled = false;
}

// --- Armories ---

void GameScene::showArmory(float seconds, int player) {
    const int tag = armoryTag(player);
    // An armory on its way out keeps its tag until it is removed, so a new one for that player is
    // refused for those 0.8 s.
    if (getChildByTag(tag)) return;
    ArmoryLayer* armory = ArmoryLayer::create(seconds, player);
    if (!armory) return;
    addChild(armory, kHudZ, tag);
    // Starts one scene width to the right and slides in to 0. The menu is off until it arrives, so
    // a tap cannot hit a moving button.
    armory->setPosition(getContentSize().width, 0.0f);
    armory->enableMenu(false);
    armory->runAction(engine::Sequence::create(engine::EaseExponentialOut::create(engine::MoveTo::create(
                                                   kArmoryInSeconds, engine::Vec2(0.0f, 0.0f))),
                                               engine::CallFunc::create([this, armory] {
                                                   // Judged when the slide ends, not when it starts.
                                                   // Only a single player out of lives gets the dark
                                                   // background.
                                                   const bool secondChance = gameState &&
                                                                             gameState->numPlayers == 1 &&
                                                                             gameState->lives[0] <= 0;
                                                   if (secondChance) armory->showDarkBackground(1.0f);
                                                   armory->enableMenu(true);
                                               })));
}

void GameScene::hideArmory(int player) {
    auto* armory = dynamic_cast<ArmoryLayer*>(getChildByTag(armoryTag(player)));
    // The tag on the leaving action marks an armory already going; a second call would otherwise
    // start another slide on top of the first.
    if (!armory || armory->getActionByTag(kArmoryLeavingActionTag)) return;
    armory->enableMenu(false);
    armory->hideDarkBackground(0.5f);
    // Waits 0.5 s, slides out to the left in 0.3 s, the opposite side from its entry, and then
    // removes itself, which frees the tag for showArmory.
    engine::Action* leave =
        engine::Sequence::create(engine::DelayTime::create(kArmoryOutDelay),
                                 engine::EaseExponentialIn::create(engine::MoveTo::create(
                                     kArmoryOutSeconds, engine::Vec2(-getContentSize().width, 0.0f))),
                                 engine::RemoveSelf::create());
    leave->setTag(kArmoryLeavingActionTag);
    armory->runAction(leave);
}

// --- Screenshot and tutorial ---

void GameScene::takeScreenshot(std::function<void(bool)> callback) {
    // The capture finishes later, so the callback holds a reference that keeps the scene alive
    // until then. The run state has no such hold and is checked again inside.
    engine::RefPtr<GameScene> self(this);
    engine::captureScreen(
        [self, callback = std::move(callback)](bool ok, const std::string& path) {
            if (ok && self->gameState) {
                self->gameState->screenshotPath = path;
                self->prefetchEndOfRun();
            }
            // The caller hears of failure too, so it can go on without a picture.
            if (callback) callback(ok);
        },
        kScreenshotFile);
}

void GameScene::prefetchEndOfRun() {
    if (!gameState) return;
    prefetchScreenshot(*gameState);
    // The card textures are worth loading only if endGame will show the cards, which takes at
    // least one chip.
    if (gameState->pokerChipsToPlay > 0) PokerLayer::prefetchTextures();
}

void GameScene::didFinishTutorial() {
    // Spread over time: the tutorial is marked done after 0.5 s, the reward comes at 1 s and the
    // achievement at 1.5 s.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([] { GameManager::getInstance()->setTutorialDone(true); }),
        engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { giveTutorialReward(); }),
        engine::DelayTime::create(0.5f), engine::CallFunc::create([] { Achievement::didFinishTutorial(); })));
    if (GUILayer* hud = getGUILayer()) hud->runEntry();
    // Cleared at once, not with the delayed steps. The run continues as a normal one, so its
    // distance is reported when it ends.
    if (gameState) gameState->tutorial = false;
}

void GameScene::giveTutorialReward() {
    const engine::Value& reward = ParamManager::getInstance()->getValueForKey("TutorialReward");
    int coins = 0, gems = 0;
    // If the parameter is not a map, both amounts stay 0; the save and the two events still go
    // ahead.
    if (reward.getType() == engine::Value::Type::Map) {
        coins = engine::valueForKey(reward.asValueMap(), "coins").asInt();
        gems = engine::valueForKey(reward.asValueMap(), "gems").asInt();
    }
    GameManager* profile = GameManager::getInstance();
    profile->_money += coins;
    profile->_specialCoins += gems;
    profile->saveJustCoinsAndSpecialCoins();
    GAHelper::addResourceEvent(GAResourceType::Source, "Coin", coins, "Tutorial", "Reward");
    GAHelper::addResourceEvent(GAResourceType::Source, "Gem", gems, "Tutorial", "Reward");
}
