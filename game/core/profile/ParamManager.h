#pragma once
// The tuning values of the game, read once from "parameters.plist" through the search paths
// (so the publisher's "config/velmor" copy wins over the studio's "config/tarnwick" one). Each
// consumer knows the shape of the entry it asks for; read them while building, not per frame.
// Game thread only.
#include <string>
#include <unordered_map>

#include "engine/base/Value.h"

class ParamManager {
public:
    static constexpr const char* kFileName = "parameters.plist";

    static ParamManager* getInstance(); // the first call loads the file
    // Forgets the table so the next getInstance() reads the file again (host and tests); a
    // director reset does the same.
    static void destroyInstance();

    // The top-level value, shared: a consumer reads it in place and copies only what it keeps.
    // The reference stays valid until the table is destroyed. An absent key gives (and records)
    // an empty value.
    const engine::Value& getValueForKey(const std::string& key);
    // The table is read once per instance; there is nothing to refresh.
    void refreshData() {}

    bool hasKey(const std::string& key) const { return _table.count(key) > 0; }

    ParamManager(const ParamManager&) = delete;
    ParamManager& operator=(const ParamManager&) = delete;

private:
    ParamManager();

    std::unordered_map<std::string, engine::Value> _table;
    static ParamManager* _instance;
};
