/*
 * Moves a collectible through one table row per kind, so the steps below branch on the row's
 * fields and not on the kind itself. A sub-step asks findCollector first, then move, then
 * shouldLeave; move either lands the pickup, flies it or, once floating is set, drifts or sinks
 * it. The shared state is velocity and floating, which land changes once and launch prepares.
 * Positions that stop being finite are left still by move and reported by shouldLeave, so the
 * owner can remove the pickup.
 */
#include "world/pickups/Pickup.h"

#include <cmath>

#include "core/media/SoundManager.h"
#include "engine/Director.h"
#include "play/Box2DHelpers.h"
#include "play/GameEntity.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "world/PlayHost.h"

namespace {

using E = GameEntityType;
// The sound lists must stay above kPickups: its rows copy them during static initialization, which
// runs in order of definition within a source file, so a list defined later would be copied before
// it was built.
const std::vector<std::string> kCoinWater = {"waterCoinDrop01.ogg", "waterCoinDrop02.ogg"};
const std::vector<std::string> kDropWater = {"waterDrop01.ogg", "waterDrop02.ogg"};
const std::vector<std::string> kNone;

PickupRow row(E type, bool angle, CollectorTest test, Landing landing, Afloat afloat, BottomEdge bottom,
              bool stops, float damping, const std::vector<std::string>& sounds) {
    return PickupRow{type, angle, test, landing, afloat, bottom, stops, damping, sounds};
}

using C = CollectorTest;
using L = Landing;
using A = Afloat;
using B = BottomEdge;
// The table of differences; the power-ups 9..22 and the letters 23..27 share their rows.
// clang-format off
const PickupRow kPickups[] = {
    //  kind               at an angle test  lands when           afloat     leaves also   stops  damping water sounds
    row(E::Coin,           true,       C::A, L::FallingAtSurface, A::Drifts, B::Zero,       false, 0.99f, kCoinWater),
    row(E::Bill,           true,       C::A, L::Never,            A::Drifts, B::None,       false, 0.99f, kNone),
    row(E::SpecialCoin,    false,      C::A, L::AtSurface,        A::Sinks,  B::TenthBelow, true,  1.0f,  kDropWater),
    row(E::PokerChip,      false,      C::A, L::AtSurface,        A::Sinks,  B::TenthBelow, true,  1.0f,  kDropWater),
    row(E::PowerUpSamba,   false,      C::B, L::AtSurface,        A::Drifts, B::None,       false, 1.0f,  kDropWater),
    row(E::BonusB,         false,      C::B, L::AtSurface,        A::Drifts, B::None,       false, 1.0f,  kDropWater),
    row(E::Shamrock,       false,      C::A, L::BelowSurface,     A::Drifts, B::Zero,       true,  1.0f,  kDropWater),
};
// clang-format on

bool isFinite(const engine::Vec2& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

// Folds each power-up kind onto the samba's row and each letter onto the first letter's, then
// searches the table. The type field of the result is therefore the row's own and may differ from
// the kind asked for. The pointer leads into the static table and needs no release.
const PickupRow* findPickupRow(GameEntityType type) {
    const int value = static_cast<int>(type);
    if (value >= static_cast<int>(E::PowerUpHeavyMachineGun) && value <= static_cast<int>(E::PowerUpSamba))
        type = E::PowerUpSamba;
    if (value >= static_cast<int>(E::BonusB) && value <= static_cast<int>(E::BonusS)) type = E::BonusB;
    for (const PickupRow& r : kPickups) {
        if (r.type == type) return &r;
    }
    return nullptr;
}

float PickupMotion::getDriftSpeed(const GameEntity* pickup) {
    const GameState* state = pickup ? pickup->getGameState() : nullptr;
    // Without a run state the drift falls back to its slowest, 5 m/s; a difficulty factor of 0.5
    // gives 5 + 10 x 0.5 = 10 m/s, times P for points.
    const float difficulty = state ? state->getDifficultyFactor() : 0.0f;
    return (5.0f + 10.0f * difficulty) * getPTMRatio();
}

engine::Size getPlayLayerSize(const GameEntity* pickup) {
    if (const PlayHost* host = PlayHost::of(pickup)) return host->getLayerSize();
    return engine::Director::getInstance()->getWindowSize();
}

engine::Vec2 getMagnetPull(GameEntity* pickup) {
    const GameState* state = pickup->getGameState();
    if (!state || !state->isGadgetEnabled(GadgetType::Magnet)) return {};
    const PlayHost* host = PlayHost::of(pickup);
    // The pull is always taken towards character index 0, so the count is checked before that
    // index is used.
    if (!host || host->getCharacterCount() < 1) return {};
    return host->getMagnetForceWithNode(0, pickup);
}

PickupMotion::PickupMotion(GameEntityType type) : _row(findPickupRow(type)) {
    // A kind without a row gets the coin's, so _row is never null and the other methods use it
    // unchecked.
    if (!_row) _row = &kPickups[0];
}

void PickupMotion::launch(int degrees) {
    const float speed = kLaunchSpeed * getPTMRatio();
    if (!_row->launchAtAngle) {
        velocity = engine::Vec2(0.0f, speed);
        return;
    }
    const float a = static_cast<float>(degrees) * 0.017453292f;
    // The angle is measured from the vertical, hence sine for x and cosine for y: 30 degrees gives
    // about (5, 8.66) m/s and -30 gives (-5, 8.66). The clamp keeps angles past 90 degrees from
    // launching downwards.
    velocity = engine::Vec2(std::sin(a), std::max(std::cos(a), 0.0f)) * speed;
}

int PickupMotion::findCollector(GameEntity* pickup) const {
    const PlayHost* host = PlayHost::of(pickup);
    if (!host) return -1;
    const GameState* state = pickup->getGameState();
    const int count = host->getCharacterCount();
    for (int i = 0; i < count; ++i) {
        CollisionNode* character = host->getCharacter(i);
        if (!character) continue;
        if (_row->test == CollectorTest::A) {
            if (pickup->checkCollision(character)) return i;
        } else {
            // When there is no run state nobody counts as dead, and the overlap alone decides.
            if (state && state->isPlayerDead(host->getCharacterPlayer(i))) continue;
            if (character->checkCollision(pickup)) return i;
        }
    }
    return -1;
}

void PickupMotion::land(GameEntity* pickup) {
    floating = true;
    if (_row->stopsOnLanding) velocity.y = 0.0f;
    if (PlayHost* host = PlayHost::of(pickup)) host->addSmallWaterImpact(pickup->getPositionX());
    SoundManager::playRandomEffect(_row->waterSounds);
}

void PickupMotion::move(GameEntity* pickup, float dt, const engine::Vec2& pull) {
    engine::Vec2 p = pickup->getPosition();
    // Stops before the sea is asked for a height at a meaningless x; shouldLeave then reports the
    // pickup.
    if (!isFinite(p)) return;
    const SeaLayer* sea = pickup->getSeaLayer();
    const float ptm = getPTMRatio();
    if (floating) {
        if (_row->afloat == Afloat::Sinks) {
            // The speed changes before the position, so sinking shows in the first sub-step: from
            // rest with dt 0.1 the speed becomes -0.4 P and y falls by 0.04 P. The pull has no
            // part here.
            velocity.y -= kSinking * ptm * dt;
            p.y += velocity.y * dt;
        } else {
            p.x -= getDriftSpeed(pickup) * dt;
            p.x += pull.x * kMagnetSpeed * ptm * dt;
            // Read after x has moved, so the pickup sits on the wave at its new place. Only the
            // pull's sideways part counts afloat, because the sea sets the height.
            if (sea && std::isfinite(p.x)) p.y = sea->getSeaHeightWithX(p.x);
        }
        pickup->setPosition(p);
        return;
    }
    if (sea && _row->landing != Landing::Never) {
        const float surface = sea->getSeaHeightWithX(p.x);
        bool lands = false;
        switch (_row->landing) {
        case Landing::FallingAtSurface:
            // The speed test lets a coin launched from under the surface rise through it first; it
            // can land only once it has stopped rising.
            lands = velocity.y <= 0.0f && p.y <= surface;
            break;
        case Landing::AtSurface:
            lands = p.y <= surface;
            break;
        case Landing::BelowSurface:
            lands = p.y < surface;
            break;
        case Landing::Never:
            break;
        }
        if (lands) {
            land(pickup);
            // The landing sub-step does not move the pickup; drifting or sinking starts with the
            // next one.
            return;
        }
    }
    // Applied per sub-step whatever dt is, so the number of sub-steps sets the slowing: after 100
    // of them a factor of 0.99 leaves about 37 % of the sideways speed.
    velocity.x *= _row->airDamping;
    velocity.y -= kGravity * ptm * dt;
    // In the air the pull adds to the velocity and builds up: at full length, 0.1 s adds 3 m/s.
    // Afloat the same constant is used as a speed and leaves no momentum.
    velocity += pull * (kMagnetSpeed * ptm * dt);
    pickup->setPosition(p + velocity * dt);
}

bool PickupMotion::shouldLeave(const GameEntity* pickup) const {
    const engine::Vec2 p = pickup->getPosition();
    if (!isFinite(p)) return true;
    const engine::Size size = getPlayLayerSize(pickup);
    // The left margin is a tenth of the layer's width: on a layer 1000 points wide, a pickup at x
    // = -100 stays and one further left goes. No kind is removed for passing the right edge or the
    // top.
    if (p.x < -0.1f * size.width) return true;
    switch (_row->bottom) {
    case BottomEdge::Zero:
        return p.y < 0.0f;
    case BottomEdge::TenthBelow:
        return p.y < -0.1f * size.height;
    case BottomEdge::None:
        break;
    }
    return false;
}
