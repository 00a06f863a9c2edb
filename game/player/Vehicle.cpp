/*
 * Builds the vehicles and gives them their default physics, sound and effects. The factory picks a
 * class by type; once the vehicle is a child of a rider, each update reads the rider's contact
 * with the water and the run state, and from these drives the looping engine sound and the bubble
 * emitter. Speeds and accelerations are written in metres and scaled by getPTMRatio(). Scene,
 * layer and run state are looked up afresh on each use and may be null.
 */
#include "player/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/ParticleSystem.h"
#include "play/Box2DHelpers.h"
#include "play/CollisionNode.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "player/VehicleRider.h"
#include "player/vehicles/VehicleBike.h"
#include "player/vehicles/VehicleBoat.h"
#include "player/vehicles/VehicleCar.h"
#include "player/vehicles/VehicleCarriage.h"
#include "player/vehicles/VehicleCloud.h"
#include "player/vehicles/VehicleDragon.h"
#include "player/vehicles/VehicleHippo.h"
#include "player/vehicles/VehiclePirate.h"
#include "player/vehicles/VehiclePolice.h"
#include "player/vehicles/VehicleShark.h"
#include "player/vehicles/VehicleSubmarine.h"
#include "player/vehicles/VehicleSurf.h"
#include "player/vehicles/VehicleYacht.h"

namespace {
using VT = VehicleType;

constexpr const char* kNavigationSound = "navigation.ogg";
constexpr const char* kBubblesFile = "particlesWaterBubbles.plist";
constexpr int kExplosions = 6;
constexpr float kExplosionInterval = 0.25f; // seconds

// Bubbles per second.
constexpr float kBubblesStill = 0.0f;
constexpr float kBubblesCruising = 50.0f;
constexpr float kBubblesAccelerating = 150.0f;
constexpr float kBubblesAura = 450.0f;

// Colour channels go from 0..255 to 0..1, so 255 becomes 1.0; alpha is already in that range.
engine::Color4F withAlpha(const engine::Color3B& c, float alpha) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha};
}
} // namespace

// A new vehicle type needs a row in the table below, or create() returns null for it. The class is
// allocated first and then initialised with the requested type.
Vehicle* Vehicle::create(VehicleType type) {
    struct VehicleMaker {
        VehicleType type;
        Vehicle* (*make)();
    };
    static constexpr VehicleMaker kVehicleMakers[] = {
        {VT::Boat, &make<VehicleBoat>},           {VT::Shark, &make<VehicleShark>},
        {VT::Pirate, &make<VehiclePirate>},       {VT::Surf, &make<VehicleSurf>},
        {VT::Hippo, &make<VehicleHippo>},         {VT::Police, &make<VehiclePolice>},
        {VT::Submarine, &make<VehicleSubmarine>}, {VT::Yacht, &make<VehicleYacht>},
        {VT::Carriage, &make<VehicleCarriage>},   {VT::Bike, &make<VehicleBike>},
        {VT::Dragon, &make<VehicleDragon>},       {VT::Car, &make<VehicleCar>},
        {VT::Cloud, &make<VehicleCloud>},
    };
    for (const VehicleMaker& maker : kVehicleMakers)
        if (maker.type == type)
            return engine::createRef(maker.make(), [type](Vehicle* v) { return v->init(type); });
    return nullptr;
}

// The engine sound loops, so it would play on after the vehicle is gone if it were not stopped
// here.
Vehicle::~Vehicle() {
    stopNavigationSound();
}

// The base makes no use of the type and leaves the float rectangle empty, so a vehicle with a real
// extent has to set it or override getFloatRect().
bool Vehicle::init(VehicleType /*type*/) {
    if (!engine::Node::init()) return false;
    _floatRect = engine::Rect();
    _bubbles = nullptr;
    _bubblesEnabled = false;
    _navigationSound = kNoSound;
    return true;
}

float Vehicle::getGravity() const {
    return -30.0f * getPTMRatio();
}

engine::Vec2 Vehicle::getMinVelocity() const {
    return {-15.0f * getPTMRatio(), -18.0f * getPTMRatio()};
}

engine::Vec2 Vehicle::getMaxVelocity() const {
    return {20.0f * getPTMRatio(), 18.0f * getPTMRatio()};
}

