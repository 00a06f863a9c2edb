/*
 * Checks shader programs from creation to cached reuse. A program is made from files or source
 * strings, given attribute bindings, linked, and then asked for locations and recorded values.
 * Failures are read back from the log, so tests clear it just before the calls they judge. Two
 * pieces of state outlive a single program object: the static current program and the cache
 * singleton, which the last test resets through the Director.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderProgramCache.h"

using namespace engine;

namespace {

class ShaderProgramTest : public EngineTest {
protected:
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path is returned, so a caller can read the whole text at once.
    std::string writeFile(const std::string& name, const std::string& text) {
        std::string path = tempDir() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
};

} // namespace

TEST_F(ShaderProgramTest, CreateWithFilesKeepsTheSourcesAndMissingFilesGiveNull) {
    std::string vsh = writeFile("blur.vsh", "attribute vec4 a_position; void main() {}");
    std::string fsh = writeFile("blur.fsh", "uniform vec4 u_color; void main() {}");
    ShaderProgram* program = ShaderProgram::createWithFiles(vsh, fsh);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getVertexSource(), "attribute vec4 a_position; void main() {}");
    EXPECT_EQ(program->getFragmentSource(), "uniform vec4 u_color; void main() {}");
    EXPECT_TRUE(program->link());
    EXPECT_TRUE(program->isLinked());

    clearLog();
    // Each call pairs one good path with one bad path, so both the fragment side and the vertex
    // side must fail on their own and log their own file name.
    EXPECT_EQ(ShaderProgram::createWithFiles(vsh, tempDir() + "/missing.fsh"), nullptr);
    EXPECT_EQ(ShaderProgram::createWithFiles("nowhere.vsh", fsh), nullptr);
    EXPECT_TRUE(logContains("missing.fsh"));
    EXPECT_TRUE(logContains("nowhere.vsh"));
}

TEST_F(ShaderProgramTest, AttributeBindingsBeforeLinkWinOverTheBuiltinPlaces) {
    ShaderProgram* program = ShaderProgram::createWithSources("v", "f");
    // Bindings have to come before link(). Here a_position moves from its builtin place 0 to 3,
    // while a_color and a_texCoord, left unbound, keep 1 and 2.
    program->bindAttribLocation("a_position", 3);
    program->bindAttribLocation("a_extra", 5);
    program->bindAttribLocation("", 1); // refused
    program->link();
    EXPECT_EQ(program->getAttribLocation("a_position"), 3);
    EXPECT_EQ(program->getAttribLocation("a_extra"), 5);
    EXPECT_EQ(program->getAttribLocation("a_color"), 1);
    EXPECT_EQ(program->getAttribLocation("a_texCoord"), 2);
    EXPECT_EQ(program->getAttribLocation("a_unknown"), -1);
}

TEST_F(ShaderProgramTest, UniformLocationsAreStablePerNameAndValuesAreRecorded) {
    ShaderProgram* program = ShaderProgram::createWithSources("v", "f");
    program->link();
    program->updateUniforms();
    // The source "v" declares no uniforms, so a name gets its number by being asked for, and later
    // questions return that number.
    int blur = program->getUniformLocation("u_blurSize");
    int grey = program->getUniformLocation("u_grey");
    EXPECT_NE(blur, grey);
    EXPECT_EQ(program->getUniformLocation("u_blurSize"), blur);
    EXPECT_EQ(program->getUniformLocation("u_mvp"), program->getUniformLocation("u_mvp"));
    EXPECT_EQ(program->getUniformLocation(""), -1);
    EXPECT_EQ(program->getUniformName(blur), "u_blurSize");

    // Another program numbers its own names.
    ShaderProgram* other = ShaderProgram::createWithSources("v", "f");
    // This program was never linked and has been asked for nothing yet, so its first name gets 0.
    EXPECT_EQ(other->getUniformLocation("u_grey"), 0);

    program->setUniformVec4(blur, 1.0f, 2.0f, 3.0f, 4.0f);
    program->setUniformInt(grey, 7);
    // A second set replaces the value but still counts: 7 then 9 leaves i at 9 and sets at 2.
    program->setUniformInt(grey, 9);
    ShaderProgram::UniformValue b = program->getUniformValue(blur);
    EXPECT_EQ(b.type, ShaderProgram::UniformValue::Type::Vec4);
    EXPECT_EQ(b.f[0], 1.0f);
    EXPECT_EQ(b.f[3], 4.0f);
    ShaderProgram::UniformValue g = program->getUniformValue(grey);
    EXPECT_EQ(g.type, ShaderProgram::UniformValue::Type::Int);
    EXPECT_EQ(g.i, 9);
    EXPECT_EQ(g.sets, 2);

    clearLog();
    program->setUniformInt(-1, 3); // GL's "no such uniform": silently ignored
    EXPECT_TRUE(logLines().empty());
    // The log was empty after the -1 call, so the one line counted next belongs to location 99.
    program->setUniformInt(99, 3); // a location this program never gave out
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(program->getUniformValue(99).type, ShaderProgram::UniformValue::Type::None);
}

TEST_F(ShaderProgramTest, UseAndBuiltinUniformsAreRecorded) {
    ShaderProgram* program = ShaderProgram::createWithSources("v", "f");
    program->use();
    EXPECT_EQ(ShaderProgram::getCurrent(), program);
    EXPECT_EQ(program->getUseCount(), 1);
    Mat4 modelView = Mat4::translation(512, 384);
    program->setBuiltinUniforms(modelView);
    EXPECT_EQ(program->getModelView(), modelView);
    // The window is 1024x768: the point (0, 0) of the node is the window's centre, clip (0, 0).
    Vec2 centre = program->getMVP().transformPoint(Vec2(0, 0));
    EXPECT_NEAR(centre.x, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-6f);
    // The translation moves (512, 384) to (1024, 768), the far corner of the window, which is clip
    // (1, 1).
    Vec2 corner = program->getMVP().transformPoint(Vec2(512, 384));
    EXPECT_NEAR(corner.x, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-6f);
    // The current program is static, so it is cleared here rather than left pointing at this
    // test's program.
    ShaderProgram::clearCurrent();
}

TEST_F(ShaderProgramTest, CacheHasTheBuiltinsAndKeepsAddedProgramsUntilReset) {
    ShaderProgramCache* cache = ShaderProgramCache::getInstance();
    const char* builtins[] = {"engine.positionTextureColor", "engine.positionTexture", "engine.positionColor",
                              "engine.positionUniformColor", "engine.positionTextureUniformColor"};
    for (const char* name : builtins) {
        ShaderProgram* p = cache->getProgram(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_TRUE(p->isLinked());
        EXPECT_EQ(p->getAttribLocation("a_position"), 0);
        EXPECT_EQ(p->getAttribLocation("a_color"), 1);
        EXPECT_EQ(p->getAttribLocation("a_texCoord"), 2);
        EXPECT_GE(p->getUniformLocation("u_mvp"), 0);
        EXPECT_GE(p->getUniformLocation("u_color"), 0);
    }
    EXPECT_EQ(cache->getProgram("blur"), nullptr);

    ShaderProgram* blur = ShaderProgram::createWithSources("v", "f");
    cache->addProgram(blur, "blur");
    cache->addProgram(nullptr, "broken");
    Director::getInstance()->drainAutoreleasePool(); // the cache's reference keeps it
    ASSERT_EQ(cache->getProgram("blur"), blur);
    // Draining removed the pool's reference from creation, so the one that remains is the cache's.
    EXPECT_EQ(blur->getReferenceCount(), 1u);
    EXPECT_EQ(cache->getProgram("broken"), nullptr);

    // The reset drops the cache's last reference to blur, so that pointer must not be used
    // afterwards; the checks go by name. The builtins are available again after it.
    Director::getInstance()->reset();
    EXPECT_EQ(cache->getProgram("blur"), nullptr);
    EXPECT_NE(cache->getProgram("engine.positionColor"), nullptr);
}
