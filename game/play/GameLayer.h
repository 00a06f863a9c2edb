#pragma once
// The play layer: the scenery, the sea, the characters and every play object of a run, and the
// frame loop that drives them all. Under the main menu it runs idle (run not active, scroll 0,
// the sea moves, the fish swim); once the run is active it scrolls, spawns and counts.
//
// The frame loop works in sub-steps of at most 1/60 s. Play objects and characters never add
// themselves to the scene: they go through addEntity and the character layer, and they ask this
// layer for every visual effect (GameLayerEffects.cpp). Input, bullet time, the advance and the
// combo label live in GameLayerInput.cpp. Two collaborators do the rest: GameLayerTransitions the
// change of stage, GameLayerHost the play objects' PlayHost.
//
// Everything here runs on the game thread. Queries return retaining snapshots: an object removed
// while the caller walks one stays valid until the snapshot goes.
#include <vector>

#include "core/ui/AndroidBackButtonDelegate.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "kinds/LevelType.h"
#include "play/CollisionWorld.h"
#include "play/GameLayerTransitions.h"
#include "play/Kill.h"
#include "play/scenery/StageTransition.h"

class Character;
class GameEntity;
class GameScene;
class GameState;
class GUILayer;
class LevelParallaxLayer;
class SeaLayer;

namespace engine {
class Event;
class Node;
class ParticleSystem;
class Sprite;
class Touch;
class TouchListener;
} // namespace engine

class GameLayer : public engine::Layer, public AndroidBackButtonDelegate {
public:
    static constexpr int kTag = 1; // its tag in the play scene
    // Children by tag, with their local z.
    static constexpr int kBackgroundTag = 1, kBackgroundZ = 1;
    static constexpr int kSeaTag = 2, kSeaZ = 8;
    static constexpr int kCharacterLayerTag = 3, kCharacterLayerZ = 5;
    static constexpr int kEntityLayerTag = 4, kEntityLayerZ = 4;
    static constexpr int kForegroundTag = 5, kForegroundZ = 10;
    static constexpr int kTransitionBackTag = 7, kTransitionBackZ = 3;
    static constexpr int kTransitionFrontTag = 8, kTransitionFrontZ = 12;
    static constexpr int kNextBackgroundTag = 9, kNextBackgroundZ = 1;
    static constexpr int kNextForegroundTag = 10, kNextForegroundZ = 10;
    static constexpr int kComboLabelTag = 11, kComboLabelZ = 13;
    // Effects' local z-orders.
    static constexpr int kParticlesZ = 6, kTrailsZ = 7, kPickHaloZ = 9, kFloatingLabelZ = 13;

    static constexpr int kPreWarmRuns = 50;
    static constexpr float kPreWarmStep = 0.1f; // seconds
    static constexpr float kBulletTimeScale = 0.25f;

    // Autoreleased; null when the layer cannot be set up. The scene's run state must exist.
    static GameLayer* create(GameScene* scene);
    ~GameLayer() override;

    void onEnter() override;
    void onExit() override;
    // The frame loop, dt already scaled by the scheduler (a quarter in bullet time).
    void update(float dt) override;
    // Two passes: what lies under the sea into the play scene's render target, then the sea and
    // everything above it.
    void visit(engine::Renderer& renderer, const engine::Mat4& parentTransform, uint32_t flags) override;

    // The run starts: each character, player 1 first, then the next stage's textures.
    void start();

    // Adds a play object to the entity layer at local z = its kind, or 37 + its gun type for a
    // shot (PlayHost::entityZOrder), so kinds draw in a fixed order.
    void addEntity(GameEntity* entity);

    GameScene* getGameScene() const; // the running scene as the play scene, or null
    GameState* getGameState() const; // its run state, or null
    SeaLayer* getSeaLayer() const;
    engine::Node* getEntityLayer() const { return _entityLayer; }
    engine::Node* getCharacterLayer() const { return _characterLayer; }

    engine::Vector<Character*> getCharacters() const;
    Character* getFirstCharacter() const;  // null only before the characters exist
    Character* getSecondCharacter() const; // null in a one-player run
    // Among the characters whose player lives, the one at rand() % count; the first when all
    // are dead (no draw then).
    Character* getRandomAliveCharacter() const;

    engine::Vector<GameEntity*> getEntities() const;
    engine::Vector<GameEntity*> getEnemies() const;
    engine::Vector<GameEntity*> getGuns() const;
    void killAllEnemies();
    void removeAllGuns();

    const engine::Color3B& getWaterColor() const { return _sea.waterColor; }
    int getWaterLineOpacity() const { return _sea.waterLineOpacity; }
    const engine::Color3B& getWaterParticlesColorStart() const { return _sea.waterParticlesColorStart; }
    const engine::Color3B& getWaterParticlesColorEnd() const { return _sea.waterParticlesColorEnd; }
    float getTideAmplitude() const { return _sea.tideAmplitude; }
    // The theme values the sea follows: the current background's, blended during a transition.
    const SeaThemeValues& getSeaThemeValues() const { return _sea; }
    void setSeaThemeValues(const SeaThemeValues& sea) { _sea = sea; }
    float getMinLimitGamePositionX() const { return 0.15f * getContentSize().width; }
    float getMaxLimitGamePositionX() const { return 0.85f * getContentSize().width; }

    // Shared by every play layer, kept across layers and runs: metres per second as the
    // scenery sees it, and the advance boost (1 to 15).
    static float getScrollSpeed() { return sScrollSpeed; }
    static float getAdvanceBoost() { return sAdvanceBoost; }
    static void setScrollSpeed(float speed) { sScrollSpeed = speed; }
    static void setAdvanceBoost(float boost) { sAdvanceBoost = boost; }

