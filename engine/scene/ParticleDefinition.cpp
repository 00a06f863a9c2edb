/*
 * Turns a particle dictionary into a filled-in, shared ParticleDefinition. parse() takes the
 * dictionary over, wraps it in a Reader and pulls out one key after another; the Reader checks
 * each value's type and hands back a fallback when the key is absent or its value unusable. Modes
 * and blend factors go through a name-or-number lookup, and the texture name is turned into a full
 * path at the end. Only an empty dictionary makes parse() return null: a bad value or a missing
 * texture costs just that one setting.
 */
#include "engine/scene/ParticleDefinition.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Strings and booleans pass as numbers here, so a quoted "12" is accepted and left to asFloat() or
// asInt() to convert. Null, arrays and dictionaries do not.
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
    // std::tolower is undefined for negative values, which a plain char holding a non-ASCII byte
    // can have, hence the cast to unsigned char first.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Typed, checked reads from one dictionary. It holds references only, so both the map and the file
// name, which is used for log lines, must outlive it.
struct Reader {
    const ValueMap& map;
    const std::string& file;

    // Tells presence, not validity: a key whose value is null or of the wrong type still counts.
    // parse() uses it where an absent key means something different from a value of 0.
    bool has(const char* key) const { return map.find(key) != map.end(); }

    float number(const char* key, float fallback) const {
        const Value& v = valueForKey(map, key);
        if (v.isNull()) return fallback;
        if (!isNumber(v)) {
            log("ParticleSystem: %s: \"%s\" is not a number", file.c_str(), key);
            return fallback;
        }
        float f = v.asFloat();
        // An infinity or NaN is replaced without a log line, unlike a value of the wrong type, so
        // that it cannot spread into the particle arithmetic.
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
        // Both coordinates must be finite, or the whole fallback is used; a point is never half
        // file value, half fallback.
        return std::isfinite(p.x) && std::isfinite(p.y) ? p : fallback;
    }