// The gadget is looked up at each call, so enabling or disabling it takes effect at the next
// sub-step that reads the value.
float Vehicle::getMotorAcceleration() const {
    const GameState* state = getGameState();
    const bool accelerator = state && state->isGadgetEnabled(GadgetType::Accelerator);
    return (accelerator ? 80.0f : 40.0f) * getPTMRatio();
}

float Vehicle::getMotorDecceleration() const {
    const GameState* state = getGameState();
    const bool accelerator = state && state->isGadgetEnabled(GadgetType::Accelerator);
    return (accelerator ? -60.0f : -30.0f) * getPTMRatio();
}

float Vehicle::getSplashVelocityThreshold() const {
    return 3.0f * getPTMRatio();
}

float Vehicle::getFloatSpeed() const {
    return 10.0f * getPTMRatio();
}

// The parent is tested at run time, since a vehicle may have no parent yet or one that is not a
// rider.
VehicleRider* Vehicle::getCharacter() const {
    return dynamic_cast<VehicleRider*>(getParent());
}

SeaLayer* Vehicle::getSeaLayer() const {
    const auto* character = dynamic_cast<const CollisionNode*>(getParent());
    return character ? character->getSeaLayer() : nullptr;
}

GameState* Vehicle::getGameState() const {
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    return scene ? scene->getGameState() : nullptr;
}

GameLayer* Vehicle::getGameLayer() const {
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    return scene ? scene->getGameLayer() : nullptr;
}

// Only stores the wish and the offset. The emitter itself is made by updateBubbles() when the run
// is on.
void Vehicle::enableBubbles(const engine::Vec2& offset) {
    _bubblesEnabled = true;
    _bubblesOffset = offset;
}

// Can be called repeatedly: the id is reset after the first stop, and ids below 1 are not passed
// to the sound manager.
void Vehicle::stopNavigationSound() {
    if (_navigationSound > 0) SoundManager::stopEffect(_navigationSound);
    _navigationSound = kNoSound;
}

// Does nothing without a rider, a layer and a run state. During the run the loop follows the
// water: it stops when the vehicle leaves it and starts once on contact, since a valid id blocks a
// second start. Before the run or after death only the bubbles are switched off here.
void Vehicle::update(float /*dt*/) {
    VehicleRider* rider = getCharacter();
    GameLayer* layer = getGameLayer();
    const GameState* state = getGameState();
    if (!rider || !layer || !state) return;
    const bool touchingWater = rider->isTouchingWater();
    if (state->runStarted && !state->isPlayerDead(rider->getPlayer())) {
        if (!touchingWater) {
            stopNavigationSound();
        } else if (_navigationSound < 1) {
            // -1 while the effects volume is 0: tried again next sub-step.
            _navigationSound = SoundManager::playEffect(kNavigationSound, true, 1.0f);
        }
        if (_bubblesEnabled) updateBubbles(*rider, *layer, touchingWater);
    } else if (_bubbles && _bubbles->isActive()) {
        // Emission stops but the emitter is kept, so updateBubbles() can restart it when the
        // player is back.
        _bubbles->stopEmitting();
    }
}

