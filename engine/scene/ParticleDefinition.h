#pragma once
// A particle definition read once: every number, mode, colour and blend of the
// dictionary, the texture file it names and the path that name resolves to, and
// the dictionary itself. Immutable and shared by every emitter made from it, so
// making an emitter copies no dictionary, looks up no key and touches no file.
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ParticleSystem.h"

namespace engine {

struct ParticleDefinition {
    // Reads the dictionary, logging each bad value as ParticleSystem::create does, and
    // resolves textureFileName (beside `definitionFile` first, then through the search
    // paths; never outside the asset folders). Null (one log line) for an empty dictionary.
    static std::shared_ptr<const ParticleDefinition> parse(ValueMap definition,
                                                           const std::string& definitionFile = "");

    ValueMap source;        // the dictionary as given
    std::string file;       // the path it was read from ("" when none)
    int totalParticles = 0; // already clamped to 0..ParticleSystem::kMaxParticles
    float duration = ParticleSystem::kDurationInfinity;
    bool hasEmissionRate = false; // otherwise totalParticles / life
    float emissionRate = 0.0f;
    ParticleSystem::Mode mode = ParticleSystem::Mode::Gravity;
    ParticleSystem::PositionType positionType = ParticleSystem::PositionType::Free;
    Vec2 sourcePosition;
    Vec2 positionVariance;

    float life = 1.0f, lifeVariance = 0.0f;
    float angle = 90.0f, angleVariance = 0.0f;
    float startSize = 8.0f, startSizeVariance = 0.0f;
    float endSize = ParticleSystem::kStartSizeEqualToEndSize, endSizeVariance = 0.0f;
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
    float startSpin = 0.0f, startSpinVariance = 0.0f;
    bool hasEndSpin = false; // otherwise a particle keeps its start spin
    float endSpin = 0.0f, endSpinVariance = 0.0f;

    float speed = 0.0f, speedVariance = 0.0f;
    Vec2 gravity;
    float radialAcceleration = 0.0f, radialAccelerationVariance = 0.0f;
    float tangentialAcceleration = 0.0f, tangentialAccelerationVariance = 0.0f;

    float startRadius = 0.0f, startRadiusVariance = 0.0f;
    float endRadius = ParticleSystem::kStartRadiusEqualToEndRadius, endRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVariance = 0.0f;

    BlendFunc blend = kAlphaNonPremultiplied;
    std::string textureFileName; // as written; "" when none
    std::string texturePath;     // full path; "" when none, unsafe or not found
};

} // namespace engine
