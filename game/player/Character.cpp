/*
 * Builds and drives a player's character: a collision node with the rider, the vehicle and effect
 * sprites as tagged children, and a replaceable state object that gets the updates, jumps and
 * dives. Rider and vehicle start hidden; start plays the entry, where player 1 bursts out of a
 * crate and player 2 drops in, and both end in the running state. In a sub-step the state goes
 * first, then rider and vehicle, then, once the run is on, gadgets, fire and waiting requests. A
 * state may be replaced during its own call, so calls into it are wrapped in a StateCall.
 */
#include "player/Character.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "catalogue/WeaponConfig.h"
#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "core/ui/AnimationHelper.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Animation.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "player/Avatar.h"
#include "player/CharacterState.h"
#include "player/Vehicle.h"
#include "player/states/CharacterStateEntry.h"
#include "player/states/CharacterStateFlying.h"
#include "player/states/CharacterStateRunning.h"
#include "rewards/Achievement.h"

namespace {
constexpr const char* kCrateFrame = "containerBoxBox.png";
constexpr float kCrateLift = 0.2f; // of the crate's height, above the float rectangle's middle
constexpr const char* kMagnetParticles = "particlesMagnet.plist";
constexpr const char* kOverchargeFrame = "gunOvercharge.png";
constexpr float kOverchargeScale = 2.0f;
constexpr float kOverchargePulse = 0.25f; // s each way
constexpr uint8_t kOverchargeDim = 160;
constexpr float kDropInHeight = 1.25f; // of the running scene's content height

// The crate's holes, as points of the crate normalised to its size, one per shot mod 5.
constexpr int kCrateShots = 10;
constexpr float kCrateShotInterval = 0.1f;
constexpr float kCrateShotSpread = 1.1f; // of the crate's size, from its centre
constexpr float kCrateShotTravel = 3.0f; // crate widths
constexpr float kCrateShotFlight = 0.25f;
constexpr float kCrateEndDelay = 0.5f; // after the last shot's flight
constexpr int kCrateHoles = 5;
constexpr engine::Vec2 kCrateHolePoints[kCrateHoles] = {
    {0.96f, 0.78f}, {0.96f, 0.46f}, {0.95f, 0.60f}, {0.90f, 0.48f}, {0.90f, 0.68f},
};
constexpr int kCratePieces = 12;
constexpr float kCratePieceTime = 1.0f;

constexpr const char* kAuraFrame = "aura01.png";
constexpr const char* kAuraPattern = "aura%.2d.png";
constexpr int kAuraFrames = 4;
constexpr float kAuraFrameDelay = 0.05f;
constexpr float kAuraScale = 5.0f;
constexpr float kAuraPulse = 0.1f;
constexpr uint8_t kAuraDim = 180;
constexpr const char* kAuraLoop = "advanceLoop.ogg";
constexpr const char* kAuraEnd = "advanceFinish.ogg";

// Minus 180 / pi: a node's rotation is in degrees clockwise, while radians grow counter-clockwise,
// so pi / 2, straight up, becomes -90.
constexpr float kRadiansToRotation = -57.29578f;
} // namespace

// Counts the calls into the state that are under way; when the outermost returns, the states
// replaced meanwhile are deleted.
class Character::StateCall {
public:
    explicit StateCall(Character& character) : _character(character) { ++_character._stateCalls; }
    ~StateCall() {
        // An inner call returns into code of a state that may already have been replaced, so
        // deletion has to wait until the count is back at 0.
        if (--_character._stateCalls == 0) _character.releaseRetiredStates();
    }
    StateCall(const StateCall&) = delete;
    StateCall& operator=(const StateCall&) = delete;

private:
    Character& _character;
};

Character* Character::create(AvatarType avatar, VehicleType vehicle, int player) {
    auto* character = new (std::nothrow) Character();
    if (!character) return nullptr;
    character->init(avatar, vehicle, player);
    character->autorelease();
    return character;
}

Character::~Character() {
    // The states were given a pointer to the character, so they are destroyed while its members
    // still exist. finish is not called here.
    _state.reset();
    _retired.clear();
}

