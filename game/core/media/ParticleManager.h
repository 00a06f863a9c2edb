#pragma once
// The particle definitions of the game, each read once from its file (found through the
// search paths) and kept, and the particle systems made from them, scaled to the screen.
// A run makes many short effects; after the first, none of them reads a file.
// Game thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace engine {
class ParticleSystem;
struct ParticleDefinition;
} // namespace engine

class ParticleManager {
public:
    static ParticleManager* getInstance(); // made on first use, never destroyed
    bool init();                           // empties the cache

    // Reads and parses the definition into the cache unless it is there already (its texture
    // path resolved then, once). A file that cannot be found or read is logged once and kept
    // without a definition, so it is not searched for again on every effect.
    void preloadParticles(std::string_view file);
    // A copy of the cached definition (empty for a file that could not be read).
    engine::ValueMap getParticlesDictionaryWithFile(std::string_view file);
    // The parsed definition; null for a file that could not be read.
    std::shared_ptr<const engine::ParticleDefinition> getParticleDefinitionWithFile(std::string_view file);
    // A new system, autoreleased, not added to any parent, scaled with scaleParticles; null
    // when the definition could not be read. Once preloaded, it reads and allocates no name.
    engine::ParticleSystem* createParticlesWithFile(std::string_view file);

    // Multiplies the geometry of the system by sqrt(window width x window height) / 886.81, so
    // a definition made for a 1024 x 768 screen keeps its look on every screen: source position
    // and variance, start and end sizes with their variances, and in radius mode the radii, in
    // gravity mode the speed and the gravity. Angles, lifetimes, colours, spin and rates stay.
    static void scaleParticles(engine::ParticleSystem* system);
    static float getScreenFactor();

    size_t getCachedCount() const { return _cache.size(); }

    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

private:
    ParticleManager() = default;

    struct Entry {
        std::shared_ptr<const engine::ParticleDefinition> definition; // null when not read
        std::string path; // full path, "" when not found; textures are looked up beside it
    };
    const Entry& entryFor(std::string_view file);
    // By the name as the caller gives it; ordered so a name is found without building a string.
    std::map<std::string, Entry, std::less<>> _cache;
};
