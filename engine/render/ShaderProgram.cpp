/*
 * Keeps a shader program as plain data: two source texts, a table of attribute locations and a
 * table of uniform values. No code here compiles the sources or passes anything to a graphics API.
 * A creator stores the sources, and link() then fills in the attribute places that are still free.
 * Uniform setters write by the location that getUniformLocation() gave out, and getUniformValue()
 * reads the result back. use() makes one program current through a pointer shared by the whole
 * process.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/Director.h"
#include "engine/base/Log.h"

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
ShaderProgram* g_current = nullptr;
uint32_t g_lastId = 0; // programs are made on the game thread only
} // namespace

// Both paths must resolve before a program is made, so a missing file gives null and leaves no
// half-built object.
ShaderProgram* ShaderProgram::createWithFiles(const std::string& vertexFile,
                                              const std::string& fragmentFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string sources[2];
    const std::string* names[2] = {&vertexFile, &fragmentFile};
    for (int i = 0; i < 2; ++i) {
        std::string path = files->fullPathFor(*names[i]);
        if (path.empty()) {
            log("ShaderProgram: missing shader file %s", names[i]->c_str());
            return nullptr;
        }
        sources[i] = files->readText(path);
    }
    ShaderProgram* program = createWithSources(sources[0], sources[1]);
    if (program) program->setName(vertexFile + " + " + fragmentFile);
    return program;
}

ShaderProgram* ShaderProgram::createWithSources(const std::string& vertexSource,
                                                const std::string& fragmentSource) {
    return createRef(new (std::nothrow) ShaderProgram(),
                     [&](ShaderProgram* p) { return p->initWithSources(vertexSource, fragmentSource); });
}

ShaderProgram::~ShaderProgram() {
    // use() stores a bare pointer and takes no reference, so without this getCurrent() would
    // return a destroyed program.
    if (g_current == this) g_current = nullptr;
}

bool ShaderProgram::initWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    // Counting up before the assignment makes the first id 1; 0 is not given out unless the 32-bit
    // counter wraps.
    _id = ++g_lastId;
    _vertexSource = vertexSource;
    _fragmentSource = fragmentSource;
    return true;
}

void ShaderProgram::bindAttribLocation(const std::string& name, int location) {
    if (name.empty() || location < 0) {
        log("ShaderProgram: bindAttribLocation(\"%s\", %d) refused", name.c_str(), location);
        return;
    }
    // Binding a name again replaces its location, even after link(), since _linked is not
    // consulted.
    _attributes[name] = location;
}

int ShaderProgram::getAttribLocation(const std::string& name) const {
    auto it = _attributes.find(name);
    return it == _attributes.end() ? -1 : it->second;
}

bool ShaderProgram::link() {
    // Bindings made before link win; the built-ins take their usual places.
    _attributes.emplace(kAttributePosition, 0);
    // emplace leaves an existing name alone: colour bound to 5 before link() stays at 5.
    _attributes.emplace(kAttributeColor, 1);
    _attributes.emplace(kAttributeTexCoord, 2);
    _linked = true;
    return true;
}

// Called for its side effect: looking the names up reserves their slots.
void ShaderProgram::updateUniforms() {
    getUniformLocation(kUniformMVP);
    getUniformLocation(kUniformColor);
}

// An unknown name is added, not refused, so only an empty one gives -1. Use findUniformLocation()
// to ask without adding.
int ShaderProgram::getUniformLocation(const std::string& name) {
    if (name.empty()) return -1;
    auto it = _uniformLocations.find(name);
    if (it != _uniformLocations.end()) return it->second;
    // The location is the index into both _uniformNames and _uniformValues, so the two must grow
    // together. With two names known, the next new one gets 2.
    int location = static_cast<int>(_uniformNames.size());
    _uniformLocations.emplace(name, location);
    _uniformNames.push_back(name);
    _uniformValues.emplace_back();
    return location;
}

int ShaderProgram::findUniformLocation(const std::string& name) const {
    auto it = _uniformLocations.find(name);
    return it == _uniformLocations.end() ? -1 : it->second;
}

ShaderProgram::UniformValue* ShaderProgram::slot(int location, const char* what) {
    if (location < 0 || location >= static_cast<int>(_uniformValues.size())) {
        // GL ignores location -1 silently; so do we, but an unknown one is a bug.
        if (location != -1) log("ShaderProgram: %s at unknown location %d ignored", what, location);
        return nullptr;
    }
    return &_uniformValues[static_cast<size_t>(location)];
}

void ShaderProgram::setUniformInt(int location, int value) {
    if (UniformValue* u = slot(location, "setUniformInt")) {
        u->type = UniformValue::Type::Int;
        u->i = value;
        // Counts accepted writes, including those that repeat the same value.
        ++u->sets;
    }
}

void ShaderProgram::setUniformFloat(int location, float value) {
    if (UniformValue* u = slot(location, "setUniformFloat")) {
        u->type = UniformValue::Type::Float;
        // The other components keep what an earlier setter left: Vec4 (1, 2, 3, 4) followed by
        // Float 9 leaves 9, 2, 3, 4. Readers must go by the type.
        u->f[0] = value;
        ++u->sets;
    }
}

void ShaderProgram::setUniformVec2(int location, float x, float y) {
    if (UniformValue* u = slot(location, "setUniformVec2")) {
        u->type = UniformValue::Type::Vec2;
        u->f[0] = x;
        u->f[1] = y;
        ++u->sets;
    }
}

void ShaderProgram::setUniformVec3(int location, float x, float y, float z) {
    if (UniformValue* u = slot(location, "setUniformVec3")) {
        u->type = UniformValue::Type::Vec3;
        u->f[0] = x;
        u->f[1] = y;
        u->f[2] = z;
        ++u->sets;
    }
}

void ShaderProgram::setUniformVec4(int location, float x, float y, float z, float w) {
    if (UniformValue* u = slot(location, "setUniformVec4")) {
        u->type = UniformValue::Type::Vec4;
        u->f[0] = x;
        u->f[1] = y;
        u->f[2] = z;
        u->f[3] = w;
        ++u->sets;
    }
}

void ShaderProgram::use() {
    ++_useCount;
    g_current = this;
}

void ShaderProgram::setBuiltinUniforms(const Mat4& modelView) {
    _modelView = modelView;
    // The projection is taken from the window size at this moment; a later resize shows only after
    // the next call.
    _mvp = getProjection() * modelView;
}

// Returns a copy, and a default value for a bad location, without the log line that slot() writes.
ShaderProgram::UniformValue ShaderProgram::getUniformValue(int location) const {
    if (location < 0 || location >= static_cast<int>(_uniformValues.size())) return {};
    return _uniformValues[static_cast<size_t>(location)];
}

std::string ShaderProgram::getUniformName(int location) const {
    if (location < 0 || location >= static_cast<int>(_uniformNames.size())) return "";
    return _uniformNames[static_cast<size_t>(location)];
}

ShaderProgram* ShaderProgram::getCurrent() {
    return g_current;
}
void ShaderProgram::clearCurrent() {
    g_current = nullptr;
}

Mat4 ShaderProgram::getProjection() {
    Size size = Director::getInstance()->getWindowSize();
    // Avoids dividing by zero while the window has no size.
    if (size.width <= 0.0f || size.height <= 0.0f) return Mat4::IDENTITY;
    // Maps 0..width and 0..height to -1..1. At width 800, x = 0 gives -1, 400 gives 0 and 800
    // gives 1.
    return Mat4::affine(2.0f / size.width, 0.0f, 0.0f, 2.0f / size.height, -1.0f, -1.0f);
}

} // namespace engine