bool Character::init(AvatarType avatar, VehicleType vehicle, int player) {
    if (!CollisionNode::init()) return false;
    _material = CollisionMaterial::Flesh;
    // Any number but 1 becomes 2, so the tests of _player have two cases to tell apart.
    _player = player == 1 ? 1 : 2;
    _avatarType = avatar;
    _vehicleType = vehicle;
    _fireTimer = 0.0f;
    // An age of kRequestLife means that no request is waiting.
    _jumpRequestAge = _diveRequestAge = kRequestLife;
    _previousPosition = _velocity = engine::Vec2::ZERO;
    _rebornRunning = false;
    _auraSound = 0;
    _retired.reserve(2);

    setCascadeColorEnabled(true);
    if (Avatar* rider = Avatar::create(avatar)) {
        // Hidden until dropIn or beginPlay shows it, as is the vehicle below.
        rider->setVisible(false);
        rider->setCascadeColorEnabled(true);
        addChild(rider, kAvatarZ, kAvatarTag);
    }
    if (Vehicle* mount = Vehicle::create(vehicle)) {
        mount->setVisible(false);
        mount->setCascadeColorEnabled(true);
        addChild(mount, kVehicleZ, kVehicleTag);
    }
    // Has to follow the adding of the vehicle, which supplies the name of the body's shape.
    createBody();
    updateFastCollisions();

    if (_player == 1) {
        engine::Sprite* crate = engine::Sprite::createWithSpriteFrameName(kCrateFrame);
        if (!crate) crate = engine::Sprite::create(); // without its art the crate still times the entry
        if (crate) {
            const engine::Rect floatRect = getVehicle() ? getVehicle()->getFloatRect() : engine::Rect();
            // With a float rectangle that starts at -20 and is 40 high, and a crate 100 high, y is
            // -20 + 20 + 20 = 20. Without a vehicle the rectangle is empty and the lift alone
            // remains.
            crate->setPosition(0.0f, floatRect.origin.y + 0.5f * floatRect.size.height +
                                         kCrateLift * crate->getContentSize().height);
            addChild(crate, kCrateZ, kCrateTag);
        }
    }
    if (engine::ParticleSystem* magnet =
            ParticleManager::getInstance()->createParticlesWithFile(kMagnetParticles)) {
        magnet->setPosition(engine::Vec2::ZERO);
        magnet->setPositionType(engine::ParticleSystem::PositionType::Grouped);
        // The emitter is stopped until start restarts it. If it removed itself on finishing, the
        // lookup by tag could find nothing by then.
        magnet->setAutoRemoveOnFinish(false);
        magnet->stopEmitting();
        addChild(magnet, kMagnetZ, kMagnetTag);
    }

    // setState runs the new state's start at once, so the children and the body above are already
    // in place. Player 2 waits in the plain CharacterState until dropIn.
    if (_player == 1)
        setState(new CharacterStateEntry());
    else
        setState(new CharacterState());

    const WeaponConfig* pistol = WeaponConfig::getWeapon(WeaponType::Pistol);
    // The level is read once, here. The glow child is what makes update call updateOvercharge, so
    // without a pistol at its top level that call is left out.
    if (pistol && pistol->level == WeaponConfig::kMaxLevel) {
        engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName(kOverchargeFrame);
        if (!glow) glow = engine::Sprite::create(); // the overcharge works without its art
        if (glow) {
            glow->setBlendFunc(engine::kAdditive);
            glow->setScale(kOverchargeScale);
            glow->setVisible(false);
            // Half a second a round: 0.25 s down to opacity 160 and 0.25 s back to 255.
            glow->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::FadeTo::create(kOverchargePulse, kOverchargeDim),
                                         engine::FadeTo::create(kOverchargePulse, 255))));
            addChild(glow, kOverchargeZ, kOverchargeTag);
        }
    }
    return true;
}

// The cast is unchecked, so the tag must stay reserved for the Avatar added in init. Null if that
// could not be made, which the callers here test.
Avatar* Character::getAvatar() const {
    return static_cast<Avatar*>(getChildByTag(kAvatarTag));
}

Vehicle* Character::getVehicle() const {
    return static_cast<Vehicle*>(getChildByTag(kVehicleTag));
}

// --- States ------------------------------------------------------------------------------------

