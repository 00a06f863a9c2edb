#pragma once
// Which versions of the application have been started on this installation: the one
// started before this one ("lastVersionInstalled") and a flag per version ever started
// ("versionInstalled" + version). Made on first use, never destroyed; a director reset
// forgets both versions until start() runs again. Game thread only.
#include <string>

#include "engine/base/Value.h"

class VersionManager {
public:
    static VersionManager* getInstance();

    // Once at start-up: current := the build version; previous := the last version
    // stored; a version started for the first time gets its flag and becomes the last.
    void start();
    std::string getPreviousVersion() const { return _previousVersion; }
    std::string getCurrentVersion() const { return _currentVersion; }
    bool wasVersionInstalled(std::string version) const;

    // From an older save: every key that contains "versionInstalled" is stored as a bool.
    void loadOldData(const engine::ValueMap& map);

private:
    VersionManager() = default;

    std::string _previousVersion;
    std::string _currentVersion;
};
