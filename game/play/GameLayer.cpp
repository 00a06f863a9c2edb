/*
 * Builds the sea, scenery, character and entity layers of a run, advances them each frame and
 * draws them. An update moves sea, characters and entities in sub-steps, then works out the scroll
 * speed, which drives the waves, the distance, the score badges and the scenery. Once every player
 * is dead and has refused a second chance, a delayed sequence takes a screenshot and ends the
 * game. The scroll speed and the advance boost are static, so they belong to no single layer and
 * keep their values from one layer to the next unless something resets them.
 */
#include "play/GameLayer.h"

#include <algorithm>
#include <cstdlib>

#include "catalogue/AvatarConfig.h"
#include "catalogue/VehicleConfig.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/ui/PauseHelper.h"
#include "core/ui/TouchTracker.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListener.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "hud/GUILayer.h"
#include "play/GameEntity.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/PlayFrame.h"
#include "play/scenery/LevelParallaxLayer.h"
#include "play/sea/SeaLayer.h"
#include "player/Character.h"
#include "world/PlayHost.h"
#include "world/enemies/Enemy.h"
#include "world/guns/Gun.h"
#include "world/markers/Buoy.h"
#include "world/markers/ItemBox.h"

float GameLayer::sScrollSpeed = 0.0f;
float GameLayer::sAdvanceBoost = 1.0f;

namespace {
constexpr int kFishAtEntry = 5;
constexpr int kDropIntervalRange = 8; // whole seconds, 0 to 7
const std::vector<std::string> kCaveDrops = {"caveDrop01.ogg", "caveDrop02.ogg", "caveDrop03.ogg",
                                             "caveDrop04.ogg"};
constexpr float kSecondChanceSeconds = 8.0f;
constexpr float kEndScreenshotDelay = 0.5f;
constexpr float kEndGameDelay = 0.5f;
constexpr float kWaveSpeedPerScroll = 8.0f;
constexpr float kScoreBadgeLead = 4.0f; // seconds before a score is reached

// A dead player is either finished or still waiting, depending on the refusal alone, so this test
// and the next are never both true for one player.
bool isFinished(const GameState& state, int player) {
    return state.isPlayerDead(player) && state.isSecondChanceRefused(player);
}
bool waitsForSecondChance(const GameState& state, int player) {
    return state.isPlayerDead(player) && !state.isSecondChanceRefused(player);
}
} // namespace

GameLayer* GameLayer::create(GameScene* scene) {
    return engine::createRef(new (std::nothrow) GameLayer(),
                             [&](GameLayer* layer) { return layer->init(scene); });
}

bool GameLayer::init(GameScene* scene) {
    if (!engine::Layer::init()) return false;
    GameState* state = scene ? scene->getGameState() : nullptr;
    if (!state) return false;
    _hideForeground = _bulletTime = _advance = _endSequence = false;
    _dropTimer = _dropInterval = 0.0f;

    // Must come before any character or entity is made, because a play object's initialiser fails
    // without a collision world. If a later step of init fails, the owner's destructor closes the
    // world again.
    if (!_world.open(this)) return false;

    engine::RenderTexture* capture = scene->sceneCapture.get();
    SeaLayer* sea = SeaLayer::create(capture ? capture->getTexture() : nullptr);
    if (!sea) return false;
    addChild(sea, kSeaZ, kSeaTag);
    sea->waveSpeed = 0.0f;
    _world.setSeaLayer(sea);

    const LevelType theme = state->getCurrentLevel();
    LevelParallaxLayer* background = LevelParallaxLayer::createBackground(theme);
    LevelParallaxLayer* foreground = LevelParallaxLayer::createForeground(theme);
    if (!background || !foreground) return false;
    addChild(background, kBackgroundZ, kBackgroundTag);
    addChild(foreground, kForegroundZ, kForegroundTag);

    _characterLayer = engine::Layer::create();
    addChild(_characterLayer, kCharacterLayerZ, kCharacterLayerTag);
    for (int player = 1; player <= state->numPlayers; ++player) {
        const AvatarConfig* avatar = state->getAvatar(player);
        const VehicleConfig* vehicle = state->getVehicle(player);
        // A player with no avatar or vehicle set still gets a character, as Mambo or in the Boat.
        Character* character = Character::create(avatar ? avatar->type : AvatarType::Mambo,
                                                 vehicle ? vehicle->type : VehicleType::Boat, player);
        if (!character) continue;
        _characterLayer->addChild(character);
        _characters.pushBack(character);
    }

    _entityLayer = engine::Layer::create();
    addChild(_entityLayer, kEntityLayerZ, kEntityLayerTag);

    // Read once from the background; update copies the tide amplitude and water colour from here
    // into the sea every frame.
    _sea = SeaThemeValues::of(*background);

    auto* listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch goes through the same handler as a lifted one, so no touch stays open when
    // the system takes it away.
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener, this);
    _touchListener = listener;
    return true;
}