void Character::setState(CharacterState* state) {
    // Takes ownership at once. A null argument leaves the character without a state, which is why
    // _state is tested before use.
    std::unique_ptr<CharacterState> next(state);
    if (_state) {
        // This call counts too, so a count of 1 below means that no state code is further up the
        // stack. When a state's update calls setState the count is 2: the old object moves to
        // _retired and lives until that update has returned.
        StateCall call(*this);
        _state->finish();
        // Still inside one of its own operations: it goes when that returns.
        if (_stateCalls > 1)
            _retired.push_back(std::move(_state));
        else
            _state.reset();
    }
    _state = std::move(next);
    if (_state) {
        // start may itself call setState; the count keeps the new state alive until its start has
        // returned.
        StateCall call(*this);
        _state->setCharacter(this);
        _state->start();
    }
}

void Character::releaseRetiredStates() {
    _retired.clear();
}

// A state derived from CharacterStateFlying counts as flying too; having no state counts as not
// flying.
bool Character::isFlying() const {
    return dynamic_cast<const CharacterStateFlying*>(_state.get()) != nullptr;
}

// --- Per sub-step ------------------------------------------------------------------------------

void Character::update(float dt) {
    if (_state) {
        StateCall call(*this);
        _state->update(dt);
    }
    // Rider and vehicle follow the state, so they work with what it has set in this sub-step. They
    // are updated before the run begins as well.
    if (Avatar* rider = getAvatar()) rider->update(dt);
    if (Vehicle* mount = getVehicle()) mount->update(dt);

    engine::Node* glow = getChildByTag(kOverchargeTag);
    GameState* state = getGameState();
    // Gadgets, fire and requests wait for the run and end with the player's death. The glow is
    // hidden here because updateOvercharge is not reached.
    if (!state || !state->runStarted || state->isPlayerDead(_player)) {
        if (glow) glow->setVisible(false);
        return;
    }

    updateGadgetsAndFire(dt);

    // A request is offered to the state in each sub-step until it is accepted or reaches
    // kRequestLife, so a press slightly too early still counts. It is tried before it ages, so a
    // new one gets at least one attempt. _state is tested again because the calls above may have
    // changed it.
    if (_jumpRequestAge < kRequestLife && _state) {
        StateCall call(*this);
        if (_state->jump()) _jumpRequestAge = kRequestLife;
    }
    _jumpRequestAge += dt;
    // Comes after the jump, so when both wait, the dive goes to whatever state the jump has left.
    if (_diveRequestAge < kRequestLife && _state) {
        StateCall call(*this);
        if (_state->dive()) _diveRequestAge = kRequestLife;
    }
    _diveRequestAge += dt;

    if (glow) updateOvercharge(glow);
}

// Records the request by setting its age to 0; update makes the attempt. Pressing again before
// that renews the same request and does not queue a second.
void Character::jump() {
    _jumpRequestAge = 0.0f;
}

void Character::dive() {
    _diveRequestAge = 0.0f;
}

void Character::setPosition(const engine::Vec2& position) {
    // The position being left becomes the previous one, so after two moves in one sub-step only
    // the last leg can be seen.
    _previousPosition = getPosition();
    // Qualified with the base class, since a plain call would come back here without end.
    CollisionNode::setPosition(position);
}

void Character::setPosition(float x, float y) {
    // Goes through the overload above, so that this form records the previous position too.
    setPosition(engine::Vec2(x, y));
}

void Character::createBody() {
    Vehicle* mount = getVehicle();
    // Without a vehicle there is no shape to use, and a repeated call keeps the body already made.
    if (!mount || getBody()) return;
    createBodyWithShape(mount->getBodyShapeName().c_str());
}

bool Character::isTouchingWater() const {
    const Vehicle* mount = getVehicle();
    const SeaLayer* sea = getSeaLayer();
    if (!mount || !sea) return false;
    const engine::Vec2& p = getPosition();
    // Compares the lower edge of the float rectangle with the sea at the character's x. At y = 100
    // with an edge at -30, a sea height of 75 touches and one of 70 does not.
    return p.y + mount->getFloatRect().origin.y < sea->getSeaHeightWithX(p.x);
}

