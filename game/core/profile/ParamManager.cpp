#include "core/profile/ParamManager.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

ParamManager* ParamManager::_instance = nullptr;

ParamManager* ParamManager::getInstance() {
    if (!_instance) _instance = new ParamManager();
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
    for (auto& [key, value] : values)
        _table.emplace(key, std::move(value));
}

engine::Value ParamManager::getValueForKey(std::string key) {
    return _table[key];
}
