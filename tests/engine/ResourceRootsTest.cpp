/*
 * Checks how a bare file name is resolved against several resource roots and search paths. The
 * fixture writes small files under a temporary folder, and the test compares the full paths that
 * come back as the roots and search paths change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/EngineFixture.h"
#include "engine/platform/FileUtils.h"

using engine::FileUtils;

namespace {

class ResourceRootsTest : public EngineTest {
protected:
    void put(const std::string& relative) {
        const std::filesystem::path path = std::filesystem::path(tempDir()) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << relative;
    }
};

TEST_F(ResourceRootsTest, FurtherRootsAreTriedUnderEachSearchPathInTurnAndDroppedWithANewRoot) {
    put("src/fonts/a.fnt");
    put("gen/fonts/a.fnt");
    put("gen/fonts/b.fnt");
    put("gen/sprites/a.fnt");
    put("gen/top.txt");
    auto* files = FileUtils::getInstance();
    files->setResourceRoot(tempDir() + "/src");
    files->addResourceRoot(tempDir() + "/gen");
    files->setSearchPaths({"sprites", "fonts"});
    const std::string src = tempDir() + "/src/", gen = tempDir() + "/gen/";
    // The first search path wins over the first root: the generated sprites/a.fnt.
    EXPECT_EQ(files->fullPathFor("a.fnt"), gen + "sprites/a.fnt");
    EXPECT_EQ(files->fullPathFor("b.fnt"), gen + "fonts/b.fnt");
    // top.txt lies under neither search path, so this hit shows that a root is also tried on its
    // own.
    EXPECT_EQ(files->fullPathFor("top.txt"), gen + "top.txt");
    files->setSearchPaths({"fonts"});
    EXPECT_EQ(files->fullPathFor("a.fnt"), src + "fonts/a.fnt");

    // Setting the same root again still discards the added one: b.fnt exists only under gen, so it
    // now resolves to an empty string.
    files->setResourceRoot(tempDir() + "/src");
    EXPECT_EQ(files->fullPathFor("b.fnt"), "");
    EXPECT_EQ(files->getResourceRoot(), src);
}

} // namespace