// Creates the emitter on first use, or restarts a stopped one, then sets its rate, speed, colours
// and place anew. If creation fails, the next sub-step tries again.
void Vehicle::updateBubbles(VehicleRider& rider, GameLayer& layer, bool touchingWater) {
    if (!_bubbles) {
        _bubbles = ParticleManager::getInstance()->createParticlesWithFile(kBubblesFile);
        if (!_bubbles) return;
        // The emitter has to outlive its last particle, because it is restarted later.
        _bubbles->setAutoRemoveOnFinish(false);
        layer.addNodeInParticlesContainer(_bubbles.get());
    } else if (!_bubbles->isActive()) {
        _bubbles->restart();
    }
    const engine::Node* character = getParent();
    const bool aura = rider.isAuraEnabled();
    const bool backwards = character->getPositionX() < rider.getPreviousPositionX();
    float rate;
    // Out of the water or drifting backwards there are no bubbles unless the aura is on.
    // Acceleration is tested before the aura, so an accelerating rider gets 150 per second with or
    // without it; the aura alone gives 450, plain forward riding or standing still on the water
    // 50.
    if ((!touchingWater || backwards) && !aura)
        rate = kBubblesStill;
    else if (rider.isAccelerating())
        rate = kBubblesAccelerating;
    else if (aura)
        rate = kBubblesAura;
    else
        rate = kBubblesCruising;
    _bubbles->setEmissionRate(rate);

    const SeaLayer* sea = getSeaLayer();
    const float windowWidth = engine::Director::getInstance()->getWindowSize().width;
    // Half the wave speed, but at most half the window's width per second: waves at 600 in a 960
    // wide window give 300, at 1200 they give 480. Without a sea the speed is 0.
    _bubbles->setSpeed(std::min(0.5f * (sea ? sea->waveSpeed : 0.0f), 0.5f * windowWidth));
    _bubbles->setStartColor(withAlpha(layer.getWaterParticlesColorStart(), 1.0f));
    _bubbles->setEndColor(withAlpha(layer.getWaterParticlesColorEnd(), 0.0f));

    // The engine's rotation is clockwise degrees: the offset turns by -rotation radians.
    const float a = -character->getRotation() * 0.017453292f;
    const engine::Vec2& o = _bubblesOffset;
    // The emitter hangs in the layer and not under the character, so the character's position and
    // rotation are applied by hand. At a rotation of 90 degrees an offset of (10, 0) ends up 10
    // points below the character.
    engine::Vec2 p(character->getPositionX() + o.x * std::cos(a) - o.y * std::sin(a),
                   character->getPositionY() + o.x * std::sin(a) + o.y * std::cos(a));
    // Keeps the bubbles from appearing above the surface when the vehicle tilts or jumps.
    if (sea) p.y = std::min(p.y, sea->getSeaHeightWithX(p.x));
    _bubbles->setPosition(p);
}

// Queues the explosions at 0, 0.25 and so on up to 1.25 s, and the sequence ends after a last
// pause at 1.5 s. The area is captured by value, because the callbacks run long after this call
// has returned.
void Vehicle::runExplosion(const engine::Size& area) {
    engine::Vector<engine::Action*> steps;
    for (int i = 0; i < kExplosions; ++i) {
        steps.pushBack(engine::CallFunc::create([this, area] { explode(area); }));
        steps.pushBack(engine::DelayTime::create(kExplosionInterval));
    }
    runAction(engine::Sequence::createWithArray(steps));
}

// Reads the character's position at the moment of each explosion, so the chain follows a moving
// character.
void Vehicle::explode(const engine::Size& area) {
    GameLayer* layer = getGameLayer();
    const engine::Node* character = getParent();
    if (!layer || !character) return;
    const int a = std::rand() % 10;
    const int b = std::rand() % 10;
    // The random digits 0 to 9 give offsets from -0.5 to 0.4 of the area: at a width of 200 that
    // is -100 to 80 points from the character, and 5 is the middle.
    const engine::Vec2 at(character->getPositionX() + area.width * (0.1f * a - 0.5f),
                          character->getPositionY() + area.height * (0.1f * b - 0.5f));
    layer->addBigExplosion(at);
    layer->playRandomExplosion();
}

// With a float rectangle from -40 and 80 wide, a fraction of 0.25 lies 20 points left of the
// character and 0.75 lies 20 points right. The rotation is not taken into account.
float Vehicle::splashX(float fraction) const {
    const engine::Node* character = getParent();
    const float x = character ? character->getPositionX() : 0.0f;
    return x + _floatRect.origin.x + fraction * _floatRect.size.width;
}

void Vehicle::runAnimationJump() {
    if (GameLayer* layer = getGameLayer()) {
        layer->addWaterSplash(splashX(0.25f));
        layer->addWaterJumpSplash(splashX(0.25f));
    }
}

void Vehicle::runAnimationDive() {
    if (GameLayer* layer = getGameLayer()) layer->addWaterSplash(splashX(0.75f));
}

void Vehicle::runAnimationSplash() {
    if (GameLayer* layer = getGameLayer()) {
        layer->addWaterSplash(splashX(0.25f));
        layer->addWaterSplash(splashX(0.75f));
    }
}

// update() leaves a playing loop alone once the player is dead, so it has to be silenced here.
// While the player still counts as alive, an update on the water would start it again.
void Vehicle::runAnimationDie() {
    stopNavigationSound();
}