    // Colours are arrays of four reals 0..1: red, green, blue, alpha.
    Color4F color(const char* key, const Color4F& fallback) const {
        const Value& v = valueForKey(map, key);
        if (v.isNull()) return fallback;
        const ValueVector& parts = v.asValueVector();
        // The type and the count are tested before the elements, and one bad element rejects the
        // whole colour. The range is not enforced: a component of 1.5 is kept as 1.5.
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
        // An absent key returns -1 silently, while an unknown value is logged first; callers see
        // the same -1 and apply their own default.
        const Value& v = valueForKey(map, key);
        if (v.isNull()) return -1;
        if (v.getType() == Value::Type::String) {
            // Both sides are lowered, so "Gravity" matches "gravity". A string is compared with
            // the names only: "1" in quotes is unknown, though the plain number 1 is accepted.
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
    // Translates the file's number into the engine's enum, so the enum's own values can change
    // without breaking files. For example "srcAlpha" and 770 (0x302) both end as
    // BlendFactor::SrcAlpha. The -1 of an absent or unknown factor passes through the default
    // case.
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

// Beside the definition file first, then through the search paths. A name from
// the file never reaches an absolute path or a parent folder.
std::string resolveTexture(const std::string& name, const std::string& definitionFile) {
    if (name.empty()) return "";
    const std::string& from = definitionFile.empty() ? std::string("a particle definition") : definitionFile;
    bool safe = !FileUtils::isAbsolutePath(name) && name.find('\\') == std::string::npos;
    // Walks the name one path segment at a time and refuses a segment that is exactly "..". For
    // "a/../b" the segments start at 0, 2 and 5, and the second one stops the loop; "..a/b"
    // passes, as its first segment is three characters long. With a trailing slash start equals
    // name.size(), which gives an empty last segment and ends the loop.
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
        return "";
    }
    FileUtils* files = FileUtils::getInstance();
    std::string path;
    if (!definitionFile.empty()) {
        // The file beside the definition wins over one of the same name in the search paths. It is
        // checked with exists() first, so that a miss leaves path empty and the search below runs.
        std::string beside = FileUtils::resolveRelative(name, definitionFile);
        if (files->exists(beside)) path = files->fullPathFor(beside);
    }
    if (path.empty()) path = files->fullPathFor(name);
    if (path.empty())
        log("ParticleSystem: texture \"%s\" of %s not found; drawing untextured squares", name.c_str(),
            from.c_str());
    return path;
}

} // namespace

std::shared_ptr<const ParticleDefinition> ParticleDefinition::parse(ValueMap definition,
                                                                    const std::string& definitionFile) {
    const std::string& name = definitionFile.empty() ? std::string("particle definition") : definitionFile;
    if (definition.empty()) {
        log("ParticleSystem: %s is empty", name.c_str());
        return nullptr;
    }
    auto d = std::make_shared<ParticleDefinition>();
    // The dictionary must be moved in before the Reader is made: the Reader refers to d->source,
    // and definition must not be read after this line.
    d->source = std::move(definition);
    d->file = definitionFile;
    Reader r{d->source, name};

    // An absent count means 50, not the struct's initial 0. The fraction is cut off and the result
    // clamped: 12.9 gives 12 and -5 gives 0.
    int total = static_cast<int>(r.number("totalParticles", 50.0f));
    if (total > ParticleSystem::kMaxParticles) {
        log("ParticleSystem: %d particles asked, %d kept", total, ParticleSystem::kMaxParticles);
        total = ParticleSystem::kMaxParticles;
    }
    d->totalParticles = std::max(0, total);
    d->duration = r.number("duration", ParticleSystem::kDurationInfinity);
    // The flag records that the key was there, even if its value is unusable. A zero, negative or
    // unreadable rate is therefore stored as 0 with the flag set, which differs from leaving the
    // key out and having the rate derived from the particle count and life.
    if (r.has("emissionRate")) {
        const float rate = r.number("emissionRate", 0.0f);
        d->hasEmissionRate = true;
        d->emissionRate = std::isfinite(rate) && rate > 0.0f ? rate : 0.0f;
    }

    int mode = r.choice("emitterMode", {{"gravity", 0}, {"radius", 1}});
    // Both -1 and 0 fall to Gravity here, and to Free for the position type below, so an unknown
    // name gives the default.
    d->mode = mode == 1 ? ParticleSystem::Mode::Radius : ParticleSystem::Mode::Gravity;
    int type = r.choice("positionType", {{"free", 0}, {"relative", 1}, {"grouped", 2}});
    d->positionType = type == 1   ? ParticleSystem::PositionType::Relative
                      : type == 2 ? ParticleSystem::PositionType::Grouped
                                  : ParticleSystem::PositionType::Free;

    d->sourcePosition = r.point("sourcePosition", Vec2::ZERO);
    d->positionVariance = r.point("positionVariance", Vec2::ZERO);
    // Passing the field's current value as the fallback keeps the default in one place, the
    // struct's initialiser.
    d->life = r.number("life", d->life);
    d->lifeVariance = r.number("lifeVariance", d->lifeVariance);
    d->angle = r.number("angle", d->angle);
    d->angleVariance = r.number("angleVariance", d->angleVariance);
    d->startSize = r.number("startSize", d->startSize);
    d->startSizeVariance = r.number("startSizeVariance", d->startSizeVariance);
    d->endSize = r.number("endSize", d->endSize);
    d->endSizeVariance = r.number("endSizeVariance", d->endSizeVariance);
    d->startColor = r.color("startColor", d->startColor);
    d->startColorVariance = r.color("startColorVariance", d->startColorVariance);
    d->endColor = r.color("endColor", d->endColor);
    d->endColorVariance = r.color("endColorVariance", d->endColorVariance);
    d->startSpin = r.number("startSpin", d->startSpin);
    d->startSpinVariance = r.number("startSpinVariance", d->startSpinVariance);
    // Without the key hasEndSpin stays false and particles keep their start spin; an explicit 0
    // sets it and makes them turn towards 0. The variance is read either way.
    if (r.has("endSpin")) {
        d->endSpin = r.number("endSpin", 0.0f);
        d->hasEndSpin = true;
    }
    d->endSpinVariance = r.number("endSpinVariance", d->endSpinVariance);

    d->speed = r.number("speed", d->speed);
    d->speedVariance = r.number("speedVariance", d->speedVariance);
    d->gravity = r.point("gravity", Vec2::ZERO);
    d->radialAcceleration = r.number("radialAcceleration", 0.0f);
    d->radialAccelerationVariance = r.number("radialAccelerationVariance", 0.0f);
    d->tangentialAcceleration = r.number("tangentialAcceleration", 0.0f);
    d->tangentialAccelerationVariance = r.number("tangentialAccelerationVariance", 0.0f);

    d->startRadius = r.number("startRadius", 0.0f);
    d->startRadiusVariance = r.number("startRadiusVariance", 0.0f);
    d->endRadius = r.number("endRadius", ParticleSystem::kStartRadiusEqualToEndRadius);
    d->endRadiusVariance = r.number("endRadiusVariance", 0.0f);
    d->rotatePerSecond = r.number("rotatePerSecond", 0.0f);
    d->rotatePerSecondVariance = r.number("rotatePerSecondVariance", 0.0f);

    int source = blendFactor(r, "blendSource");
    int destination = blendFactor(r, "blendDestination");
    // Each side is replaced on its own, so a file giving just one factor keeps the default for the
    // other.
    if (source >= 0) d->blend.source = static_cast<BlendFactor>(source);
    if (destination >= 0) d->blend.destination = static_cast<BlendFactor>(destination);

    const Value& texture = valueForKey(d->source, "textureFileName");
    // A value that is not a string leaves the name empty, and resolveTexture() then returns an
    // empty path without logging.
    if (texture.getType() == Value::Type::String) d->textureFileName = texture.asString();
    d->texturePath = resolveTexture(d->textureFileName, definitionFile);
    return d;
}

} // namespace engine
