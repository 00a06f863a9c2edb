/*
 * Sets up a running scene in which play objects can be tested without the real play layer. The
 * fixture seeds the random source and loads shapes and frames before it creates the scene and the
 * layer, so objects made by a test find them ready. Each frame reaches the layer's update, which
 * passes the time step to every entity in the snapshot. The entities call back through PlayHost,
 * and the layer answers from its characters and its sea or counts the call for the test to check.
 */
#include "WorldTestSupport.h"

#include <box2d/b2_world.h>

#include "core/media/ParticleManager.h"
#include "core/services/RandomSource.h"
#include "engine/Director.h"
#include "engine/platform/BodyShapeCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/Box2DHelpers.h"
#include "play/sea/SeaLayer.h"
#include "world/guns/Gun.h"

TestCharacter* TestCharacter::create(int player, float radiusMetres) {
    return engine::createRef(new (std::nothrow) TestCharacter(), [&](TestCharacter* c) {
        c->player = player;
        // Stored before init, because createBody sizes the circle from it.
        c->_radius = radiusMetres;
        if (!c->init()) return false;
        c->_material = CollisionMaterial::Flesh;
        return true;
    });
}

void TestCharacter::createBody() {
    const b2BodyDef def = getDefaultBodyDef();
    setBody(getb2World()->CreateBody(&def));
    b2CircleShape circle;
    // Box2D works in metres, so the radius goes in without the pixel ratio.
    circle.m_radius = _radius;
    const b2FixtureDef fixture = makeFixtureDef(&circle);
    getBody()->CreateFixture(&fixture);
}

bool TestCharacter::checkCollisionWithGun(Gun* gun) {
    GameScene* scene = GameState::getGameScene();
    const GameState* state = scene ? scene->getGameState() : nullptr;
    // Without a scene or a run state the death test is skipped, not failed. The overlap test comes
    // last, so it runs only for a character that can be hit, and only a real hit reaches the
    // counter.
    if ((state && state->isPlayerDead(player)) || blinking || !checkCollision(gun)) return false;
    ++hitsTaken;
    return true;
}

WorldTestLayer* WorldTestLayer::create() {
    return engine::createRef(new (std::nothrow) WorldTestLayer(),
                             [](WorldTestLayer* l) { return l->init(); });
}

bool WorldTestLayer::init() {
    if (!engine::Layer::init()) return false;
    setContentSize(engine::Director::getInstance()->getWindowSize());
    // No GameLayer: the play objects reach this layer through PlayHost, and find no play layer.
    if (!_world.openFor(nullptr, this)) return false;
    _sea = SeaLayer::create(nullptr);
    // With no waves the surface stays at the default height, which is what seaLevel() returns.
    _sea->amplitude = 0.0f;
    addChild(_sea, 8, 2);
    _world.setSeaLayer(_sea);
    // The layer holds the sea and both containers as children, which is why plain pointers to them
    // are enough.
    _charactersLayer = engine::Node::create();
    addChild(_charactersLayer, 5, 3);
    _entities = engine::Node::create();
    addChild(_entities, 4, 4);
    return true;
}

void WorldTestLayer::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
}

float WorldTestLayer::seaLevel() const {
    return SeaLayer::getDefaultHeight();
}

// The index used by the PlayHost calls is the order of adding, not the player number: if player 2
// is added first, it has index 0.
TestCharacter* WorldTestLayer::addCharacter(int player, const engine::Vec2& position) {
    TestCharacter* character = TestCharacter::create(player);
    character->setPosition(position);
    _charactersLayer->addChild(character);
    _characters.emplace_back(character);
    return character;
}

void WorldTestLayer::place(GameEntity* entity, const engine::Vec2& position) {
    // The position is set first, so the entity is already in place when it joins the layer.
    entity->setPosition(position);
    addEntity(entity);
}

void WorldTestLayer::addEntity(GameEntity* entity) {
    _added.emplace_back(entity);
    _entities->addChild(entity, PlayHost::entityZOrder(entity));
}

void WorldTestLayer::addNodeInParticlesContainer(engine::Node* node) {
    ++effectNodes;
    addChild(node, 6);
}

engine::ParticleSystem* WorldTestLayer::addSmokeTrailParticles() {
    engine::ParticleSystem* trail =
        ParticleManager::getInstance()->createParticlesWithFile("particlesSmokeTrail.plist");
    if (trail) addNodeInParticlesContainer(trail);
    return trail;
}

std::vector<GameEntity*> WorldTestLayer::entitiesOfType(GameEntityType type) const {
    std::vector<GameEntity*> found;
    for (engine::Node* child : _entities->getChildren()) {
        auto* entity = dynamic_cast<GameEntity*>(child);
        if (entity && entity->getType() == type) found.push_back(entity);
    }
    return found;
}

void WorldTestLayer::subStep(float dt) {
    // The snapshot holds references, so entities may add or remove nodes during their update. A
    // node removed in this sub-step stays alive and still gets its update; one added now waits for
    // the next.
    _snapshot.assign(_entities->getChildren().begin(), _entities->getChildren().end());
    for (const auto& node : _snapshot)
        node->update(dt);
    _snapshot.clear();
}

bool WorldTestLayer::checkCharacterCollisionWithGun(int index, Gun* gun) {
    // A bad index throws from at() instead of reading past the list.
    return _characters.at(static_cast<size_t>(index))->checkCollisionWithGun(gun);
}

engine::Vec2 WorldTestLayer::getMagnetForceWithNode(int index, engine::Node* node) const {
    const engine::Vec2 to = _characters.at(static_cast<size_t>(index))->getPosition() - node->getPosition();
    const float d = to.length();
    const float r = 12.0f * getPTMRatio();
    // Out of range there is no pull, and at distance zero there is no direction, so the division
    // below is avoided.
    if (d >= r || d == 0.0f) return {};
    // The pull weakens in a straight line with distance but not below 0.2: at 3 m of 12 it is
    // 0.75, at 11 m it would be 0.08 and is raised to 0.2. Dividing by d turns the offset into a
    // unit direction.
    return to * (std::max((r - d) / r, 0.2f) / d);
}

void WorldTest::SetUp() {
    GameTest::SetUp();
    seedRandom(20261227u);
    engine::BodyShapeCache::getInstance()->addShapesWithFile("physics.plist");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sfx.plist");
    scene = GameScene::create(false, 1, false, nullptr);
    engine::Director::getInstance()->runWithScene(scene.get());
    layer = WorldTestLayer::create();
    scene->addChild(layer, 0, WorldTestLayer::kTag);
}

void WorldTest::TearDown() {
    // The scene owns the layer, so the plain pointer is dropped before the scene is released.
    layer = nullptr;
    scene.reset();
    GameTest::TearDown();
}

void WorldTest::frames(int count) {
    for (int i = 0; i < count; ++i)
        step();
}

void WorldTest::addFrame(const std::string& name, float width, float height) {
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create("worldTest.png", engine::Rect(0.0f, 0.0f, width, height)), name);
}
