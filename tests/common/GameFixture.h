#pragma once
// The game fixture: the engine fixture (a fresh director, which resets every game singleton
// through the hooks they register; a manual clock; the repository's assets on the game's search
// paths; the writable path and a fresh settings store in the test's folder) with English texts
// and a wall clock the test sets. Every game test derives from it; a subclass adds only helpers
// of its own subsystem.
#include <string>

#include "common/EngineFixture.h"
#include "engine/base/Value.h"

class GameTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // What a restart leaves: the store re-opened from its file, the profile, the catalogues and
    // the leaderboard manager forgotten, so the next use reads everything again.
    void restart();

    std::string writablePath() const; // ends with "/"
    std::string settingsPath() const;
    // Writes a file under the test's folder and returns its full path.
    std::string writeFile(const std::string& relativePath, const std::string& contents);
    // Puts a folder in front of the game's search paths.
    void searchFirstIn(const std::string& folder);
    // Puts a parameter table of the test's own in front of the game's and forgets the loaded
    // table and the catalogues built from it.
    void useParameters(const engine::ValueMap& table);
    // The game's own parameter table, read straight from its file.
    engine::ValueMap gameParameters();

    // The game's wall clock (touch stamps, scroll samples, TimeUtil) reads `seconds` since the
    // epoch from now on, until the next call or the end of the test.
    void setWallClock(double seconds);
    void advanceWallClock(double seconds) { setWallClock(_wallClock + seconds); }
    // The local time zone (a TZ value, "XYZ-3" being three hours east of UTC) until the end of
    // the test, when the one the process started with comes back.
    void setTimeZone(const char* zone);

    // The settings file as it lies on disk, parsed (a test failure when it does not parse); the
    // store is closed first, so the next use opens the file again.
    engine::ValueMap readStoredSettings();

    int countLogLines(const std::string& fragment) const;
    // Whether the settings store holds the key at all.
    static bool isStored(const std::string& key);

private:
    double _wallClock = 0.0;
    bool _zoneSet = false;
    bool _hadZone = false;
    std::string _oldZone;
};
