/*
 * Loads particle effects by file name, keeps the parsed definitions for reuse and makes systems
 * sized for the current window. The lookups go through entryFor, which reads a file on its first
 * use and answers from the cache afterwards; preloading just makes that first use happen early.
 * createParticlesWithFile shares the cached definition and scales only the new system, so the
 * cached numbers stay at the reference size.
 */
#include "core/media/ParticleManager.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleDefinition.h"
#include "engine/scene/ParticleSystem.h"

namespace {
constexpr float kReferenceDiagonal = 886.81f; // sqrt(1024 x 768), the screen the effects were made on
const char* const kTextureKey = "textureFileName";
const char* const kUnnamedTexture = "(null).tiff"; // what the particle editor writes for "no file"
} // namespace

ParticleManager* ParticleManager::getInstance() {
    static ParticleManager* instance = [] {
        auto* manager = new ParticleManager();
        manager->init();
        // A fresh director (tests) starts with an empty cache as well.
        engine::Director::getInstance()->addCacheHooks("particleManager", nullptr,
                                                       [manager] { manager->init(); });
        return manager;
    }();
    return instance;
}

bool ParticleManager::init() {
    // Also run by the director's cache hook. Clearing ends the references entryFor has given out,
    // while definitions held through a shared_ptr live on.
    _cache.clear();
    return true;
}

const ParticleManager::Entry& ParticleManager::entryFor(std::string_view file) {
    auto found = _cache.find(file);
    if (found != _cache.end()) return found->second;
    std::string name(file);
    // A file that is missing or unreadable is stored too, with a null definition, so it is
    // searched for once and not on each later call, until the cache is emptied.
    Entry entry;
    entry.path = engine::FileUtils::getInstance()->fullPathFor(name);
    if (entry.path.empty()) {
        engine::log("ParticleManager: can not find %s", name.c_str());
    } else {
        engine::ValueMap definition = engine::FileUtils::getInstance()->readValueMap(entry.path);
        // The editor's placeholder is replaced by the effect's name as the caller gave it, so
        // "smoke" gets "smoke.tiff"; a different texture name is left alone.
        auto it = definition.find(kTextureKey);
        if (it != definition.end() && it->second.getType() == engine::Value::Type::String &&
            it->second.asString() == kUnnamedTexture)
            it->second = engine::Value(name + ".tiff");
        // An unreadable file logged already; an empty one would make no system either.
        if (!definition.empty())
            entry.definition = engine::ParticleDefinition::parse(std::move(definition), entry.path);
    }
    return _cache.emplace(std::move(name), std::move(entry)).first->second;
}

void ParticleManager::preloadParticles(std::string_view file) {
    entryFor(file);
}

engine::ValueMap ParticleManager::getParticlesDictionaryWithFile(std::string_view file) {
    // The map is returned as a copy, so the caller may change it without touching the cache; an
    // effect that could not be loaded gives an empty map.
    const Entry& entry = entryFor(file);
    return entry.definition ? entry.definition->source : engine::ValueMap();
}

std::shared_ptr<const engine::ParticleDefinition>
ParticleManager::getParticleDefinitionWithFile(std::string_view file) {
    return entryFor(file).definition;
}

engine::ParticleSystem* ParticleManager::createParticlesWithFile(std::string_view file) {
    const Entry& entry = entryFor(file);
    if (!entry.definition) return nullptr;
    engine::ParticleSystem* system = engine::ParticleSystem::create(entry.definition);
    scaleParticles(system);
    return system;
}

float ParticleManager::getScreenFactor() {
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    const float area = window.width * window.height;
    // Without a window yet every effect would shrink to nothing; the reference size is safer.
    if (!(area > 0.0f) || !std::isfinite(area)) return 1.0f;
    return std::sqrt(area) / kReferenceDiagonal;
}

void ParticleManager::scaleParticles(engine::ParticleSystem* system) {
    if (!system) return;
    using engine::ParticleSystem;
    // Each call multiplies the current values, so a system should pass through here once. On a
    // 2048 x 1536 window k is 1773.62 / 886.81 = 2: a start size of 32 becomes 64, while an end
    // size of -1 stays -1.
    const float k = getScreenFactor();
    system->setSourcePosition(system->getSourcePosition() * k);
    system->setPositionVariance(system->getPositionVariance() * k);
    system->setStartSize(system->getStartSize() * k);
    system->setStartSizeVariance(system->getStartSizeVariance() * k);
    // -1 means "as the start" and must stay -1, or particles would be drawn with a bogus size.
    if (system->getEndSize() != ParticleSystem::kStartSizeEqualToEndSize)
        system->setEndSize(system->getEndSize() * k);
    system->setEndSizeVariance(system->getEndSizeVariance() * k);
    if (system->getEmitterMode() == ParticleSystem::Mode::Radius) {
        system->setStartRadius(system->getStartRadius() * k);
        system->setStartRadiusVariance(system->getStartRadiusVariance() * k);
        if (system->getEndRadius() != ParticleSystem::kStartRadiusEqualToEndRadius)
            system->setEndRadius(system->getEndRadius() * k);
        system->setEndRadiusVariance(system->getEndRadiusVariance() * k);
    } else {
        // Speed and gravity take the same factor, so the distance they give in a fixed time, speed
        // x t + gravity x t x t / 2, grows by k as well and no time has to change.
        system->setSpeed(system->getSpeed() * k);
        system->setSpeedVariance(system->getSpeedVariance() * k);
        system->setGravity(system->getGravity() * k);
    }
}
