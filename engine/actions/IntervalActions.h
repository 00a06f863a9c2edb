#pragma once
// The timed actions: delay, moves, jumps, curves, scale, rotation, fades, tint and blink.
//
// Every create() returns the action autoreleased, or null (with one log line) when the
// arguments cannot make an action. Durations are seconds; negative or NaN durations count
// as 0, and a 0 s action completes on its first step. Positions are points, rotations
// degrees clockwise, opacity and colour bytes (results rounded to the nearest integer).
//
// Position actions are additive: each update moves the node only by the change of the
// action's own path since its previous update, so several moves on one node add up and a
// node moved by something else meanwhile keeps that offset. All changes go through the
// node's virtual setters (setPosition(const Vec2&), setScale, setRotation, setOpacity,
// setColor, setVisible).
#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

// Waits. Subclasses may set the duration in their own init (initWithDuration).
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override;

protected:
    DelayTime() = default;
};

// Moves by delta over the duration.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override; // MoveBy of -delta over the same duration

protected:
    MoveBy() = default;

    Vec2 _positionDelta;    // the whole path, from start to end
    Vec2 _startPosition;    // where the path starts (follows outside moves)
    Vec2 _previousPosition; // what the last update set
};

// Moves to an absolute position: at start the target becomes a path relative to the
// node's position then, and the move runs as a MoveBy of that delta. Subclasses may
// override startWithTarget and update (using _startPosition, _positionDelta and
// _endPosition) to animate something other than the node's position.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    Action* reverse() const override; // null: an absolute move has no reverse

protected:
    MoveTo() = default;

    Vec2 _endPosition;
};

// Jumps: at fraction t the offset from the start is
// (delta.x * t, delta.y * t + 4 * height * u * (1 - u)), u the fractional part of t * jumps.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps); // null for jumps < 0
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;

    Vec2 _delta;
    float _height = 0.0f;
    int _jumps = 1;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// A JumpBy towards an absolute position, made relative at start.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;

protected:
    JumpTo() = default;

    Vec2 _endPosition;
};

// A cubic curve: from (0, 0) through the two control points to endPosition. For BezierBy
// all three are offsets from the start; for BezierTo they are absolute positions.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy() = default;

    BezierConfig _config; // the relative curve the updates follow
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override; // turns the absolute curve into a relative one

protected:
    BezierTo() = default;

    BezierConfig _toConfig; // as given, absolute
};

// Scales to the given factors from the node's scale at start.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;

    float _endScaleX = 1.0f, _endScaleY = 1.0f;
    float _startScaleX = 1.0f, _startScaleY = 1.0f;
};

// Multiplies the node's scale at start by the factors: ends at start x factor.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY); // the factors

    void startWithTarget(Node* target) override;
    Action* reverse() const override; // ScaleBy of 1 / factor; null when a factor is 0

protected:
    ScaleBy() = default;

    float _factorX = 1.0f, _factorY = 1.0f;
};

// Turns straight from the rotation at start to the given angle (no wrapping: 350 to 10
// turns back through 340 degrees).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;

    float _angle = 0.0f; // as given: the target angle (RotateTo) or the turn (RotateBy)
    float _startAngle = 0.0f;
    float _endAngle = 0.0f;
};

// Adds the given angle to the rotation at start.
class RotateBy : public RotateTo {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;

protected:
    RotateBy() = default;
};

// Fades from the node's opacity at start to the given opacity.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;

    uint8_t _toOpacity = 255;
    uint8_t _fromOpacity = 255;
};

// Fades from the current opacity to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

protected:
    FadeIn() = default;
};

// Fades from the current opacity to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

protected:
    FadeOut() = default;
};

// Blends the node's own colour from its colour at start to the given colour (setColor).
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    bool initWithDuration(float duration, const Color3B& color);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;

    Color3B _to;
    Color3B _from;
};

// Blinks `times` times: in each of the equal periods the node is hidden in the first half
// and shown in the second. When the blink ends, or is stopped, the node's visibility is
// what it was at the start. With times <= 0 the visibility is left alone.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    bool initWithDuration(float duration, int times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Blink() = default;

    int _times = 1;
    bool _originalVisible = true;
};

} // namespace engine