bool Character::isAccelerating() const {
    const GameState* state = getGameState();
    const GameLayer* layer = getGameLayer();
    const SeaLayer* sea = getSeaLayer();
    const Vehicle* mount = getVehicle();
    if (!state || !layer || !sea || !mount || !state->runStarted || state->isPlayerDead(_player))
        return false;
    const engine::Vec2& p = getPosition();
    // The same water test as isTouchingWater: a vehicle above the water is not accelerating, even
    // with the button held.
    return sea->getSeaHeightWithX(p.x) > p.y + mount->getFloatRect().origin.y &&
           layer->isPressingRunningButton(_player);
}

// --- Start of play -----------------------------------------------------------------------------

void Character::start() {
    // Player 1's path leads to beginPlay, which sets the run going; player 2 comes in on a timer
    // of its own.
    if (_player == 1)
        runCrateBurst();
    else
        runAction(engine::Sequence::create(engine::DelayTime::create(kDropInDelay),
                                           engine::CallFunc::create([this] { dropIn(); })));
    const GameState* state = getGameState();
    auto* magnet = static_cast<engine::ParticleSystem*>(getChildByTag(kMagnetTag));
    if (state && magnet && state->isGadgetEnabled(GadgetType::Magnet)) magnet->restart();
}

void Character::dropIn() {
    if (Avatar* rider = getAvatar()) rider->setVisible(true);
    if (Vehicle* mount = getVehicle()) mount->setVisible(true);
    const GameLayer* layer = getGameLayer();
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const float x = layer ? layer->getMaxLimitGamePositionX() : getPositionX();
    // Above the top of the scene: a content height of 720 gives y = 900.
    const float y = kDropInHeight * (scene ? scene->getContentSize().height : 0.0f);
    setPosition(x, y);
    // setPosition has just stored the old place as the previous position. Overwriting it keeps
    // this placement from looking like a movement, and is done before the running state starts.
    _previousPosition = getPosition();
    setState(new CharacterStateRunning());
}

