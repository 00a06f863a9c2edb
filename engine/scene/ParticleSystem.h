#pragma once
// A particle emitter made from a definition dictionary (a property list). Its
// randomness comes from its own generator, seeded with a constant, so systems are
// deterministic and never touch the C library's rand().
//
// Units: points, seconds, degrees. Angles of emission run counter-clockwise from
// +x (90 is up); spin is clockwise like node rotation. Sizes are diameters.
// Colours are floats 0..1, straight alpha.
//
// Definition keys (see assets/particles/README.md): duration (-1 endless),
// totalParticles, emissionRate (absent: totalParticles / life), emitterMode
// ("gravity" | "radius"), sourcePosition and positionVariance ("{x,y}"), life,
// angle, startSize, endSize (-1: the start size), startColor, endColor ([r, g, b, a]),
// startSpin, endSpin, speed, gravity ("{x,y}"), radialAcceleration,
// tangentialAcceleration, startRadius, endRadius (-1: the start radius),
// rotatePerSecond, each with a "...Variance" key; blendSource and blendDestination
// ("zero", "one", "srcAlpha", "oneMinusSrcAlpha"), positionType ("free",
// "relative", "grouped") and textureFileName.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextureHolder.h"

namespace engine {

struct ParticleDefinition;

class ParticleSystem : public Node, public TextureHolder {
public:
    enum class Mode { Gravity, Radius };
    // Free: particles stay where they were emitted in the world. Relative: they
    // follow the system's parent, not the system. Grouped: they move with the system.
    enum class PositionType { Free, Relative, Grouped };

    static constexpr float kDurationInfinity = -1.0f;
    static constexpr float kStartSizeEqualToEndSize = -1.0f;
    static constexpr float kStartRadiusEqualToEndRadius = -1.0f;
    static constexpr int kMaxParticles = 10000;

    // The definition is parsed (a copy kept). `definitionFile`, when given, is the path the
    // definition was read from: textureFileName is then looked up beside it first.
    // Autoreleased; null (one log line) for an empty definition.
    static ParticleSystem* create(const ValueMap& definition, const std::string& definitionFile = "");
    // Null (one log line) when the value is not a map.
    static ParticleSystem* create(const Value& definition, const std::string& definitionFile = "");
    // From a definition parsed once (ParticleDefinition::parse): no dictionary is copied,
    // no key looked up and no file touched. Null for a null definition.
    static ParticleSystem* create(std::shared_ptr<const ParticleDefinition> definition);

    // Advances the simulation by dt (seconds, already scaled). The system calls it
    // once a frame while it runs and is not paused; calling it directly advances it
    // the same way (pre-warming). A finished system with auto-remove removes itself
    // (with clean-up) from inside this call.
    void update(float dt) override;

    void stopEmitting();                      // emission ends now; live particles finish their life
    void restart();                           // emission starts again from time 0
    bool isActive() const { return _active; } // true while it emits
    // Emission has ended and life + life variance has passed since.
    bool isFinished() const;
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    int getParticleCount() const { return _particleCount; }
    int getTotalParticles() const { return _totalParticles; }
    void setTotalParticles(int count); // clamped to 0..kMaxParticles
    float getElapsed() const { return static_cast<float>(_elapsed); }

