/*
 * Holds the GLSL text of the engine's built-in shader programs and keeps a map from name to
 * program that starts out filled with them. The first getInstance() builds the cache, whose
 * constructor runs loadBuiltins() to turn the rows of kBuiltins into linked programs. Later calls
 * add, find or remove entries in that same map. reset(), which is also registered as a hook with
 * the director, empties the map and runs loadBuiltins() again, so the built-ins come back as new
 * objects with new ids.
 */
#include "engine/render/ShaderProgramCache.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

namespace {

// GLSL ES 1.00, compiled by the OpenGL backend; the SDL backend draws what they
// say (texture x colour) without them. Fragment shaders of GLSL ES name a default
// float precision; desktop GLSL has no GL_ES and skips it.
const char* const kVertexPositionTextureColor = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";
// The varyings must keep the names and types that the paired vertex source declares, here v_color
// and v_texCoord, or the two shaders do not link.
const char* const kFragmentPositionTextureColor = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); }
)";
// Two rows of kBuiltins share this source, one with the plain texture fragment and one with the
// u_color fragment, so a change here reaches both programs.
const char* const kVertexPositionTexture = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_texCoord = a_texCoord;
}
)";
const char* const kFragmentPositionTexture = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }
)";
const char* const kVertexPositionColor = R"(attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying vec4 v_color;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
}
)";
const char* const kFragmentPositionColor = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_color;
void main() { gl_FragColor = v_color; }
)";
const char* const kVertexPosition = R"(attribute vec4 a_position;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * a_position; }
)";
// The colour comes from u_color alone and no a_color is read, so a whole draw has one colour.
const char* const kFragmentUniformColor = R"(#ifdef GL_ES
precision mediump float;
#endif
uniform vec4 u_color;
void main() { gl_FragColor = u_color; }
)";
const char* const kFragmentTextureUniformColor = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_color;
void main() { gl_FragColor = u_color * texture2D(u_texture, v_texCoord); }
)";

struct Builtin {
    const char* name;
    const char* vertex;
    const char* fragment;
    std::vector<ShaderProgram::DrawState> usual; // the states the engine's nodes draw it with
};

// Sheets are a power of two wide and mostly not high; a repeated texture is square.
constexpr ShaderProgram::UnitSampling kSheet{false, false, 2, 3};
constexpr ShaderProgram::UnitSampling kSquare{false, false, 2, 2};
constexpr ShaderProgram::UnitSampling kTiled{true, true, 2, 2};
// The first row has eight states: three blends for a sheet, three for a square and two for a tiled
// texture. Untextured rows leave the units empty. The table holds vectors and is filled during
// static initialisation, so getInstance() must not be called from another file's static
// initialiser.
const Builtin kBuiltins[] = {
    {ShaderProgramCache::kPositionTextureColor,
     kVertexPositionTextureColor,
     kFragmentPositionTextureColor,
     {{kDisable, {kSheet}},
      {kAlphaNonPremultiplied, {kSheet}},
      {kAdditive, {kSheet}},
      {kDisable, {kSquare}},
      {kAlphaNonPremultiplied, {kSquare}},
      {kAdditive, {kSquare}},
      {kAlphaNonPremultiplied, {kTiled}},
      {kAdditive, {kTiled}}}},
    {ShaderProgramCache::kPositionTexture,
     kVertexPositionTexture,
     kFragmentPositionTexture,
     {{kDisable, {kSheet}}}},
    {ShaderProgramCache::kPositionColor,
     kVertexPositionColor,
     kFragmentPositionColor,
     {{kAlphaNonPremultiplied, {}}}},
    {ShaderProgramCache::kPositionUniformColor,
     kVertexPosition,
     kFragmentUniformColor,
     {{kAlphaNonPremultiplied, {}}}},
    {ShaderProgramCache::kPositionTextureUniformColor,
     kVertexPositionTexture,
     kFragmentTextureUniformColor,
     {}},
};

} // namespace

ShaderProgramCache* ShaderProgramCache::getInstance() {
    static ShaderProgramCache* instance = [] {
        auto* cache = new ShaderProgramCache(); // lives for the whole process, like the director
        // The hook captures the pointer instead of asking getInstance(), which would re-enter the
        // initialisation of instance if it ran before this lambda returned.
        Director::getInstance()->addCacheHooks("ShaderProgramCache", nullptr, [cache] { cache->reset(); });
        return cache;
    }();
    return instance;
}

ShaderProgramCache::ShaderProgramCache() {
    loadBuiltins();
}

void ShaderProgramCache::loadBuiltins() {
    for (const Builtin& b : kBuiltins) {
        ShaderProgram* p = ShaderProgram::createWithSources(b.vertex, b.fragment);
        if (!p) continue;
        p->setName(b.name);
        p->setBuiltin();
        p->link();
        p->updateUniforms();
        for (const ShaderProgram::DrawState& state : b.usual)
            p->addUsualDrawState(state);
        // The program arrives autoreleased, so the map's reference is what keeps it alive after
        // this call.
        _programs[b.name] = p;
    }
}

// A built-in's name is accepted like any other, and the program stored under it stays until it is
// replaced, removed or reset() runs.
void ShaderProgramCache::addProgram(ShaderProgram* program, const std::string& name) {
    if (!program || name.empty()) {
        log("ShaderProgramCache: addProgram(\"%s\") refused: %s", name.c_str(),
            program ? "empty name" : "no program");
        return;
    }
    _programs[name] = program;
}

ShaderProgram* ShaderProgramCache::getProgram(const std::string& name) const {
    auto it = _programs.find(name);
    return it == _programs.end() ? nullptr : it->second.get();
}

bool ShaderProgramCache::holdsProgram(uint32_t id) const {
    for (const auto& [name, program] : _programs)
        if (program && program->getId() == id) return true;
    return false;
}

// The map is walked in name order, so a program held under two names appears at the place of the
// first. The pointers are not retained for the caller and may dangle after removeProgram() or
// reset().
std::vector<ShaderProgram*> ShaderProgramCache::getPrograms() const {
    std::vector<ShaderProgram*> out;
    for (const auto& [name, program] : _programs)
        if (program && std::find(out.begin(), out.end(), program.get()) == out.end())
            out.push_back(program.get());
    return out;
}

void ShaderProgramCache::removeProgram(const std::string& name) {
    _programs.erase(name);
}

void ShaderProgramCache::reset() {
    _programs.clear();
    loadBuiltins();
}

} // namespace engine