void Character::runCrateBurst() {
    auto* crate = static_cast<engine::Sprite*>(getChildByTag(kCrateTag));
    // Without a crate there is no effect to wait for, so play begins at once.
    if (!crate) {
        beginPlay();
        return;
    }
    const engine::Size size = crate->getContentSize();
    const engine::Vec2 centre(0.5f * size.width, 0.5f * size.height);
    for (int i = 0; i < kCrateShots; ++i) {
        // Ten shots share five holes: shots 0 and 5 both use hole 0, half a second apart.
        const int hole = i % kCrateHoles;
        const engine::Vec2& uv = kCrateHolePoints[hole];
        const float delay = static_cast<float>(i) * kCrateShotInterval;
        // In the character's coordinates, slightly outside the hole. For hole 0, (0.96, 0.78), on
        // a crate 200 by 100 the offset from the crate's position is (0.46 * 200 * 1.1, 0.28 * 100
        // * 1.1) = (101.2, 30.8).
        const engine::Vec2 from =
            crate->getPosition() + engine::Vec2((uv.x - 0.5f) * size.width * kCrateShotSpread,
                                                (uv.y - 0.5f) * size.height * kCrateShotSpread);
        // y is centred and x is not, so the shots fly to the right and fan out a little up or
        // down. Hole 0 gives (0.96, 0.28), already of length 1, and with a width of 200 a travel
        // of (576, 168).
        const engine::Vec2 direction = engine::Vec2(uv.x, uv.y - 0.5f).getNormalized();
        const engine::Vec2 travel = direction * (kCrateShotTravel * size.width);
        const float rotation = engine::Vec2(1.0f, 0.0f).angleTo(direction) * kRadiansToRotation;

        char holeFrame[40];
        std::snprintf(holeFrame, sizeof holeFrame, "containerBoxHole%.2d.png", hole + 1);
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(holeFrame)) {
            // Placed at the crate's centre whichever hole it shows. As a child of the crate it
            // goes away with it in burstCrate.
            sprite->setPosition(centre);
            sprite->setOpacity(0);
            crate->addChild(sprite);
            // Opacity 0 and then a fade of no length make the sprite appear at one moment, when
            // its delay is over. The tracer and the bullet do the same.
            sprite->runAction(
                engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeIn::create(0.0f)));
        }
        engine::Sprite* tracer = engine::Sprite::createWithSpriteFrameName("gunHeavyMachineGunTrail.png");
        if (!tracer) tracer = engine::Sprite::create(); // its burst and sound come without the art too
        if (tracer) {
            tracer->setScaleX(2.0f);
            tracer->setBlendFunc(engine::kAdditive);
            tracer->setPosition(from);
            tracer->setRotation(rotation);
            tracer->setOpacity(0);
            addChild(tracer, 1);
            engine::Sprite* t = tracer;
            tracer->runAction(engine::Sequence::create(
                engine::DelayTime::create(delay), engine::CallFunc::create([this, t] {
                    // The tracer's position is in its parent's coordinates, so the parent has to
                    // convert it. The move comes later in the sequence, so the burst appears at
                    // the starting point.
                    if (GameLayer* layer = getGameLayer())
                        layer->addBurstBig(t->getParent()->convertToWorldSpace(t->getPosition()),
                                           t->getRotation());
                    SoundManager::playRandomEffect(
                        {"pistolHitWood01.ogg", "pistolHitWood02.ogg", "pistolHitWood03.ogg"});
                }),
                engine::FadeIn::create(0.0f),
                engine::Spawn::create(engine::MoveBy::create(kCrateShotFlight, travel),
                                      engine::FadeOut::create(kCrateShotFlight))));
        }
        if (engine::Sprite* bullet = engine::Sprite::createWithSpriteFrameName("gunHeavyMachineGun.png")) {
            bullet->setPosition(from);
            bullet->setRotation(rotation);
            bullet->setOpacity(0);
            addChild(bullet, 2);
            bullet->runAction(engine::Sequence::create(
                engine::DelayTime::create(delay), engine::FadeIn::create(0.0f),
                engine::Spawn::create(engine::MoveBy::create(kCrateShotFlight, travel),
                                      engine::FadeOut::create(kCrateShotFlight))));
        }
    }
    // The crate ends 0.5 s after the last bullet's flight; timed on the character, so that it ends
    // whether or not the bullets' art exists.
    const float end =
        static_cast<float>(kCrateShots - 1) * kCrateShotInterval + kCrateShotFlight + kCrateEndDelay;
    // 9 * 0.1 + 0.25 + 0.5 = 1.65 s from the beginning of the burst.
    runAction(engine::Sequence::create(engine::DelayTime::create(end),
                                       engine::CallFunc::create([this] { burstCrate(); })));
}

void Character::burstCrate() {
    auto* crate = static_cast<engine::Sprite*>(getChildByTag(kCrateTag));
    GameLayer* layer = getGameLayer();
    if (crate && layer) {
        const engine::Size size = crate->getContentSize();
        for (int j = 0; j < kCratePieces; ++j) {
            char frame[40];
            // Frames 1, 2 and 3 take turns, so the twelve pieces show each of them four times.
            std::snprintf(frame, sizeof frame, "containerBoxPiece%.2d.png", j % 3 + 1);
            // Drawn whether or not the art exists: a run replays from its seed either way.
            const float rotation = static_cast<float>(rand() % 360);
            // The draw of -50..49 becomes -1 to 0.98 crate widths: -200 to 196 for a width of 200.
            // The height below is 0.25 to 2.24 crate heights. Adding, dropping or reordering a
            // draw would shift every later rand result of the run.
            const float dx = size.width * static_cast<float>((rand() % 100) - 50) * 0.01f * 2.0f;
            const float height = static_cast<float>((rand() % 200) + 25) * 0.01f * size.height;
            engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(frame);
            if (!piece) continue;
            piece->setPosition(getPosition());
            piece->setRotation(rotation);
            // Goes to the layer and not to the crate, which is removed below while the pieces are
            // still flying.
            layer->addNodeInParticlesContainer(piece);
            piece->runAction(engine::Sequence::create(
                engine::Spawn::create(
                    engine::FadeOut::create(kCratePieceTime),
                    engine::JumpBy::create(kCratePieceTime, engine::Vec2(dx, 0.0f), height, 1)),
                engine::RemoveSelf::create()));
        }
    }
    if (crate) crate->removeFromParent();
    if (layer) layer->addHugeExplosion(getPosition());
    SoundManager::playEffect("boxExplosion.ogg");
    beginPlay();
}

