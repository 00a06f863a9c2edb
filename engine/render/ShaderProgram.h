#pragma once
// A shader program as the game builds it: its GLSL ES 1.00 sources, attribute
// bindings and uniform values. Linking here always succeeds; the OpenGL backend
// compiles the sources when it first draws with the program (a program that does
// not compile is logged once and drawn as texture x colour), and every draw of the
// recorded frame keeps the uniform values it was queued with. The SDL backend
// draws every program as texture x colour.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class ShaderProgram : public Ref {
public:
    // Built-in attribute and uniform names.
    static constexpr const char* kAttributePosition = "a_position"; // location 0
    static constexpr const char* kAttributeColor = "a_color";       // location 1
    static constexpr const char* kAttributeTexCoord = "a_texCoord"; // location 2
    static constexpr const char* kUniformMVP = "u_mvp";             // projection x model-view
    static constexpr const char* kUniformColor = "u_color";

    // Autoreleased; null (one log line) when a file is missing. Names resolve
    // through the search paths.
    static ShaderProgram* createWithFiles(const std::string& vertexFile, const std::string& fragmentFile);
    static ShaderProgram* createWithSources(const std::string& vertexSource,
                                            const std::string& fragmentSource);

    // Names the program in log lines: its two file names, or the cache's name of a
    // built-in.
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    // Unique in the process: a backend's compiled copy is known by it, not by address.
    uint32_t getId() const { return _id; }

    void bindAttribLocation(const std::string& name, int location);
    int getAttribLocation(const std::string& name) const; // -1 when unbound
    const std::map<std::string, int>& getAttribLocations() const { return _attributes; }
    bool link(); // true; binds the built-in attributes left unbound
    bool isLinked() const { return _linked; }
    void updateUniforms(); // looks up the built-in uniforms

    // Stable per name: the first request of a name gives it the next location.
    // An empty name gives -1.
    int getUniformLocation(const std::string& name);
    // The location a name was given, or -1 when it was never requested; gives none.
    int findUniformLocation(const std::string& name) const;
    void setUniformInt(int location, int value);
    void setUniformFloat(int location, float value);
    void setUniformVec2(int location, float x, float y);
    void setUniformVec3(int location, float x, float y, float z);
    void setUniformVec4(int location, float x, float y, float z, float w);
    void setUniformVec4(int location, const Color4F& value) {
        setUniformVec4(location, value.r, value.g, value.b, value.a);
    }

    // Makes this the program in use until the next use() or the end of the
    // custom command (draws inside a custom command record it).
    void use();
    // Records model-view and u_mvp = projection x model-view.
    void setBuiltinUniforms(const Mat4& modelView);

    // What was recorded.
    struct UniformValue {
        enum class Type { None, Int, Float, Vec2, Vec3, Vec4 } type = Type::None;
        int i = 0;
        float f[4] = {0, 0, 0, 0};
        int sets = 0; // how many times it was set
    };
    UniformValue getUniformValue(int location) const; // Type::None when never set
    std::string getUniformName(int location) const;   // "" when unknown
    int getUniformCount() const { return static_cast<int>(_uniformNames.size()); } // locations 0..count-1
    const Mat4& getModelView() const { return _modelView; }
    const Mat4& getMVP() const { return _mvp; }
    const std::string& getVertexSource() const { return _vertexSource; }
    const std::string& getFragmentSource() const { return _fragmentSource; }
    int getUseCount() const { return _useCount; }

    // A state the program is usually drawn with: its blend and, per texture unit from 0, how
    // the texture there is sampled and its shape (only whether each side is a power of two
    // matters). A CPU rasteriser builds the code of each state the first time it draws it;
    // a backend may draw these ahead (GlBackend::warmUpDrawStates).
    struct UnitSampling {
        bool nearest = false, repeat = false;
        int width = 2, height = 3;
    };
    struct DrawState {
        BlendFunc blend = kAlphaNonPremultiplied;
        std::vector<UnitSampling> units;
    };
    void addUsualDrawState(const DrawState& state) { _usualStates.push_back(state); }
    const std::vector<DrawState>& getUsualDrawStates() const { return _usualStates; }

    // The program last made current with use(); null outside custom commands.
    static ShaderProgram* getCurrent();
    // One of the cache's built-in programs (the backends draw them without a compile of
    // the game's own).
    bool isBuiltin() const { return _builtin; }
    void setBuiltin() { _builtin = true; }
    static void clearCurrent();
    // The projection of u_mvp: the window's orthographic one (points to -1..1),
    // identity while there is no window size.
    static Mat4 getProjection();

    ~ShaderProgram() override;

private:
    ShaderProgram() = default;
    bool initWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    UniformValue* slot(int location, const char* what);

    std::string _name;
    uint32_t _id = 0;
    std::string _vertexSource, _fragmentSource;
    std::map<std::string, int> _attributes;
    std::map<std::string, int> _uniformLocations;
    std::vector<std::string> _uniformNames;
    std::vector<UniformValue> _uniformValues;
    bool _linked = false;
    bool _builtin = false;
    int _useCount = 0;
    Mat4 _modelView, _mvp;
    std::vector<DrawState> _usualStates;
};

} // namespace engine