GameLayer::~GameLayer() {
    // The listener's callbacks hold a bare this, so it has to leave the dispatcher before the
    // layer is gone. It is null when init failed before making it.
    if (_touchListener)
        engine::Director::getInstance()->getEventDispatcher()->removeListener(_touchListener.get());
    _characters.clear();
}

void GameLayer::onEnter() {
    engine::Layer::onEnter();
    for (int i = 0; i < kFishAtEntry; ++i)
        if (GameEntity* fish = GameEntity::create(GameEntityType::Fish)) addEntity(fish);
    const int best = GameManager::getInstance()->_bestDistance;
    // A best distance of 0 means there is no record to mark, so no buoy is placed.
    if (best > 0) {
        if (auto* buoy = dynamic_cast<Buoy*>(GameEntity::create(GameEntityType::Buoy))) {
            addEntity(buoy);
            buoy->setBestScore(best);
        }
    }
    // Runs whole updates before the first scheduled frame, so the fish and the buoy added above
    // are already advanced by kPreWarmRuns times kPreWarmStep seconds. Anything put into update
    // runs here too.
    for (int i = 0; i < kPreWarmRuns; ++i)
        update(kPreWarmStep);
    scheduleUpdate();
}

void GameLayer::onExit() {
    TouchTracker::getInstance()->untrackAllTouches();
    unscheduleUpdate();
    enableBulletTime(false);
    engine::Layer::onExit();
}

void GameLayer::start() {
    for (Character* character : getCharacters())
        character->start();
    preloadNextLevelInBackground();
}

// Hands the object to the entity layer, which holds it from then on. A null object is ignored, as
// is one offered before init has built the entity layer.
void GameLayer::addEntity(GameEntity* entity) {
    if (!entity || !_entityLayer) return;
    _entityLayer->addChild(entity, PlayHost::entityZOrder(entity));
}

GameScene* GameLayer::getGameScene() const {
    return GameState::getGameScene();
}

GameState* GameLayer::getGameState() const {
    GameScene* scene = getGameScene();
    return scene ? scene->getGameState() : nullptr;
}

// The cast is unchecked, so only the sea may be added to this layer under kSeaTag. Null when there
// is no such child.
SeaLayer* GameLayer::getSeaLayer() const {
    return static_cast<SeaLayer*>(getChildByTag(kSeaTag));
}

engine::Vector<Character*> GameLayer::getCharacters() const {
    return _characters;
}

Character* GameLayer::getFirstCharacter() const {
    return _characters.empty() ? nullptr : _characters.at(0);
}

Character* GameLayer::getSecondCharacter() const {
    return _characters.size() < 2 ? nullptr : _characters.at(1);
}

// Gathers up to two living characters and draws one of them. If only the second lives, count is 1
// and rand() % 1 picks index 0, where it was stored. Without a game state everyone counts as
// living. With nobody alive the first character is returned, so the result may be dead, or null
// when there are no characters.
Character* GameLayer::getRandomAliveCharacter() const {
    GameState* state = getGameState();
    Character* alive[2] = {nullptr, nullptr};
    int count = 0;
    for (Character* character : _characters)
        if (count < 2 && (!state || !state->isPlayerDead(character->getPlayer()))) alive[count++] = character;
    if (count == 0) return getFirstCharacter();
    return alive[rand() % count];
}

// Casts every child without a check, so the entity layer may hold nothing but GameEntity objects;
// getEnemies and getGuns rely on the same rule.
engine::Vector<GameEntity*> GameLayer::getEntities() const {
    engine::Vector<GameEntity*> entities;
    if (!_entityLayer) return entities;
    entities.reserve(_entityLayer->getChildrenCount());
    for (engine::Node* child : _entityLayer->getChildren())
        entities.pushBack(static_cast<GameEntity*>(child));
    return entities;
}

engine::Vector<GameEntity*> GameLayer::getEnemies() const {
    engine::Vector<GameEntity*> enemies;
    if (!_entityLayer) return enemies;
    for (engine::Node* child : _entityLayer->getChildren()) {
        auto* entity = static_cast<GameEntity*>(child);
        if (entity->isEnemy()) enemies.pushBack(entity);
    }
    return enemies;
}

