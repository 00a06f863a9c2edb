/*
 * Runs a fish as a repeating cycle of waiting and swimming. init settles its picture, a starting
 * direction and whether it can be caught; update then counts the wait down and, once it has run
 * out, moves the fish along the Bezier control points in _points. newPath turns the fish round and
 * renews path time, points and wait together, so update can carry on in the same call and place
 * the fish at the new start, where the next wait is spent.
 */
#include "world/markers/Fish.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "career/Mission.h"
#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/pickups/Pickup.h"
#include "world/pickups/PrizeParts.h"

namespace {

constexpr int kSegments = 4;
constexpr int kPictures = 5;

// Shared by every fish for the life of the program.
bool sNextRightwards = true;
int sNextPicture = 1;

} // namespace

Fish* Fish::create() {
    return engine::createRef(new (std::nothrow) Fish(), [](Fish* o) { return o->init(); });
}

bool Fish::init() {
    if (!GameEntity::init()) return false;
    _speedFactor = 1.0f;
    _segment = -1;
    _rightwards = sNextRightwards;
    // Alternates from fish to fish. newPath flips _rightwards before it draws points, so the first
    // swim runs against the direction stored here: a fish given rightwards enters from the right
    // and swims left.
    sNextRightwards = !sNextRightwards;
    _catchable = false;
    _points.reserve(kSegments * 4);
    if (const GameState* state = getGameState())
        for (const Mission* mission : state->missions)
            if (mission && mission->isFishNeeded()) _catchable = true;

    char frame[32];
    std::snprintf(frame, sizeof frame, "fish%.2d.png", sNextPicture);
    // Runs 1, 2, 3, 4, 5 and then back to 1, since 5 % 5 + 1 is 1.
    sNextPicture = sNextPicture % kPictures + 1;
    addChild(createWorldSprite(frame), 1, kSpriteTag);
    if (_catchable) {
        engine::Sprite* glow = createWorldSprite("fishLight.png");
        glow->setBlendFunc(engine::kAdditive);
        glow->setScale(2.0f);
        glow->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeIn::create(1.0f), engine::FadeOut::create(1.0f))));
        addChild(glow, 0);
    }
    setVisible(false);
    randomWaitTime();
    return true;
}

void Fish::createBody() {
    createBodyWithShape("fish");
}

float Fish::randomWaitTime() {
    // Gives steps of 2 s from 0 to 18; a draw of 7 waits 14 s.
    _wait = static_cast<float>(rand() % 10) * 0.1f * 20.0f;
    return _wait;
}

engine::Vec2 Fish::bezierSolver(const engine::Vec2& p0, const engine::Vec2& p1, const engine::Vec2& p2,
                                const engine::Vec2& p3, float u) {
    // The four weights sum to 1, so u = 0 gives p0 exactly and u = 1 gives p3; at 0.5 they are
    // 0.125, 0.375, 0.375 and 0.125.
    const float v = 1.0f - u;
    return p0 * (v * v * v) + p1 * (3.0f * u * v * v) + p2 * (3.0f * u * u * v) + p3 * (u * u * u);
}

void Fish::randomPoints() {
    const float w = getPlayLayerSize(this).width;
    const float s = SeaLayer::getDefaultHeight();
    const float startX = _rightwards ? -0.25f * w : 1.25f * w;
    const float span = _rightwards ? 1.5f * w : -1.5f * w;
    const float q = span / 4.0f;
    const float middle = 0.4f * s;
    const float amplitude = 0.3f * s;
    _points.clear();
    engine::Vec2 current(startX, 0.5f * s);
    float sign = rand() % 2 == 0 ? 1.0f : -1.0f;
    // Each segment begins at the last point of the one before, so the path has no gaps, and the
    // alternating sign makes the fish weave about the middle. Heights stay between about 0.1 and
    // 0.7 of the sea's default height. With s = 100, sign 1 and r = 0.5, the three new heights are
    // 55, 53.5 and 52.
    for (int i = 0; i < kSegments; ++i) {
        const float r = static_cast<float>(rand() % 100) * 0.01f;
        _points.push_back(current);
        _points.emplace_back(current.x + 0.33f * q, middle + sign * amplitude * r);
        _points.emplace_back(current.x + 0.66f * q, middle + 0.9f * sign * amplitude * r);
        _points.emplace_back(current.x + q, middle + 0.8f * sign * amplitude * r);
        current = _points.back();
        sign = -sign;
    }
}

void Fish::newPath() {
    _rightwards = !_rightwards;
    _pathTime = 0.0f;
    randomPoints();
    randomWaitTime();
    if (auto* sprite = static_cast<engine::Sprite*>(getChildByTag(kSpriteTag)))
        sprite->setFlippedX(!_rightwards);
}

void Fish::update(float dt) {
    _wait -= dt;
    // Nothing below runs during a wait, so a waiting fish neither moves nor can be caught.
    if (_wait > 0.0f) return;
    _pathTime += dt * _speedFactor;
    const bool wasHidden = !isVisible();
    if (wasHidden) setVisible(true);

    PlayHost* host = PlayHost::of(this);
    CollisionNode* first = getPlayerOneCharacter(this);
    // Uses the position from the previous frame. The else matters: a fish caught on its last step
    // would otherwise call newPath twice, flip twice and keep its old direction.
    if (_catchable && first && first->checkCollision(this)) {
        if (GameState* state = getGameState()) ++state->fishCaught;
        host->addPickEntityParticles(getPosition());
        SoundManager::playEffect("fish.ogg");
        newPath();
    } else if (wasHidden || _pathTime >= kPathTime) {
        newPath();
    }
    if (_points.size() < static_cast<size_t>(kSegments * 4)) return;

    // The clamp keeps the index inside the last segment. At path time 12, k is 2 and u is 0.4, so
    // points 8 to 11 are used.
    const int k = std::min(static_cast<int>(std::floor(_pathTime / kSegmentTime)), kSegments - 1);
    const float u = (_pathTime - kSegmentTime * static_cast<float>(k)) / kSegmentTime;
    const size_t i = static_cast<size_t>(4 * k);
    const engine::Vec2 next = bezierSolver(_points[i], _points[i + 1], _points[i + 2], _points[i + 3], u);
    const engine::Vec2 towards = next - getPosition();
    float rotation = -std::atan2(towards.y, towards.x) * 57.29578f;
    // A leftward fish has a mirrored sprite, so half a turn is taken off. Straight left gives
    // -180, then -360, which leaves the picture upright.
    if (!_rightwards) rotation -= 180.0f;
    setRotation(rotation);
    setPosition(next);
    // The new factor takes effect on the next frame. A fish caught in segment 0 keeps its factor,
    // because its new path starts in segment 0 too.
    if (k != _segment) {
        _segment = k;
        _speedFactor = 1.0f + 2.0f * static_cast<float>(rand() % 100) * 0.01f;
    }
}
