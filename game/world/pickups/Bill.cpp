/*
 * Moves a banknote through a rise, a swaying fall and a burst into coins. While rising it is
 * driven by the velocity in _motion; once that stops pointing up, startSway hands the fall to a
 * repeating action, and the action's tag is what tells update which phase it is in. burst pays
 * nothing itself: it sends off coin sprites, and arriveFlyingCoin credits each one at the end of
 * its flight, after the note has gone.
 */
#include "world/pickups/Bill.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "rewards/Achievement.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"

namespace {

constexpr int kSpriteTag = 1;
constexpr float kDegrees = 0.017453292f;
const std::vector<std::string> kPickUp = {"coinPickUp01.ogg", "coinPickUp02.ogg", "coinPickUp03.ogg"};

// Turns a direction into node degrees with the sign reversed from atan2: a vector pointing
// straight up gives -90, one pointing right gives 0.
float rotationOf(const engine::Vec2& v) {
    return -std::atan2(v.y, v.x) * 57.29578f;
}

// One coin of a burst reaching the HUD: counted into the run and the profile (not into the
// coins collected while dead).
void arriveFlyingCoin(int value) {
    GameManager::getInstance()->_money += value;
    // The note is already removed when a coin lands, so the run is looked up through the static
    // accessor. With no scene or run state, only the profile balance grows.
    GameScene* scene = GameState::getGameScene();
    if (GameState* state = scene ? scene->getGameState() : nullptr) {
        state->coins += value;
        Achievement::didPickMoney(state);
    }
}

} // namespace

Bill* Bill::create() {
    return engine::createRef(new (std::nothrow) Bill(), [&](Bill* o) { return o->init(); });
}

bool Bill::init() {
    if (!GameEntity::init()) return false;
    engine::Sprite* sprite = createWorldSprite("billBill01.png");
    sprite->setScale(1.2f);
    addChild(sprite, 0, kSpriteTag);
    if (engine::Action* loop = createLoopAnimation("billBill%.2d.png", 10, 0.05f)) sprite->runAction(loop);
    // Launches at -45 to 44; the tilt below is drawn separately, from -15 to 14 degrees.
    _motion.launch(rand() % 90 - 45);
    setRotation(static_cast<float>(rand() % 30 - 15));
    return true;
}

void Bill::createBody() {
    createBodyWithShape("bill");
}

bool Bill::isSwaying() const {
    return getActionByTag(kSwayTag) != nullptr;
}

void Bill::update(float dt) {
    // A touch is tested before the water, so a note caught on the frame it reaches the surface
    // still pays. burst removes the note, hence the immediate return.
    if (_motion.findCollector(this) >= 0) {
        burst();
        return;
    }
    engine::Vec2 p = getPosition();
    // A NaN height fails every comparison, so without this test the water check would never remove
    // such a note.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        removeFromParent();
        return;
    }
    if (const SeaLayer* sea = getSeaLayer()) {
        if (p.y <= sea->getSeaHeightWithX(p.x)) {
            if (PlayHost* host = PlayHost::of(this)) host->addSmallWaterImpact(p.x);
            removeFromParent();
            return;
        }
    }
    if (!isSwaying()) {
        engine::Vec2& v = _motion.velocity;
        // From this point the velocity no longer moves the note; on the frame of the switch only
        // the magnet can shift it directly.
        if (v.y <= 0.0f) {
            startSway();
        } else {
            v.x *= _motion.row().airDamping;
            v.y -= PickupMotion::kGravity * getPTMRatio() * dt;
            setPosition(getPosition() + v * dt);
        }
    }
    // Applied in both phases, straight to the position, so it adds to the rise or the sway.
    const engine::Vec2 pull = getMagnetPull(this);
    if (pull.x != 0.0f || pull.y != 0.0f)
        setPosition(getPosition() + pull * (PickupMotion::kMagnetSpeed * getPTMRatio() * dt));
}