engine::Vector<GameEntity*> GameLayer::getGuns() const {
    engine::Vector<GameEntity*> guns;
    if (!_entityLayer) return guns;
    for (engine::Node* child : _entityLayer->getChildren()) {
        auto* entity = static_cast<GameEntity*>(child);
        if (entity->isGun()) guns.pushBack(entity);
    }
    return guns;
}

// Loops over the separate list built by getEnemies, so an enemy may leave the entity layer while
// being destroyed. The cast needs isEnemy() to be true only for classes derived from Enemy.
void GameLayer::killAllEnemies() {
    for (GameEntity* enemy : getEnemies())
        static_cast<Enemy*>(enemy)->destroy();
}

void GameLayer::removeAllGuns() {
    // getGuns returns its own list, which removeFromParent does not shorten; looping over the
    // layer's children directly would change them in mid-loop.
    for (GameEntity* gun : getGuns())
        gun->removeFromParent();
}

// --- Frame loop -----------------------------------------------------------------------------

void GameLayer::update(float dt) {
    GameState* state = getGameState();
    if (!state) return;
    _frameCharacters.take(_characters); // one snapshot for the whole frame

    if (!state->runStarted) updateWaterDrops(dt);
    if (waitsForSecondChance(*state, 1) || waitsForSecondChance(*state, 2)) enableBulletTime(false);
    updateArmoriesAndEnd(*state);

    SeaLayer* sea = getSeaLayer();
    // Within each sub-step the sea moves first, then the characters, then the entities, so
    // entities meet the water and characters where this sub-step has put them.
    PlayFrame::forEachSubStep(dt, [&](float step) {
        if (sea) sea->update(step);
        for (size_t i = 0; i < _frameCharacters.size(); ++i)
            _frameCharacters.at(i)->update(step);
        if (!_entityLayer) return;
        // Taken afresh in each sub-step, because entities can add or remove others while they
        // update. One added during the loop is not in this snapshot and gets its first update from
        // a later one.
        _stepEntities.take(_entityLayer->getChildren());
        {
            // The surrounding braces end this scope right after the entity loop, before the
            // snapshot is released.
            const Gun::SubStepScope shots;
            for (size_t i = 0; i < _stepEntities.size(); ++i)
                _stepEntities.at(i)->update(step);
        }
        _stepEntities.release();
    });

    // Runs after the sub-steps, so it sees the positions they reached, and before the waves,
    // distance and scenery, which all use the new speed. The sub-steps themselves still ran with
    // the previous frame's speed.
    updateScrollSpeed(*state, dt);
    if (sea) {
        sea->waveSpeed = sScrollSpeed * kWaveSpeedPerScroll;
        sea->amplitude = _sea.tideAmplitude;
        sea->waterColor = _sea.waterColor;
    }

    if (state->runStarted) {
        // Comes before addDistance, so spawns and scores are judged by the distance reached at the
        // end of the previous frame.
        spawnAndCountScores(*state);
        state->update(dt);
        state->runTime += dt;
        state->addDistance(sScrollSpeed * dt);
    }

    updateScenery(*state, dt);

    // Repeated every frame so that children added later are hidden as well. Only z 1, z 2 and the
    // sea's z are spared, and this block never makes a child visible again.
    if (_hideForeground) {
        for (engine::Node* child : getChildren()) {
            const int z = child->getLocalZOrder();
            if (z != 1 && z != 2 && z != kSeaZ) child->setVisible(false);
        }
    }
    _frameCharacters.release();
}

void GameLayer::updateWaterDrops(float dt) {
    // An interval of 0 means none has been drawn yet. The draw gives 0 to 7 whole seconds, and a 0
    // simply leads to another draw on the next frame. With a 3, the drop falls on the first frame
    // that takes the timer past 3 seconds.
    if (_dropInterval <= 0.0f) {
        _dropInterval = static_cast<float>(rand() % kDropIntervalRange);
        return;
    }
    _dropTimer += dt;
    if (_dropTimer > _dropInterval) {
        _dropTimer = 0.0f;
        // At least 1, since rand() % 0 is undefined when the layer has no width yet.
        const int width = std::max(static_cast<int>(getContentSize().width), 1);
        addSmallWaterImpact(static_cast<float>(rand() % width));
        SoundManager::playRandomEffect(kCaveDrops);
        _dropInterval = static_cast<float>(rand() % kDropIntervalRange);
    }
}