void Character::beginPlay() {
    if (Avatar* rider = getAvatar()) rider->setVisible(true);
    if (Vehicle* mount = getVehicle()) mount->setVisible(true);
    // Done before the test for the game state, so the character enters the running state even
    // without a play scene; what follows needs the run's data.
    setState(new CharacterStateRunning());
    GameState* state = getGameState();
    if (!state) return;
    if (!state->tutorial)
        runAction(engine::Sequence::create(engine::DelayTime::create(kArmoryDelay),
                                           engine::CallFunc::create([this] {
                                               // Looked up when the delay is over and not captured
                                               // earlier, as the running scene may have changed by
                                               // then.
                                               GameScene* scene = getGameScene();
                                               const GameState* run = getGameState();
                                               if (!scene || !run) return;
                                               const float seconds = run->getCurrentLevelTargetTime();
                                               scene->showArmory(seconds, 1);
                                               if (run->numPlayers == 2) scene->showArmory(seconds, 2);
                                           })));
    // Opens the gate in Character::update and Avatar::update, so fire, gadgets, requests and the
    // rider's return to rest begin from here.
    state->runStarted = true;
    SoundManager::playBackgroundMusic("musicLevel.ogg", true);
    Achievement::didGameStart(state);
}

// --- Aura --------------------------------------------------------------------------------------

bool Character::isAuraEnabled() const {
    // The child itself is the flag, so there is no separate field to keep in step with it.
    return getChildByTag(kAuraTag) != nullptr;
}

void Character::enableAura(bool on) {
    // A second "on" would add another aura and lose the handle of the first sound loop; a second
    // "off" would play the ending again.
    if (on == isAuraEnabled()) return;
    if (!on) {
        removeChildByTag(kAuraTag);
        SoundManager::stopEffect(_auraSound);
        SoundManager::playEffect(kAuraEnd);
        _auraSound = -1;
        return;
    }
    engine::Sprite* aura = engine::Sprite::createWithSpriteFrameName(kAuraFrame);
    if (!aura) aura = engine::Sprite::create(); // the tag is what the aura's users ask for
    aura->setScale(kAuraScale);
    aura->setBlendFunc(engine::kAdditive);
    addChild(aura, kAuraZ, kAuraTag);
    engine::Animation* frames = engine::Animation::createWithSpriteFrames(
        AnimationHelper::getSpriteFrames(kAuraPattern, kAuraFrames), kAuraFrameDelay);
    if (engine::Action* loop = AnimationHelper::createActionAnimationRepeatForever(frames))
        aura->runAction(loop);
    // Runs beside the frame loop: that one changes the picture, this one the opacity, down to 180
    // and back in 0.2 s.
    aura->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(kAuraPulse, kAuraDim), engine::FadeTo::create(kAuraPulse, 255))));
    // The loop goes on until it is stopped, so its handle is kept for the branch that turns the
    // aura off.
    _auraSound = SoundManager::playEffect(kAuraLoop, true);
}

// --- Animation forwarders ----------------------------------------------------------------------

void Character::runAnimationAcceleration() {
    // Without a vehicle nothing happens. This and the forwarders down to the splash reach the
    // vehicle alone.
    if (Vehicle* mount = getVehicle()) mount->runAnimationAcceleration();
}

void Character::runAnimationDecceleration() {
    if (Vehicle* mount = getVehicle()) mount->runAnimationDecceleration();
}

void Character::runAnimationJump() {
    if (Vehicle* mount = getVehicle()) mount->runAnimationJump();
}

void Character::runAnimationDive() {
    if (Vehicle* mount = getVehicle()) mount->runAnimationDive();
}

void Character::runAnimationSplash() {
    if (Vehicle* mount = getVehicle()) mount->runAnimationSplash();
}

void Character::runAnimationDie() {
    // Unlike the forwarders above, this reaches the rider too; each part is tested by itself, so
    // one can die without the other.
    if (Avatar* rider = getAvatar()) rider->runAnimationDie();
    if (Vehicle* mount = getVehicle()) mount->runAnimationDie();
}
