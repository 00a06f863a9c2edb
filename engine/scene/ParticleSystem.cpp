#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"

namespace engine {

namespace {

// Comparisons of accumulated frame times allow a tenth of a millisecond, so
// that sixty steps of 1/60 s end a one-second duration on the sixtieth.
constexpr double kTimeEpsilon = 1e-4;

bool isNumber(const Value& v) {
    switch (v.getType()) {
    case Value::Type::Int:
    case Value::Type::Float:
    case Value::Type::Double:
    case Value::Type::Bool:
    case Value::Type::String:
        return true;
    default:
        return false;
    }
}

std::string lowered(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

float clamp01(float v) {
    return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

struct Reader {
    const ValueMap& map;
    const std::string& file;

    bool has(const char* key) const { return map.find(key) != map.end(); }

    float number(const char* key, float fallback) const {
        const Value& v = valueForKey(map, key);
        if (v.isNull()) return fallback;
        if (!isNumber(v)) {
            log("ParticleSystem: %s: \"%s\" is not a number", file.c_str(), key);
            return fallback;
        }
        float f = v.asFloat();
        return std::isfinite(f) ? f : fallback;
    }

    Vec2 point(const char* key, const Vec2& fallback) const {
        const Value& v = valueForKey(map, key);
        if (v.isNull()) return fallback;
        if (v.getType() != Value::Type::String) {
            log("ParticleSystem: %s: \"%s\" is not a point \"{x,y}\"", file.c_str(), key);
            return fallback;
        }
        Vec2 p = pointFromString(v.asString());
        return std::isfinite(p.x) && std::isfinite(p.y) ? p : fallback;
    }

    // Colours are arrays of four reals 0..1: red, green, blue, alpha.
    Color4F color(const char* key, const Color4F& fallback) const {
        const Value& v = valueForKey(map, key);
        if (v.isNull()) return fallback;
        const ValueVector& parts = v.asValueVector();
        if (v.getType() != Value::Type::Vector || parts.size() != 4 ||
            !std::all_of(parts.begin(), parts.end(), isNumber)) {
            log("ParticleSystem: %s: \"%s\" is not a colour [r, g, b, a]", file.c_str(), key);
            return fallback;
        }
        float c[4];
        for (size_t i = 0; i < 4; ++i) {
            c[i] = parts[i].asFloat();
            if (!std::isfinite(c[i])) return fallback;
        }
        return Color4F(c[0], c[1], c[2], c[3]);
    }

    // A name, or the number of a value (the old editors' form); -1 when absent or unknown.
    int choice(const char* key, std::initializer_list<std::pair<const char*, int>> names) const {
        const Value& v = valueForKey(map, key);
        if (v.isNull()) return -1;
        if (v.getType() == Value::Type::String) {
            std::string s = lowered(v.asString());
            for (const auto& [name, value] : names)
                if (s == lowered(name)) return value;
        } else if (isNumber(v)) {
            int n = v.asInt();
            for (const auto& [name, value] : names) {
                (void)name;
                if (n == value) return value;
            }
        }
        log("ParticleSystem: %s: unknown %s \"%s\"", file.c_str(), key, v.asString().c_str());
        return -1;
    }
};

// Blend factor names; the numbers are those of the old editors' files.
int blendFactor(const Reader& r, const char* key) {
    int v = r.choice(key, {{"zero", 0},
                           {"one", 1},
                           {"srcColor", 0x300},
                           {"oneMinusSrcColor", 0x301},
                           {"srcAlpha", 0x302},
                           {"oneMinusSrcAlpha", 0x303},
                           {"dstAlpha", 0x304},
                           {"oneMinusDstAlpha", 0x305},
                           {"dstColor", 0x306},
                           {"oneMinusDstColor", 0x307}});
    switch (v) {
    case 0:
        return static_cast<int>(BlendFactor::Zero);
    case 1:
        return static_cast<int>(BlendFactor::One);
    case 0x300:
        return static_cast<int>(BlendFactor::SrcColor);
    case 0x301:
        return static_cast<int>(BlendFactor::OneMinusSrcColor);
    case 0x302:
        return static_cast<int>(BlendFactor::SrcAlpha);
    case 0x303:
        return static_cast<int>(BlendFactor::OneMinusSrcAlpha);
    case 0x304:
        return static_cast<int>(BlendFactor::DstAlpha);
    case 0x305:
        return static_cast<int>(BlendFactor::OneMinusDstAlpha);
    case 0x306:
        return static_cast<int>(BlendFactor::DstColor);
    case 0x307:
        return static_cast<int>(BlendFactor::OneMinusDstColor);
    default:
        return -1;
    }
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f));
}

} // namespace

ParticleSystem* ParticleSystem::create(const ValueMap& definition, const std::string& definitionFile) {
    return createRef(new (std::nothrow) ParticleSystem(),
                     [&](ParticleSystem* p) { return p->initWithDefinition(definition, definitionFile); });
}

ParticleSystem* ParticleSystem::create(const Value& definition, const std::string& definitionFile) {
    if (definition.getType() != Value::Type::Map) {
        log("ParticleSystem: %s is not a particle definition (no dictionary)",
            definitionFile.empty() ? "the definition" : definitionFile.c_str());
        return nullptr;
    }
    return create(definition.asValueMap(), definitionFile);
}

bool ParticleSystem::initWithDefinition(const ValueMap& definition, const std::string& definitionFile) {
    if (!Node::init()) return false;
    const std::string& name = definitionFile.empty() ? std::string("particle definition") : definitionFile;
    if (definition.empty()) {
        log("ParticleSystem: %s is empty", name.c_str());
        return false;
    }
    _definition = definition;
    Reader r{_definition, name};

    setTotalParticles(static_cast<int>(r.number("totalParticles", 50.0f)));
    _duration = r.number("duration", kDurationInfinity);
    if (r.has("emissionRate")) setEmissionRate(r.number("emissionRate", 0.0f));

    int mode = r.choice("emitterMode", {{"gravity", 0}, {"radius", 1}});
    _mode = mode == 1 ? Mode::Radius : Mode::Gravity;
    int type = r.choice("positionType", {{"free", 0}, {"relative", 1}, {"grouped", 2}});
    _positionType = type == 1   ? PositionType::Relative
                    : type == 2 ? PositionType::Grouped
                                : PositionType::Free;

    _sourcePosition = r.point("sourcePosition", Vec2::ZERO);
    _positionVariance = r.point("positionVariance", Vec2::ZERO);
    _life = r.number("life", _life);
    _lifeVariance = r.number("lifeVariance", _lifeVariance);
    _angle = r.number("angle", _angle);
    _angleVariance = r.number("angleVariance", _angleVariance);
    _startSize = r.number("startSize", _startSize);
    _startSizeVariance = r.number("startSizeVariance", _startSizeVariance);
    _endSize = r.number("endSize", _endSize);
    _endSizeVariance = r.number("endSizeVariance", _endSizeVariance);
    _startColor = r.color("startColor", _startColor);
    _startColorVariance = r.color("startColorVariance", _startColorVariance);
    _endColor = r.color("endColor", _endColor);
    _endColorVariance = r.color("endColorVariance", _endColorVariance);
    _startSpin = r.number("startSpin", _startSpin);
    _startSpinVariance = r.number("startSpinVariance", _startSpinVariance);
    if (r.has("endSpin")) setEndSpin(r.number("endSpin", 0.0f));
    _endSpinVariance = r.number("endSpinVariance", _endSpinVariance);

    _speed = r.number("speed", _speed);
    _speedVariance = r.number("speedVariance", _speedVariance);
    _gravity = r.point("gravity", Vec2::ZERO);
    _radialAcceleration = r.number("radialAcceleration", 0.0f);
    _radialAccelerationVariance = r.number("radialAccelerationVariance", 0.0f);
    _tangentialAcceleration = r.number("tangentialAcceleration", 0.0f);
    _tangentialAccelerationVariance = r.number("tangentialAccelerationVariance", 0.0f);

    _startRadius = r.number("startRadius", 0.0f);
    _startRadiusVariance = r.number("startRadiusVariance", 0.0f);
    _endRadius = r.number("endRadius", kStartRadiusEqualToEndRadius);
    _endRadiusVariance = r.number("endRadiusVariance", 0.0f);
    _rotatePerSecond = r.number("rotatePerSecond", 0.0f);
    _rotatePerSecondVariance = r.number("rotatePerSecondVariance", 0.0f);

    int source = blendFactor(r, "blendSource");
    int destination = blendFactor(r, "blendDestination");
    if (source >= 0) _blendFunc.source = static_cast<BlendFactor>(source);
    if (destination >= 0) _blendFunc.destination = static_cast<BlendFactor>(destination);

    const Value& texture = valueForKey(_definition, "textureFileName");
    if (texture.getType() == Value::Type::String) _textureFileName = texture.asString();
    loadTexture(definitionFile);
    return true;
}

// Beside the definition file first, then through the search paths. A name from
// the file never reaches an absolute path or a parent folder.
void ParticleSystem::loadTexture(const std::string& definitionFile) {
    _texture.reset();
    if (_textureFileName.empty()) return;
    const std::string& name = _textureFileName;
    const std::string& from = definitionFile.empty() ? std::string("a particle definition") : definitionFile;
    bool safe = !FileUtils::isAbsolutePath(name) && name.find('\\') == std::string::npos;
    for (size_t start = 0; safe && start <= name.size();) {
        size_t slash = name.find('/', start);
        size_t end = slash == std::string::npos ? name.size() : slash;
        if (end - start == 2 && name.compare(start, 2, "..") == 0) safe = false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (!safe) {
        log("ParticleSystem: %s names texture \"%s\" outside the asset folders; drawing untextured squares",
            from.c_str(), name.c_str());
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    std::string path;
    if (!definitionFile.empty()) {
        std::string beside = FileUtils::resolveRelative(name, definitionFile);
        if (files->exists(beside)) path = files->fullPathFor(beside);
    }
    if (path.empty()) path = files->fullPathFor(name);
    if (path.empty()) {
        log("ParticleSystem: texture \"%s\" of %s not found; drawing untextured squares", name.c_str(),
            from.c_str());
        return;
    }
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (cache) _texture = cache->addImage(path); // logs an undecodable file
}

void ParticleSystem::setTexture(Texture* texture) {
    _texture = texture;
}

void ParticleSystem::setTotalParticles(int count) {
    if (count > kMaxParticles) {
        log("ParticleSystem: %d particles asked, %d kept", count, kMaxParticles);
        count = kMaxParticles;
    }
    _totalParticles = std::max(0, count);
    _particles.resize(static_cast<size_t>(_totalParticles));
    _particleCount = std::min(_particleCount, _totalParticles);
}

float ParticleSystem::getEmissionRate() const {
    if (_emissionRateSet) return _emissionRate;
    return _life > 0.0f ? static_cast<float>(_totalParticles) / _life : static_cast<float>(_totalParticles);
}

void ParticleSystem::setEmissionRate(float rate) {
    _emissionRate = std::isfinite(rate) && rate > 0.0f ? rate : 0.0f;
    _emissionRateSet = true;
}

void ParticleSystem::stopEmitting() {
    if (!_active) return;
    _active = false;
    _emissionEnd = _elapsed;
    _emitCounter = 0.0;
}

void ParticleSystem::restart() {
    _active = true;
    _elapsed = 0.0;
    _emitCounter = 0.0;
    _emissionEnd = 0.0;
}

bool ParticleSystem::isFinished() const {
    if (_active) return false;
    double wait = static_cast<double>(_life) + std::max(0.0f, _lifeVariance);
    return _elapsed - _emissionEnd >= wait - kTimeEpsilon;
}

float ParticleSystem::random11() {
    // 32 random bits to [-1, 1]; independent of the standard library's distributions.
    return static_cast<float>(static_cast<double>(_random()) / 4294967295.0 * 2.0 - 1.0);
}

void ParticleSystem::emitParticle(const Mat4& toReference) {
    Particle& p = _particles[static_cast<size_t>(_particleCount++)];
    p.timeToLive = std::max(0.0f, _life + _lifeVariance * random11());
    const float life = std::max(p.timeToLive, 1e-6f);

    Vec2 local(_sourcePosition.x + _positionVariance.x * random11(),
               _sourcePosition.y + _positionVariance.y * random11());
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
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);

    float startSize = std::max(0.0f, _startSize + _startSizeVariance * random11());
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
        p.degreesPerSecond = degreesToRadians(_rotatePerSecond + _rotatePerSecondVariance * random11());
        p.offset = Vec2(-std::cos(angle) * startRadius, -std::sin(angle) * startRadius);
    }
}

void ParticleSystem::update(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;

    if (_active) {
        const float rate = getEmissionRate();
        if (rate > 0.0f && _particleCount < _totalParticles) {
            const double interval = 1.0 / rate;
            _emitCounter += dt;
            if (_emitCounter >= interval) {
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
        if (_duration >= 0.0f && _elapsed >= static_cast<double>(_duration) - kTimeEpsilon) {
            _active = false;
            _emissionEnd = _duration;
            _emitCounter = 0.0;
        }
    } else {
        _elapsed += dt;
    }

    for (int i = 0; i < _particleCount;) {
        Particle& p = _particles[static_cast<size_t>(i)];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            p = _particles[static_cast<size_t>(--_particleCount)];
            continue;
        }
        if (_mode == Mode::Gravity) {
            Vec2 radial = p.offset.getNormalized();
            Vec2 tangential = radial.perp();
            Vec2 acceleration =
                _gravity + radial * p.radialAcceleration + tangential * p.tangentialAcceleration;
            p.direction += acceleration * dt;
            p.offset += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.offset = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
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
    command.source.detail = _textureFileName;

    for (int i = 0; i < _particleCount; ++i) {
        const Particle& p = _particles[static_cast<size_t>(i)];
        const Vec2 centre = p.start + p.offset;
        const float half = p.size * 0.5f;
        const float radians = -degreesToRadians(p.rotation); // spin is clockwise
        const float c = std::cos(radians) * half, s = std::sin(radians) * half;
        auto corner = [&](float dx, float dy) {
            return toWorld.transformPoint(Vec2(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c));
        };
        const Color4B color(toByte(p.color.r * tint.r / 255.0f), toByte(p.color.g * tint.g / 255.0f),
                            toByte(p.color.b * tint.b / 255.0f), toByte(p.color.a * opacity));
        Quad& q = command.quad;
        q.bl = {corner(-1, -1), Vec2(0, 1), color};
        q.br = {corner(1, -1), Vec2(1, 1), color};
        q.tl = {corner(-1, 1), Vec2(0, 0), color};
        q.tr = {corner(1, 1), Vec2(1, 0), color};
        renderer.addQuad(command);
    }
}

} // namespace engine