void GameLayer::updateArmoriesAndEnd(GameState& state) {
    GameScene* scene = getGameScene();
    bool allFinished = true;
    for (int player = 1; player <= state.numPlayers; ++player) {
        if (waitsForSecondChance(state, player)) {
            Character* character =
                player - 1 < static_cast<int>(_characters.size()) ? _characters.at(player - 1) : nullptr;
            // Asked again on every frame while the player waits, but not while the character's
            // rebirth is running.
            if (scene && !(character && character->isRebornRunning()))
                scene->showArmory(kSecondChanceSeconds, player);
        }
        if (!isFinished(state, player)) allFinished = false;
    }
    if (!allFinished) {
        // Clearing the flag lets the end sequence start again if a player who was finished comes
        // back into play.
        _endSequence = false;
        return;
    }
    if (_endSequence) return;
    // Set before the sequence starts, since this method runs every frame and would otherwise queue
    // a new ending each time.
    _endSequence = true;
    runEndSequence();
}

void GameLayer::runEndSequence() {
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kEndScreenshotDelay), engine::CallFunc::create([this] {
            GameScene* scene = getGameScene();
            if (!scene) return;
            // The screenshot answers through a callback, so this reference keeps the layer alive
            // until then.
            engine::RefPtr<GameLayer> self(this);
            // The bool is ignored: the ending goes on whatever the screenshot reports.
            scene->takeScreenshot([self](bool) {
                // The scene is looked up again after each wait, because it may have gone in the
                // meantime; then there is nothing left to end.
                GameScene* running = GameState::getGameScene();
                if (!running) return;
                if (GUILayer* hud = running->getGUILayer()) hud->runExit();
                GameLayer* layer = self.get();
                layer->runAction(engine::Sequence::create(
                    engine::DelayTime::create(kEndGameDelay), engine::CallFunc::create([layer] {
                        if (GameScene* current = GameState::getGameScene()) current->endGame();
                        PauseHelper::pauseRecursive(layer);
                    })));
            });
        })));
}

void GameLayer::updateScrollSpeed(GameState& state, float dt) {
    float speed;
    if (state.areAllPlayersDead()) {
        // With everyone dead there are no living positions to average, so the last stored speed is
        // scaled once per frame instead.
        speed = sScrollSpeed * PlayFrame::kDeadSpeedDecay;
    } else if (!state.runStarted) {
        speed = 0.0f;
    } else {
        float sumX = 0.0f;
        int count = 0;
        for (Character* character : _characters) {
            if (state.isPlayerDead(character->getPlayer())) continue;
            sumX += character->getPositionX();
            ++count;
        }
        // Only living players count: at x 200 and 400 the mean is 600 / 2 = 300, and with the
        // second one dead it is 200. The lower limit of 1 avoids dividing by zero when no
        // character was counted.
        const float meanX = sumX / static_cast<float>(std::max(count, 1));
        speed = PlayFrame::runScrollSpeed(state.getSpeed(), meanX, getContentSize().width);
    }
    // The boost is advanced first, so the speed stored below already uses this frame's value.
    sAdvanceBoost = PlayFrame::nextAdvanceBoost(sAdvanceBoost, _advance, dt);
    sScrollSpeed = PlayFrame::boostedScrollSpeed(speed, sAdvanceBoost);
}

