#pragma once
// The game fixture: the engine fixture (fresh director, manual clock, the repository's assets on
// the game's search paths, the writable path and a fresh settings store in the test's folder) with
// English texts and every game singleton fresh.
#include <string>

#include "common/EngineFixture.h"

class GameTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Gives every game singleton a fresh start: profile, catalogues, parameter table, strings.
    static void resetGame();

    std::string writablePath() const; // ends with "/"
    int countLogLines(const std::string& fragment) const;
};
