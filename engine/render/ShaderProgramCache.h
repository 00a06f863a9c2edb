#pragma once
// Programs by name, with the built-in ones always present. The cache retains what
// it holds; the director's reset drops added programs and rebuilds the built-ins.
// Game thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class ShaderProgram;

class ShaderProgramCache {
public:
    // Built-in program names.
    static constexpr const char* kPositionTextureColor =
        "engine.positionTextureColor"; // sprites, labels, particles
    static constexpr const char* kPositionTexture = "engine.positionTexture";
    static constexpr const char* kPositionColor = "engine.positionColor"; // colour layers
    static constexpr const char* kPositionUniformColor = "engine.positionUniformColor";
    static constexpr const char* kPositionTextureUniformColor = "engine.positionTextureUniformColor";

    static ShaderProgramCache* getInstance();

    // Retains the program; a name added again holds the new program. A null
    // program or an empty name is refused with a log line.
    void addProgram(ShaderProgram* program, const std::string& name);
    ShaderProgram* getProgram(const std::string& name) const; // null (no log) when unknown
    bool holdsProgram(uint32_t id) const;                     // under any name
    // Every program held, by name (a program under two names once).
    std::vector<ShaderProgram*> getPrograms() const;
    void removeProgram(const std::string& name);

    // Drops added programs and rebuilds the built-ins (the director's reset).
    void reset();

private:
    ShaderProgramCache();
    void loadBuiltins();

    std::map<std::string, RefPtr<ShaderProgram>> _programs;
};

} // namespace engine
