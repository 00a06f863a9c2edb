#pragma once
// Start-up tests: the engine fixture (assets on the game's search paths, the writable path and a
// fresh settings store in the test's folder) with English and fresh game singletons.
#include <string>

#include "common/EngineFixture.h"
#include "engine/base/Value.h"

class CoreTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes and re-opens the store, and forgets the profile: what a restart leaves.
    void restart();
    std::string writablePath() const; // ends with "/"
    std::string settingsPath() const;
    // Writes a file under the test's folder and returns its full path.
    std::string writeFile(const std::string& relativePath, const std::string& contents);
    // Puts a folder of the test's own in front of the game's search paths.
    void searchFirstIn(const std::string& folder);
    int countLogLines(const std::string& fragment) const;
};
