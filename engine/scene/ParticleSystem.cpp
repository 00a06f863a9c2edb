/*
 * Simulates a pool of particles and draws the living ones as one batch of quads. The create
 * overloads lead to one initWithDefinition, which copies the parsed definition into the emitter's
 * own fields, so a setter changes this system and leaves the shared definition alone. Each update
 * first emits, then ages and moves the particles, and last checks whether the system may remove
 * itself; draw only reads the result. The living particles always fill the front of _particles, up
 * to _particleCount, and the methods that emit, remove or resize keep it so.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/ParticleDefinition.h"

namespace engine {

namespace {

// Comparisons of accumulated frame times allow a tenth of a millisecond, so
// that sixty steps of 1/60 s end a one-second duration on the sixtieth.
constexpr double kTimeEpsilon = 1e-4;

// A NaN comes back unchanged, as both comparisons are false for it; toByte therefore tests for it
// separately.
float clamp01(float v) {
    return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

// lround(clamp01(v) * 255) without the library call: the scaled value is in [0, 255], where
// its fraction is exact, so halves round up as lround rounds them (away from zero).
uint8_t toByte(float v) {
    const float scaled = clamp01(v) * 255.0f;
    // Written as a negated comparison because a NaN fails every comparison; converting it to int
    // on the next line would be undefined.
    if (!(scaled >= 0.0f)) return 0; // not a number: what lround's answer turned into a byte gave
    const int whole = static_cast<int>(scaled);
    // For example 0.5 gives 127.5, whole is 127 and the fraction 0.5, so the result is 128. At 1.0
    // the fraction is 0, so 255 never rounds up to 256.
    return static_cast<uint8_t>(scaled - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

// Whether adding zero leaves the value as it is: true for every value but a negative zero.
bool keptByAddingZero(float v) {
    // -0.0f + 0.0f is +0.0f, the one case where the sum differs from the value. update uses this
    // to decide whether it may leave out the zero acceleration terms.
    return v != 0.0f || !std::signbit(v);
}

} // namespace

ParticleSystem* ParticleSystem::create(const ValueMap& definition, const std::string& definitionFile) {
    return create(ParticleDefinition::parse(definition, definitionFile));
}

ParticleSystem* ParticleSystem::create(const Value& definition, const std::string& definitionFile) {
    // Tested before asValueMap, so that the conversion is asked only of a value that holds a map.
    if (definition.getType() != Value::Type::Map) {
        log("ParticleSystem: %s is not a particle definition (no dictionary)",
            definitionFile.empty() ? "the definition" : definitionFile.c_str());
        return nullptr;
    }
    return create(definition.asValueMap(), definitionFile);
}

ParticleSystem* ParticleSystem::create(std::shared_ptr<const ParticleDefinition> definition) {
    if (!definition) return nullptr; // parse logged why
    // The lambda moves the definition into the new system, so it can run only once.
    return createRef(new (std::nothrow) ParticleSystem(),
                     [&](ParticleSystem* p) { return p->initWithDefinition(std::move(definition)); });
}

bool ParticleSystem::initWithDefinition(const ValueMap& definition, const std::string& definitionFile) {
    std::shared_ptr<const ParticleDefinition> parsed = ParticleDefinition::parse(definition, definitionFile);
    // A failed parse ends here, before the node or any field is touched.
    return parsed && initWithDefinition(std::move(parsed));
}

bool ParticleSystem::initWithDefinition(std::shared_ptr<const ParticleDefinition> definition) {
    if (!definition || !Node::init()) return false;
    // The reference is to the definition itself, not to the pointer, so it stays valid after the
    // move below hands ownership to _definition.
    const ParticleDefinition& d = *definition;
    _definition = std::move(definition);

    _totalParticles = d.totalParticles;
    _particles.resize(static_cast<size_t>(_totalParticles));
    // Matters when a system is initialised again with a smaller pool: the living count may not
    // reach past the end of the vector.
    _particleCount = std::min(_particleCount, _totalParticles);
    _duration = d.duration;
    // While this is false, getEmissionRate works the rate out from the pool size and life, and
    // follows later changes to either.
    _emissionRateSet = d.hasEmissionRate;
    _emissionRate = d.emissionRate;
    _mode = d.mode;
    _positionType = d.positionType;
    _sourcePosition = d.sourcePosition;
    _positionVariance = d.positionVariance;

    _life = d.life, _lifeVariance = d.lifeVariance;
    _angle = d.angle, _angleVariance = d.angleVariance;
    _startSize = d.startSize, _startSizeVariance = d.startSizeVariance;
    _endSize = d.endSize, _endSizeVariance = d.endSizeVariance;
    _startColor = d.startColor, _startColorVariance = d.startColorVariance;
    _endColor = d.endColor, _endColorVariance = d.endColorVariance;
    _startSpin = d.startSpin, _startSpinVariance = d.startSpinVariance;
    _hasEndSpin = d.hasEndSpin;
    _endSpin = d.endSpin, _endSpinVariance = d.endSpinVariance;

    _speed = d.speed, _speedVariance = d.speedVariance;
    _gravity = d.gravity;
    _radialAcceleration = d.radialAcceleration, _radialAccelerationVariance = d.radialAccelerationVariance;
    _tangentialAcceleration = d.tangentialAcceleration;
    _tangentialAccelerationVariance = d.tangentialAccelerationVariance;

    _startRadius = d.startRadius, _startRadiusVariance = d.startRadiusVariance;
    _endRadius = d.endRadius, _endRadiusVariance = d.endRadiusVariance;
    _rotatePerSecond = d.rotatePerSecond, _rotatePerSecondVariance = d.rotatePerSecondVariance;

    _blendFunc = d.blend;
    loadTexture();
    return true;
}

// The path was resolved with the definition: after the first emitter the texture
// is found by its key, with no file lookup.
void ParticleSystem::loadTexture() {
    // Cleared first, so a definition without a texture path, or a missing cache, leaves no texture
    // from an earlier definition behind.
    _texture.reset();
    const std::string& path = _definition->texturePath;
    if (path.empty()) return;
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (!cache) return;
    Texture* texture = cache->getTextureForKey(path);
    _texture = texture ? texture : cache->addImage(path); // logs an undecodable file
}

const std::string& ParticleSystem::getTextureFileName() const {
    // The result is a reference, so before a definition is set it needs a string that outlives the
    // call.
    static const std::string none;
    return _definition ? _definition->textureFileName : none;
}

const ValueMap& ParticleSystem::getDefinition() const {
    static const ValueMap none;
    return _definition ? _definition->source : none;
}

void ParticleSystem::setTexture(Texture* texture) {
    // Only the drawn texture changes; getTextureFileName still gives the name from the definition.
    _texture = texture;
}

void ParticleSystem::setTotalParticles(int count) {
    if (count > kMaxParticles) {
        log("ParticleSystem: %d particles asked, %d kept", count, kMaxParticles);
        count = kMaxParticles;
    }
    // A smaller pool cuts off the particles at the end of the array at once. These are not always
    // the youngest, since update fills gaps from the end. Unless a rate was set, the emission rate
    // changes with the pool size too.
    _totalParticles = std::max(0, count);
    _particles.resize(static_cast<size_t>(_totalParticles));
    _particleCount = std::min(_particleCount, _totalParticles);
}

float ParticleSystem::getEmissionRate() const {
    if (_emissionRateSet) return _emissionRate;
    // 100 particles with a life of 2 s give 50 a second, which keeps the pool about full. With no
    // positive life the division is skipped and the pool size itself serves as the rate.
    return _life > 0.0f ? static_cast<float>(_totalParticles) / _life : static_cast<float>(_totalParticles);
}

void ParticleSystem::setEmissionRate(float rate) {
    // A negative, infinite or NaN rate becomes 0, and update then emits nothing although the
    // system stays active.
    _emissionRate = std::isfinite(rate) && rate > 0.0f ? rate : 0.0f;
    _emissionRateSet = true;
}

void ParticleSystem::stopEmitting() {
    // A second call must not move _emissionEnd forward, or isFinished would start its wait again.
    if (!_active) return;
    _active = false;
    _emissionEnd = _elapsed;
    _emitCounter = 0.0;
}

// Starts the clock again but keeps the living particles and the state of the random generator, so
// a second run does not repeat the random values of the first.
void ParticleSystem::restart() {
    _active = true;
    _elapsed = 0.0;
    _emitCounter = 0.0;
    _emissionEnd = 0.0;
}

bool ParticleSystem::isFinished() const {
    if (_active) return false;
    // The longest time a particle emitted at the very end can live. The test uses the clock, not
    // the particle count: with life 1, variance 0.5 and emission ended at 2 s, the system is
    // finished at 3.5 s.
    double wait = static_cast<double>(_life) + std::max(0.0f, _lifeVariance);
    return _elapsed - _emissionEnd >= wait - kTimeEpsilon;
}

// 0 maps to -1 and 4294967295 to 1. Each call advances the generator, so adding or leaving out a
// call in emitParticle changes the values that follow it.
float ParticleSystem::random11() {
    // 32 random bits to [-1, 1]; independent of the standard library's distributions.
    return static_cast<float>(static_cast<double>(_random()) / 4294967295.0 * 2.0 - 1.0);
}

// Takes the next free slot, so the caller must first make sure that _particleCount is below
// _totalParticles, as the loop in update does. The random choices are made here once; afterwards
// update only applies the rates stored in the particle.
void ParticleSystem::emitParticle(const Mat4& toReference) {
    Particle& p = _particles[static_cast<size_t>(_particleCount++)];
    p.timeToLive = std::max(0.0f, _life + _lifeVariance * random11());
    // The rates below divide by this. The small floor keeps them finite for a particle with no
    // life, which the same update removes again.
    const float life = std::max(p.timeToLive, 1e-6f);

    Vec2 local(_sourcePosition.x + _positionVariance.x * random11(),
               _sourcePosition.y + _positionVariance.y * random11());
    // The emission point is fixed here in world, parent or local space. Later moves of the node
    // therefore leave Free and Relative starts where they are, while draw carries Grouped ones
    // along.
    p.start = _positionType == PositionType::Grouped ? local : toReference.transformPoint(local);
    p.offset = Vec2::ZERO;

    Color4F start(clamp01(_startColor.r + _startColorVariance.r * random11()),
                  clamp01(_startColor.g + _startColorVariance.g * random11()),
                  clamp01(_startColor.b + _startColorVariance.b * random11()),
                  clamp01(_startColor.a + _startColorVariance.a * random11()));
    Color4F end(clamp01(_endColor.r + _endColorVariance.r * random11()),
                clamp01(_endColor.g + _endColorVariance.g * random11()),
                clamp01(_endColor.b + _endColorVariance.b * random11()),
                clamp01(_endColor.a + _endColorVariance.a * random11()));
    p.color = start;
    // Change per second: alpha going from 1 to 0 over a life of 2 s gives -0.5.
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);

    float startSize = std::max(0.0f, _startSize + _startSizeVariance * random11());
    // The marker value copies this particle's own random start size, so its size stays constant,
    // and no random number is drawn for the end.
    float endSize = _endSize == kStartSizeEqualToEndSize
                        ? startSize
                        : std::max(0.0f, _endSize + _endSizeVariance * random11());
    p.size = startSize;
    p.deltaSize = (endSize - startSize) / life;

    float startSpin = _startSpin + _startSpinVariance * random11();
    float endSpin = _hasEndSpin ? _endSpin + _endSpinVariance * random11() : startSpin;
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    float angle = degreesToRadians(_angle + _angleVariance * random11());
    if (_mode == Mode::Gravity) {
        float speed = _speed + _speedVariance * random11();
        // The direction is scaled by the speed, so the field holds a velocity in points per
        // second.
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAcceleration = _radialAcceleration + _radialAccelerationVariance * random11();
        p.tangentialAcceleration = _tangentialAcceleration + _tangentialAccelerationVariance * random11();
    } else {
        float startRadius = _startRadius + _startRadiusVariance * random11();
        float endRadius = _endRadius == kStartRadiusEqualToEndRadius
                              ? startRadius
                              : _endRadius + _endRadiusVariance * random11();
        p.angle = angle;
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        // Converted here, so the field holds radians per second and update can add it straight to
        // the angle.
        p.degreesPerSecond = degreesToRadians(_rotatePerSecond + _rotatePerSecondVariance * random11());
        // The minus signs put the particle opposite its angle: at 90 degrees and radius 10 it
        // starts 10 points below the emission point. update uses the same formula.
        p.offset = Vec2(-std::cos(angle) * startRadius, -std::sin(angle) * startRadius);
    }
}

void ParticleSystem::update(float dt) {
    // A NaN added to _elapsed or _emitCounter would stay there for good. A bad step counts as zero
    // time instead.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;

    if (_active) {
        const float rate = getEmissionRate();
        if (rate > 0.0f && _particleCount < _totalParticles) {
            const double interval = 1.0 / rate;
            // The counter holds time not yet spent on particles. At 50 a second the interval is
            // 0.02 s; a step of 0.05 s emits two and carries 0.01 s over to the next update.
            _emitCounter += dt;
            if (_emitCounter >= interval) {
                // Worked out only when a particle is due, and shared by all that this step emits.
                // Grouped leaves it as constructed, since emitParticle does not use it then.
                Mat4 toReference;
                if (_positionType == PositionType::Free)
                    toReference = getNodeToWorldTransform();
                else if (_positionType == PositionType::Relative)
                    toReference = getNodeToParentTransform();
                while (_particleCount < _totalParticles && _emitCounter >= interval) {
                    emitParticle(toReference);
                    _emitCounter -= interval;
                }
                // A full pool does not save up a burst for later.
                if (_particleCount >= _totalParticles) _emitCounter = std::min(_emitCounter, interval);
            }
        }
        _elapsed += dt;
        // Checked after emitting, so the last step still emits, and a duration of 0 gives one step
        // of emission. A duration of -1 never gets past the first test.
        if (_duration >= 0.0f && _elapsed >= static_cast<double>(_duration) - kTimeEpsilon) {
            _active = false;
            // The planned end, not the current time: with a duration of 1 and steps of 0.4 s
            // emission stops at 1.2, and 0.2 s of the wait in isFinished have already passed.
            _emissionEnd = _duration;
            _emitCounter = 0.0;
        }
    } else {
        // The clock has to go on after emission, as isFinished measures its wait with it.
        _elapsed += dt;
    }

    // A particle without radial or tangential acceleration (every definition the game ships) is
    // moved by the gravity alone: the same sums, as the zero terms change nothing while the
    // offset is finite and the gravity holds no negative zero.
    const bool gravityKept = keptByAddingZero(_gravity.x) && keptByAddingZero(_gravity.y);
    for (int i = 0; i < _particleCount;) {
        Particle& p = _particles[static_cast<size_t>(i)];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // The last living particle fills the gap, so removal costs one copy but does not keep
            // the order. The index stays put, because the particle moved here has not been aged
            // yet.
            p = _particles[static_cast<size_t>(--_particleCount)];
            continue;
        }
        if (_mode == Mode::Gravity && gravityKept && p.radialAcceleration == 0.0f &&
            p.tangentialAcceleration == 0.0f && std::isfinite(p.offset.x) && std::isfinite(p.offset.y)) {
            // Velocity changes before position. With gravity -100, velocity 50 and a step of 0.1
            // s, velocity becomes 40 and the particle rises 4 points, not 5.
            p.direction += _gravity * dt;
            p.offset += p.direction * dt;
        } else if (_mode == Mode::Gravity) {
            // The offset is measured from the particle's own emission point, so radial
            // acceleration pushes away from there, not from the node's origin.
            Vec2 radial = p.offset.getNormalized();
            Vec2 tangential = radial.perp();
            Vec2 acceleration =
                _gravity + radial * p.radialAcceleration + tangential * p.tangentialAcceleration;
            p.direction += acceleration * dt;
            p.offset += p.direction * dt;
        } else {
            // The offset is computed anew from angle and radius on each step, so errors in the
            // position do not add up.
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.offset = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        // Colours may drift slightly out of 0..1 through rounding; toByte clamps them when
        // drawing.
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    finishIfDone(); // last: it may release this system
}

void ParticleSystem::finishIfDone() {
    if (!_autoRemoveOnFinish || !getParent() || !isFinished()) return;
    // The parent may hold the last reference. This one keeps the object alive until
    // removeFromParent has returned; after that no member may be used.
    RefPtr<ParticleSystem> hold(this);
    removeFromParent(true);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate(); // again after a clean-up: scheduling twice keeps one entry
}

void ParticleSystem::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    if (_particleCount == 0) return;
    Mat4 toWorld; // from the space particles live in to window points
    // transform takes the node's local space to the window. For Relative it is parent times node,
    // so multiplying by the inverse of the node's part leaves the parent's alone. Free starts are
    // already in world space.
    if (_positionType == PositionType::Grouped)
        toWorld = transform;
    else if (_positionType == PositionType::Relative)
        toWorld = transform * getNodeToParentTransform().getInversed();

    const Color3B tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    QuadCommand command;
    command.texture = _texture.get();
    command.blend = _blendFunc;
    command.globalZ = getGlobalZOrder();
    command.source.type = "ParticleSystem";
    command.source.tag = getTag();
    command.source.name = getName();
    command.source.detail = getTextureFileName();

    // Written straight into the renderer's storage: one command for the whole system.
    Quad* quads = renderer.addQuads(command, static_cast<size_t>(_particleCount));
    // Past this point the renderer expects all the quads it was asked for; the loop runs over the
    // same count and fills each one.
    if (!quads) return;
    for (int i = 0; i < _particleCount; ++i) {
        const Particle& p = _particles[static_cast<size_t>(i)];
        const Vec2 centre = p.start + p.offset;
        const float half = p.size * 0.5f;
        const float radians = -degreesToRadians(p.rotation); // spin is clockwise
        // Most particles never spin: cos(0) is 1 and sin(0) the zero itself, as the library has them.
        const bool turned = radians != 0.0f;
        // Half the size is already in c and s, so corner takes offsets of -1 and 1. At size 10 and
        // a spin of 90 degrees c is about 0 and s is -5, which moves the top right corner to the
        // bottom right: a clockwise turn.
        const float c = (turned ? std::cos(radians) : 1.0f) * half;
        const float s = (turned ? std::sin(radians) : radians) * half;
        auto corner = [&](float dx, float dy) {
            return toWorld.transformPoint(Vec2(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c));
        };
        // The node's opacity scales alpha only; the colour channels stay unmultiplied, as straight
        // alpha needs.
        const Color4B color(toByte(p.color.r * tint.r / 255.0f), toByte(p.color.g * tint.g / 255.0f),
                            toByte(p.color.b * tint.b / 255.0f), toByte(p.color.a * opacity));
        Quad& q = quads[i];
        // The texture's v runs downward, so the bottom corners take 1 and the top ones 0.
        q.bl = {corner(-1, -1), Vec2(0, 1), color};
        q.br = {corner(1, -1), Vec2(1, 1), color};
        q.tl = {corner(-1, 1), Vec2(0, 0), color};
        q.tr = {corner(1, 1), Vec2(1, 0), color};
    }
}

} // namespace engine