void GameLayer::spawnAndCountScores(GameState& state) {
    const bool allDead = state.areAllPlayersDead();
    // While everyone is dead or an advance is running, the state is not even asked for its next
    // objects, so nothing new appears.
    if (!allDead && !_advance) {
        const GameEntityType enemy = state.getNextEnemy();
        if (enemy != GameEntityType::None)
            if (GameEntity* entity = GameEntity::create(enemy)) addEntity(entity);
        const GameEntityType prize = state.getNextItemBox();
        if (prize != GameEntityType::None) {
            // The prize kind is not created here: the box is made and told what it holds. The cast
            // also gives null when creation failed, so one test covers both.
            if (auto* box = dynamic_cast<ItemBox*>(GameEntity::create(GameEntityType::ItemBox))) {
                box->setPrize(prize);
                addEntity(box);
            }
        }
        const GameEntityType extra = state.getNextExtraEntity();
        if (extra != GameEntityType::None)
            if (GameEntity* entity = GameEntity::create(extra)) addEntity(entity);
    }

    GameScene* scene = getGameScene();
    GUILayer* hud = scene ? scene->getGUILayer() : nullptr;
    UserScore score;
    if (state.getNextScoreBeaten(&score)) {
        // Passing another player's score puts a buoy in the water, unless an advance is running,
        // while passing the local player's own goes to the HUD as a new record.
        if (!score.isLocalPlayer && !_advance) {
            if (auto* buoy = dynamic_cast<Buoy*>(GameEntity::create(GameEntityType::Buoy))) {
                addEntity(buoy);
                buoy->setUserScore(score);
            }
        }
        if (score.isLocalPlayer && hud) hud->showNewRecord(score);
        UserScore next;
        if (state.getNextScoreToBeat(&next) && hud) hud->showNextScoreToBeat(next, false);
    } else if (!allDead && sScrollSpeed > 0.0f) {
        UserScore next;
        // Announces the next score once it is under four seconds away at the current speed. With
        // 100 still to go, a speed of 30 gives about 3.3 seconds and shows it, while 20 gives 5
        // and waits. The branch requires a positive speed, so the division never meets zero.
        if (state.getNextScoreToBeat(&next) &&
            (static_cast<float>(next.score) - state.distance) / sScrollSpeed < kScoreBadgeLead && hud &&
            !hud->isShowingNextScoreToBeat())
            hud->showNextScoreToBeat(next, true);
    }
}

void GameLayer::updateScenery(GameState& state, float dt) {
    // Before the run starts the distance is 0, yet the layers are still updated with dt for
    // whatever moves by time alone.
    const float d = state.runStarted ? sScrollSpeed * dt : 0.0f;
    // A running transition takes over the scenery and returns early, so the next level is not
    // asked for until it is over.
    if (isLevelTransitionRunning()) {
        _transitions.step(d, dt);
        return;
    }
    if (auto* background = static_cast<LevelParallaxLayer*>(getChildByTag(kBackgroundTag)))
        background->update(d, dt);
    if (auto* foreground = static_cast<LevelParallaxLayer*>(getChildByTag(kForegroundTag)))
        foreground->update(d, dt);

    const LevelType next = state.getNextLevel();
    if (next == LevelType::None) return;
    GameScene* scene = getGameScene();
    // The cave opens the transition and the armory for living players; any other level closes
    // both. Hiding covers dead players too, as one may have died since the armory was shown.
    if (next == LevelType::Cave) {
        startLevelTransition();
        for (int player = 1; player <= state.numPlayers; ++player)
            if (scene && !state.isPlayerDead(player))
                scene->showArmory(state.getCurrentLevelTargetTime(), player);
    } else {
        endLevelTransition(next, state.getCurrentLevelNumber());
        for (int player = 1; player <= state.numPlayers; ++player)
            if (scene) scene->hideArmory(player);
    }
}

// --- Drawing --------------------------------------------------------------------------------

void GameLayer::visit(engine::Renderer& renderer, const engine::Mat4& parentTransform, uint32_t flags) {
    if (!isVisible()) return;
    engine::Node* sea = getChildByTag(kSeaTag);
    const int seaZ = sea ? sea->getLocalZOrder() : kSeaZ;
    // Children are sorted by z: what lies below the sea is the front of the list.
    const auto& children = getChildren().data();
    // Index of the first child at or above the sea's z. With z values 0, 1, 5, 6 and the sea at 5
    // it is 2, so the first two are drawn below and the sea starts the second group.
    const size_t split = static_cast<size_t>(
        std::lower_bound(children.begin(), children.end(), seaZ,
                         [](const engine::Node* child, int z) { return child->getLocalZOrder() < z; }) -
        children.begin());

    GameScene* scene = getGameScene();
    engine::RenderTexture* capture = scene ? scene->sceneCapture.get() : nullptr;
    // The children below the sea go into the capture, whose texture the sea was given in init, and
    // its sprite then puts them on screen. With blur on or being captured they are drawn straight
    // to the current target and the capture is left untouched.
    if (capture && !scene->blurEnabled && !scene->blurCapturing) {
        capture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        visitChildren(renderer, parentTransform, flags, 0, split);
        capture->end();
        if (engine::Sprite* sprite = capture->getSprite()) sprite->visit(renderer, parentTransform, flags);
    } else {
        visitChildren(renderer, parentTransform, flags, 0, split);
    }
    // Drawn last, so the sea comes after the capture has been filled with this frame's background.
    visitChildren(renderer, parentTransform, flags, split, children.size());
}