void Bill::startSway() {
    engine::Node* sprite = getChildByTag(kSpriteTag);
    const engine::Size size = sprite ? sprite->getContentSize() : engine::Size();
    const float w = size.width, h = size.height;
    // Control points are relative to where each move starts. One move right and one left cancel
    // out sideways and drop the note by two sprite heights in 2 s; a sprite 40 points high sinks
    // 40 points per second on average.
    auto* right = engine::BezierBy::create(1.0f, engine::BezierConfig{engine::Vec2(0.33f * w, -0.7f * h),
                                                                      engine::Vec2(0.66f * w, -0.9f * h),
                                                                      engine::Vec2(w, -h)});
    auto* left = engine::BezierBy::create(1.0f, engine::BezierConfig{engine::Vec2(-0.33f * w, -0.7f * h),
                                                                     engine::Vec2(-0.66f * w, -0.9f * h),
                                                                     engine::Vec2(-w, -h)});
    engine::Action* sway = runAction(engine::RepeatForever::create(engine::Sequence::create(right, left)));
    // isSwaying looks for this tag; without it update would start another sway on every frame.
    sway->setTag(kSwayTag);
}

void Bill::burst() {
    PlayHost* host = PlayHost::of(this);
    const engine::Vec2 start = getPosition();
    if (host) host->addPickEntityParticles(start);
    SoundManager::playRandomEffect(kPickUp);
    stopActionByTag(kSwayTag);
    if (engine::Node* sprite = getChildByTag(kSpriteTag)) sprite->setVisible(false);
    const engine::Vec2 target = host ? host->getCoinIconPosition() : start;
    const engine::Vec2 d = target - start;
    const GameState* state = getGameState();
    // Read once and copied into each coin's callback, so a gadget change during the flight does
    // not alter the payout.
    const int value = state && state->isGadgetEnabled(GadgetType::DoubleMoney) ? 2 : 1;

    for (int i = 0; i < kCoins; ++i) {
        engine::Sprite* coin = createWorldSprite("coinCoin01.png");
        coin->setPosition(start);
        // The coins must not be children of the note, which is removed at the end of this method.
        if (host) {
            host->addNodeInParticlesContainer(coin);
        } else if (engine::Node* parent = getParent()) {
            parent->addChild(coin);
        }
        if (engine::Action* loop = createLoopAnimation("coinCoin%.2d.png", 9, 0.05f)) coin->runAction(loop);
        // Each coin takes its own time of 1 to 2 s, so they land one after another. The shrink,
        // the flight and the trail's turn share it and end together.
        const float t = 1.0f + static_cast<float>(static_cast<double>(rand()) / 2147483648.0);
        const float fi = static_cast<float>(i);
        // Fans the paths out around the straight line to the target: the first control points are
        // turned by -80, -40, 0, 40 and 80 degrees at a quarter of the distance, the second by -30
        // to 30 at 0.66 of it. The middle coin, i = 2, flies straight.
        const engine::Vec2 c1 = start + d.rotated(engine::Vec2(), (-80.0f + 40.0f * fi) * kDegrees) * 0.25f;
        const engine::Vec2 c2 = start + d.rotated(engine::Vec2(), (-30.0f + 15.0f * fi) * kDegrees) * 0.66f;
        coin->runAction(engine::ScaleTo::create(t, 0.0f));
        // The coin is credited before RemoveSelf takes it away.
        coin->runAction(engine::Sequence::create(
            engine::EaseExponentialOut::create(
                engine::BezierTo::create(t, engine::BezierConfig{c1, c2, target})),
            engine::CallFunc::create([value] { arriveFlyingCoin(value); }), engine::RemoveSelf::create()));

        engine::Sprite* trail = createWorldSprite("coinTrail.png");
        trail->setBlendFunc(engine::kAdditive);
        trail->setScaleY(4.0f);
        trail->setScaleX(8.0f);
        trail->setOpacity(128);
        const engine::Size size = coin->getContentSize();
        trail->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        // A Bezier curve leaves along c1 - start and arrives along target - c2, so the trail turns
        // from the first heading to the second, with the same easing as the flight.
        trail->setRotation(rotationOf(c1 - start));
        coin->addChild(trail, 1);
        trail->runAction(
            engine::EaseExponentialOut::create(engine::RotateTo::create(t, rotationOf(target - c2))));
    }
    removeFromParent();
}
