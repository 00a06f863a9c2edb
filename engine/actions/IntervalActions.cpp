/*
 * Turns a progress fraction t into a node's position, scale, rotation, opacity, colour or
 * visibility. create() stores the arguments, startWithTarget reads the node's state as the
 * starting point, and update(t) sets the value for that fraction, so the start must come before
 * the updates. Moves, jumps and curves share placeOnPath, which applies an offset from the start;
 * scale, rotation, fades and tint blend between two stored ends with lerp.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Exact at both ends, so an action lands precisely on its end value.
float lerp(float from, float to, float t) {
    // The difference is rounded, so at t = 1 the sum can miss the end: from 100000000 to 1 it
    // would give 0 in float. A t outside 0 to 1 is not clamped here.
    return t == 1.0f ? to : from + (to - from) * t;
}

uint8_t roundToByte(float value) {
    if (!(value > 0.0f)) return 0; // also NaN
    if (value >= 255.0f) return 255;
    return static_cast<uint8_t>(std::lround(value));
}

uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    return roundToByte(lerp(static_cast<float>(from), static_cast<float>(to), t));
}

// Puts the node at start + offset, first moving the start along by whatever moved the
// node since our previous update, so concurrent moves add up instead of fighting.
void placeOnPath(Node* target, Vec2& start, Vec2& previous, const Vec2& offset) {
    // With start x = 0, a previous x of 10 and the node now at 15, the start becomes 5, and an
    // offset of 20 puts the node at 25. Without this step the outside move of 5 would be
    // overwritten.
    start += target->getPosition() - previous;
    const Vec2 position = start + offset;
    target->setPosition(position);
    // The value asked for, not read back: if the setter stores something else, the next update
    // counts the difference as an outside move.
    previous = position;
}

// Cubic Bernstein form with the first point at the origin, so its u * u * u term drops out. At t =
// 0.5 the weights are 0.375, 0.375 and 0.125; at t = 1 only endPosition is left.
Vec2 cubicFromOrigin(const BezierConfig& c, float t) {
    const float u = 1.0f - t;
    return c.controlPoint1 * (3.0f * u * u * t) + c.controlPoint2 * (3.0f * u * t * t) +
           c.endPosition * (t * t * t);
}

} // namespace

// --- DelayTime -----------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    return createRef(new (std::nothrow) DelayTime(),
                     [&](DelayTime* a) { return a->initWithDuration(duration); });
}

void DelayTime::update(float) {}

// --- MoveBy / MoveTo -----------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createRef(new (std::nothrow) MoveBy(),
                     [&](MoveBy* a) { return a->initWithDuration(duration, delta); });
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _positionDelta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void MoveBy::update(float t) {
    // The offset is the whole path so far, not a step, so skipped frames do not shorten the move.
    if (_target) placeOnPath(_target, _startPosition, _previousPosition, _positionDelta * t);
}

Action* MoveBy::reverse() const {
    return MoveBy::create(_duration, -_positionDelta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createRef(new (std::nothrow) MoveTo(),
                     [&](MoveTo* a) { return a->initWithDuration(duration, position); });
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    // MoveBy's init is bypassed because the delta is not known until the node's position is read
    // at start.
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endPosition = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the _startPosition stored by the base call. From (10, 0) to (50, 20) the delta is (40,
    // 20). _endPosition stays as given, so another start computes a fresh delta.
    if (target) _positionDelta = _endPosition - _startPosition;
}

// The inherited reverse would build a MoveBy from the delta of the last start, which has no
// meaning before the first one. Callers must handle the null.
Action* MoveTo::reverse() const {
    return nullptr;
}

// --- JumpBy / JumpTo -----------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createRef(new (std::nothrow) JumpBy(),
                     [&](JumpBy* a) { return a->initWithDuration(duration, delta, height, jumps); });
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    // Zero jumps are accepted and give a straight move. JumpTo gets the same check, as its
    // create() uses this init.
    if (jumps < 0) {
        log("JumpBy: %d jumps refused", jumps);
        return false;
    }
    if (!ActionInterval::initWithDuration(duration)) return false;
    _delta = delta;
    _height = height;
    _jumps = jumps;
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void JumpBy::update(float t) {
    if (!_target) return;
    // The whole part counts finished jumps and the fraction is the progress within the current
    // one. With 2 jumps at t = 0.25, u is 0.5 and the height term is exactly _height. At t = 1 u
    // is 0, so the jump ends at _delta.
    const float cycles = t * static_cast<float>(_jumps);
    const float u = cycles - std::floor(cycles);
    const Vec2 offset(_delta.x * t, _delta.y * t + 4.0f * _height * u * (1.0f - u));
    placeOnPath(_target, _startPosition, _previousPosition, offset);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createRef(new (std::nothrow) JumpTo(), [&](JumpTo* a) {
        a->_endPosition = position;
        // The delta is zero here because the real one depends on where the node is at start;
        // startWithTarget fills it in.
        return a->initWithDuration(duration, Vec2::ZERO, height, jumps);
    });
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    if (target) _delta = _endPosition - _startPosition;
}

// --- BezierBy / BezierTo -------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createRef(new (std::nothrow) BezierBy(),
                     [&](BezierBy* a) { return a->initWithDuration(duration, config); });
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _config = config;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void BezierBy::update(float t) {
    if (_target) placeOnPath(_target, _startPosition, _previousPosition, cubicFromOrigin(_config, t));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createRef(new (std::nothrow) BezierTo(), [&](BezierTo* a) {
        a->_toConfig = config;
        return a->initWithDuration(duration, config);
    });
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    if (!target) return;
    // Shifting all three points by the same start keeps the curve's shape. Reading them from
    // _toConfig, not _config, means a second start does not subtract twice.
    _config.controlPoint1 = _toConfig.controlPoint1 - _startPosition;
    _config.controlPoint2 = _toConfig.controlPoint2 - _startPosition;
    _config.endPosition = _toConfig.endPosition - _startPosition;
}

// --- ScaleTo / ScaleBy ---------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createRef(new (std::nothrow) ScaleTo(),
                     [&](ScaleTo* a) { return a->initWithDuration(duration, scaleX, scaleY); });
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endScaleX = scaleX;
    _endScaleY = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
}

void ScaleTo::update(float t) {
    // Sets absolute values, so a scale changed by something else meanwhile is overwritten, unlike
    // with the position actions.
    if (_target) _target->setScale(lerp(_startScaleX, _endScaleX, t), lerp(_startScaleY, _endScaleY, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createRef(new (std::nothrow) ScaleBy(),
                     [&](ScaleBy* a) { return a->initWithDuration(duration, scaleX, scaleY); });
}

bool ScaleBy::initWithDuration(float duration, float scaleX, float scaleY) {
    // ScaleTo's init would store the factors as end scales; the real ends are worked out at start.
    if (!ActionInterval::initWithDuration(duration)) return false;
    _factorX = scaleX;
    _factorY = scaleY;
    return true;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    if (!target) return;
    // A start scale of 3 with a factor of 2 ends at 6. The base call has to come first, as it
    // reads the start scale.
    _endScaleX = _startScaleX * _factorX;
    _endScaleY = _startScaleY * _factorY;
}

Action* ScaleBy::reverse() const {
    // Guards the divisions below. A factor of 2 reverses to 0.5, which takes a scale of 6 back to
    // 3.
    if (_factorX == 0.0f || _factorY == 0.0f) {
        log("ScaleBy: a factor of 0 has no reverse");
        return nullptr;
    }
    return ScaleBy::create(_duration, 1.0f / _factorX, 1.0f / _factorY);
}

// --- RotateTo / RotateBy -------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return createRef(new (std::nothrow) RotateTo(),
                     [&](RotateTo* a) { return a->initWithDuration(duration, degrees); });
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _angle = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startAngle = target->getRotation();
    // Kept apart from _angle so that RotateBy can replace the end and still share the init and
    // update.
    _endAngle = _angle;
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(lerp(_startAngle, _endAngle, t));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createRef(new (std::nothrow) RotateBy(),
                     [&](RotateBy* a) { return a->initWithDuration(duration, degrees); });
}

void RotateBy::startWithTarget(Node* target) {
    RotateTo::startWithTarget(target);
    // From 350 a turn of 20 ends at 370, so the node goes forward by 20 degrees instead of back to
    // 10.
    if (target) _endAngle = _startAngle + _angle; // the given angle is the turn itself
}

// --- Fades and tint ------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createRef(new (std::nothrow) FadeTo(),
                     [&](FadeTo* a) { return a->initWithDuration(duration, opacity); });
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _toOpacity = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // FadeIn and FadeOut start from this value too, so a FadeIn on a node already at 255 has
    // nothing to change.
    if (target) _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) _target->setOpacity(lerpByte(_fromOpacity, _toOpacity, t));
}

FadeIn* FadeIn::create(float duration) {
    return createRef(new (std::nothrow) FadeIn(),
                     [&](FadeIn* a) { return a->initWithDuration(duration, 255); });
}

FadeOut* FadeOut::create(float duration) {
    return createRef(new (std::nothrow) FadeOut(),
                     [&](FadeOut* a) { return a->initWithDuration(duration, 0); });
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createRef(new (std::nothrow) TintTo(),
                     [&](TintTo* a) { return a->initWithDuration(duration, color); });
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _to = color;
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(
        Color3B(lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t), lerpByte(_from.b, _to.b, t)));
}

// --- Blink ---------------------------------------------------------------------------------

Blink* Blink::create(float duration, int times) {
    return createRef(new (std::nothrow) Blink(),
                     [&](Blink* a) { return a->initWithDuration(duration, times); });
}

bool Blink::initWithDuration(float duration, int times) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _times = times;
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _originalVisible = target->isVisible();
}

void Blink::update(float t) {
    if (!_target) return;
    // Tested before the phase: at t = 1 the periods come out whole, the phase is 0 and the node
    // would end hidden.
    if (t >= 1.0f) {
        _target->setVisible(_originalVisible);
        return;
    }
    if (_times <= 0) return;
    const float periods = t * static_cast<float>(_times);
    // With 2 blinks, t = 0.1 gives phase 0.2 and hides the node, while t = 0.3 gives 0.6 and shows
    // it, even if it was hidden at the start.
    const float phase = periods - std::floor(periods);
    _target->setVisible(phase >= 0.5f);
}

void Blink::stop() {
    // A stop during a hidden half would otherwise leave the node hidden. Done before the base
    // stop, so it does not depend on what that does to _target.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

} // namespace engine