    // Set by the pause screen, never cleared: the loop hides every child not at z 1, 2 or 8.
    void setHideForeground(bool hide) { _hideForeground = hide; }
    bool isEndSequenceStarted() const { return _endSequence; }

    // --- Input, bullet time, advance, combo (GameLayerInput.cpp) ------------------------------
    // A finger down on the layer; in a two-player run, in the player's column.
    bool isPressingRunningButton(int player) const;
    void didTapAndroidBackButton() override;
    bool canEnableBulletTime() const;
    void enableBulletTime(bool on);
    bool isBulletTimeEnabled() const { return _bulletTime; }
    void enablePowerUpAdvance(bool on);
    bool isPowerUpAdvanceEnabled() const { return _advance; }
    // From the second kill in a row: shows the count where the kill happened (one label at a time).
    void didPerformCombo(int combo, const Kill& kill);

    // --- Effects (GameLayerEffects.cpp): each removes its nodes when done, except the trails and
    // the cross-hair, which the caller positions and removes -------------------------------------
    void addSmallWaterImpact(float x);
    void addBigWaterImpact(float x);
    void addWaterSplash(float x);
    void addWaterJumpSplash(float x);
    void addRainImpact(float x);
    void addSmallExplosion(const engine::Vec2& p);
    void addBigExplosion(const engine::Vec2& p);
    void addHugeExplosion(const engine::Vec2& p);
    void addBloodExplosion(const engine::Vec2& p);
    void addRingExplosion(const engine::Vec2& p);
    void addGunHit(const engine::Vec2& p);
    void addGrapeShot(const engine::Vec2& p);
    void addGrapeshots(const engine::Vec2& p);
    void addAmmunition(const engine::Vec2& p);
    void addPickEntityParticles(const engine::Vec2& p);
    void addBurstStar(const engine::Vec2& p, float angle);
    void addBurstBig(const engine::Vec2& p, float angle);
    void addBurstHuge(const engine::Vec2& p, float angle);
    void addBurstLaser(const engine::Vec2& p, float angle);
    void addBurstRedLaser(const engine::Vec2& p, float angle);
    void addBurstPlasma(const engine::Vec2& p, float angle);
    // Kept by the caller; null when the definition or frame is missing.
    engine::ParticleSystem* addSmokeTrailParticles();
    engine::ParticleSystem* addWaterEngineParticles();
    engine::ParticleSystem* addWaterSurfaceParticles();
    engine::ParticleSystem* addSmokeDustParticles();
    engine::Sprite* addCrossHairLaser();
    void addNodeInParticlesContainer(engine::Node* node);
    void addNodeInEntityZ(engine::Node* node);
    void addPokerChipQuantityLabel(int n, const engine::Vec2& p);
    void addSpecialCoinLabel(int n, const engine::Vec2& p);
    void addShamrockLuckyLabel(const engine::Vec2& p);
    void addPlayerHitEffect();
    void playRandomExplosion();
    void playRandomWaterExplosion();
    void playRandomWaterHit();

    // --- Stage transitions (GameLayerTransitions) -----------------------------------------------
    void preloadNextLevelInBackground() { _transitions.preloadNextLevel(); }
    void startLevelTransition() { _transitions.startCaveEntry(); }
    void endLevelTransition(LevelType theme, int stageNumber) {
        _transitions.startCaveExit(theme, stageNumber);
    }
    bool isLevelTransitionRunning() const { return _transitions.isRunning(); }

protected:
    GameLayer() = default;
    bool init(GameScene* scene);

private:
    // Frame-loop steps.
    void updateWaterDrops(float dt);
    void updateArmoriesAndEnd(GameState& state);
    void runEndSequence();
    void updateScrollSpeed(GameState& state, float dt);
    void spawnAndCountScores(GameState& state);
    void updateScenery(GameState& state, float dt);

    // Touch handlers.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // Effect helpers.
    engine::ParticleSystem* addParticles(const char* file, const engine::Vec2& p, int z, bool tinted,
                                         bool autoRemove);
    void tint(engine::ParticleSystem* system) const;
    void addSfx(engine::Node* sprite, const engine::Vec2& p, int z, float angle = 0.0f);
    void addFloatingLabel(engine::Node* node, const engine::Vec2& p);
    void addWaterImpact(float x, engine::Node* circle, const char* particles, const char* particlesV);

    static float sScrollSpeed;
    static float sAdvanceBoost;

    bool _hideForeground = false;
    CollisionWorldOwner _world; // registered while this layer lives
    bool _bulletTime = false;
    bool _advance = false;
    bool _endSequence = false;
    SeaThemeValues _sea; // water colour, line opacity, particle colours, tide amplitude
    float _dropTimer = 0.0f;
    float _dropInterval = 0.0f;
    engine::RefPtr<engine::TouchListener> _touchListener;
    engine::Vector<Character*> _characters;

    engine::Node* _characterLayer = nullptr; // children of this layer
    engine::Node* _entityLayer = nullptr;
    // A retained copy of a node list that keeps its storage, so the loop's snapshots cost no
    // allocation once warm.
    class Snapshot {
    public:
        ~Snapshot() { release(); }
        template <typename List> void take(const List& nodes) {
            release();
            for (engine::Node* node : nodes) {
                node->retain();
                _nodes.push_back(node);
            }
        }
        void release() {
            for (size_t i = 0; i < _nodes.size(); ++i)
                _nodes[i]->release();
            _nodes.clear();
        }
        size_t size() const { return _nodes.size(); }
        engine::Node* at(size_t i) const { return _nodes[i]; }

    private:
        std::vector<engine::Node*> _nodes;
    };
    Snapshot _frameCharacters;
    Snapshot _stepEntities;
    GameLayerTransitions _transitions{*this};
};