    // --- Emitter ---------------------------------------------------------------------------
    float getDuration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }
    // Particles per second. Until set, totalParticles / life of the current life.
    float getEmissionRate() const;
    void setEmissionRate(float rate);
    Mode getEmitterMode() const { return _mode; }
    void setEmitterMode(Mode mode) { _mode = mode; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getPositionVariance() const { return _positionVariance; }
    void setPositionVariance(const Vec2& variance) { _positionVariance = variance; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }

    // --- Particles -------------------------------------------------------------------------
    float getLife() const { return _life; }
    void setLife(float seconds) { _life = seconds; }
    float getLifeVariance() const { return _lifeVariance; }
    void setLifeVariance(float seconds) { _lifeVariance = seconds; }
    float getAngle() const { return _angle; }
    void setAngle(float degrees) { _angle = degrees; }
    float getAngleVariance() const { return _angleVariance; }
    void setAngleVariance(float degrees) { _angleVariance = degrees; }
    float getStartSize() const { return _startSize; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSizeVariance() const { return _startSizeVariance; }
    void setStartSizeVariance(float size) { _startSizeVariance = size; }
    float getEndSize() const { return _endSize; } // kStartSizeEqualToEndSize: as the start
    void setEndSize(float size) { _endSize = size; }
    float getEndSizeVariance() const { return _endSizeVariance; }
    void setEndSizeVariance(float size) { _endSizeVariance = size; }
    // Colour setters keep the alpha as given.
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColorVariance() const { return _startColorVariance; }
    void setStartColorVariance(const Color4F& color) { _startColorVariance = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColorVariance() const { return _endColorVariance; }
    void setEndColorVariance(const Color4F& color) { _endColorVariance = color; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float degrees) { _startSpin = degrees; }
    float getStartSpinVariance() const { return _startSpinVariance; }
    void setStartSpinVariance(float degrees) { _startSpinVariance = degrees; }
    // Without an end spin in the definition a particle keeps its start spin.
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float degrees) { _endSpin = degrees, _hasEndSpin = true; }
    float getEndSpinVariance() const { return _endSpinVariance; }
    void setEndSpinVariance(float degrees) { _endSpinVariance = degrees; }

    // --- Gravity mode ----------------------------------------------------------------------
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    float getSpeedVariance() const { return _speedVariance; }
    void setSpeedVariance(float speed) { _speedVariance = speed; }
    const Vec2& getGravity() const { return _gravity; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    float getRadialAcceleration() const { return _radialAcceleration; }
    void setRadialAcceleration(float a) { _radialAcceleration = a; }
    float getRadialAccelerationVariance() const { return _radialAccelerationVariance; }
    void setRadialAccelerationVariance(float a) { _radialAccelerationVariance = a; }
    float getTangentialAcceleration() const { return _tangentialAcceleration; }
    void setTangentialAcceleration(float a) { _tangentialAcceleration = a; }
    float getTangentialAccelerationVariance() const { return _tangentialAccelerationVariance; }
    void setTangentialAccelerationVariance(float a) { _tangentialAccelerationVariance = a; }

    // --- Radius mode -----------------------------------------------------------------------
    float getStartRadius() const { return _startRadius; }
    void setStartRadius(float radius) { _startRadius = radius; }
    float getStartRadiusVariance() const { return _startRadiusVariance; }
    void setStartRadiusVariance(float radius) { _startRadiusVariance = radius; }
    float getEndRadius() const { return _endRadius; } // kStartRadiusEqualToEndRadius: as the start
    void setEndRadius(float radius) { _endRadius = radius; }
    float getEndRadiusVariance() const { return _endRadiusVariance; }
    void setEndRadiusVariance(float radius) { _endRadiusVariance = radius; }
    float getRotatePerSecond() const { return _rotatePerSecond; }
    void setRotatePerSecond(float degrees) { _rotatePerSecond = degrees; }
    float getRotatePerSecondVariance() const { return _rotatePerSecondVariance; }
    void setRotatePerSecondVariance(float degrees) { _rotatePerSecondVariance = degrees; }

    // --- Drawing ---------------------------------------------------------------------------
    Texture* getTexture() const override { return _texture.get(); }
    void setTexture(Texture* texture) override; // retained; null draws untextured squares
    BlendFunc getBlendFunc() const override { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blend) override { _blendFunc = blend; }
    void setBlendAdditive(bool additive) { _blendFunc = additive ? kAdditive : kAlphaNonPremultiplied; }
    bool isBlendAdditive() const { return _blendFunc == kAdditive; }
    // The texture file the definition named ("" when none).
    const std::string& getTextureFileName() const;
    // The definition as given.
    const ValueMap& getDefinition() const;
    // The parsed definition the system was made from.
    const std::shared_ptr<const ParticleDefinition>& getParsedDefinition() const { return _definition; }

    void onEnter() override;
    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ParticleSystem() = default;
    bool initWithDefinition(const ValueMap& definition, const std::string& definitionFile);
    bool initWithDefinition(std::shared_ptr<const ParticleDefinition> definition);

private:
    struct Particle {
        Vec2 start;     // emission point in the space of the position type
        Vec2 offset;    // travelled from the emission point
        Vec2 direction; // gravity mode: velocity
        float radialAcceleration, tangentialAcceleration;
        float angle, degreesPerSecond, radius, deltaRadius; // radius mode (radians, degrees/s)
        Color4F color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
    };

    float random11(); // uniform in [-1, 1]
    void emitParticle(const Mat4& toReference);
    void finishIfDone();
    void loadTexture();

    std::shared_ptr<const ParticleDefinition> _definition; // never null once made
    std::mt19937 _random{0x5EED5EEDu};
    std::vector<Particle> _particles; // the first _particleCount are alive
    int _particleCount = 0;
    int _totalParticles = 0;

    double _elapsed = 0.0; // system time since the (re)start
    double _emitCounter = 0.0;
    double _emissionEnd = 0.0; // system time emission ended
    bool _active = true;
    bool _autoRemoveOnFinish = false;

    float _duration = kDurationInfinity;
    float _emissionRate = 0.0f;
    bool _emissionRateSet = false;
    Mode _mode = Mode::Gravity;
    Vec2 _sourcePosition;
    Vec2 _positionVariance;
    PositionType _positionType = PositionType::Free;

    float _life = 1.0f, _lifeVariance = 0.0f;
    float _angle = 90.0f, _angleVariance = 0.0f;
    float _startSize = 8.0f, _startSizeVariance = 0.0f;
    float _endSize = kStartSizeEqualToEndSize, _endSizeVariance = 0.0f;
    Color4F _startColor{1, 1, 1, 1}, _startColorVariance{0, 0, 0, 0};
    Color4F _endColor{1, 1, 1, 0}, _endColorVariance{0, 0, 0, 0};
    float _startSpin = 0.0f, _startSpinVariance = 0.0f;
    float _endSpin = 0.0f, _endSpinVariance = 0.0f;
    bool _hasEndSpin = false;

    float _speed = 0.0f, _speedVariance = 0.0f;
    Vec2 _gravity;
    float _radialAcceleration = 0.0f, _radialAccelerationVariance = 0.0f;
    float _tangentialAcceleration = 0.0f, _tangentialAccelerationVariance = 0.0f;

    float _startRadius = 0.0f, _startRadiusVariance = 0.0f;
    float _endRadius = kStartRadiusEqualToEndRadius, _endRadiusVariance = 0.0f;
    float _rotatePerSecond = 0.0f, _rotatePerSecondVariance = 0.0f;

    RefPtr<Texture> _texture;
    BlendFunc _blendFunc = kAlphaNonPremultiplied;
};

} // namespace engine
