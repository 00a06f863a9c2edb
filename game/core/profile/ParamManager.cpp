#include "core/profile/ParamManager.h"

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

ParamManager* ParamManager::_instance = nullptr;

namespace {

// The table's leaves are numbers: a text where a price or an interval belongs would read as 0
// (an item given away), so each is named once, when the file is read.
void logLeavesThatAreNotNumbers(const std::string& path, const engine::Value& value) {
    switch (value.getType()) {
    case engine::Value::Type::Map:
        for (const auto& [key, child] : value.asValueMap())
            logLeavesThatAreNotNumbers(path + "/" + key, child);
        break;
    case engine::Value::Type::Vector: {
        int index = 0;
        for (const auto& child : value.asValueVector())
            logLeavesThatAreNotNumbers(path + "/" + std::to_string(index++), child);
        break;
    }
    case engine::Value::Type::String:
        engine::log("ParamManager: %s is the text \"%s\" where a number is expected; it reads as %g",
                    path.c_str(), value.asString().c_str(), value.asDouble());
        break;
    default:
        break;
    }
}

} // namespace

ParamManager* ParamManager::getInstance() {
    if (!_instance) {
        _instance = new ParamManager();
        // A fresh director reads the table again, from the search paths then in force.
        engine::Director::getInstance()->addCacheHooks("paramManager", nullptr, [] { destroyInstance(); });
    }
    return _instance;
}

void ParamManager::destroyInstance() {
    delete _instance;
    _instance = nullptr;
}

ParamManager::ParamManager() {
    _table.max_load_factor(1.0f);
    auto* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathFor(kFileName);
    if (path.empty()) {
        engine::log("ParamManager: %s not found on the search paths; every parameter reads empty", kFileName);
        return;
    }
    // A malformed file reads as an empty map (the reader names the fault) and leaves the table empty.
    engine::ValueMap values = files->readValueMap(path);
    for (auto& [key, value] : values) {
        logLeavesThatAreNotNumbers(key, value);
        _table.emplace(key, std::move(value));
    }
}

const engine::Value& ParamManager::getValueForKey(const std::string& key) {
    return _table[key];
}
