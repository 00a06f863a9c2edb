/*
 * Keeps the leaderboard addresses and codes in one static State, which load() fills from the
 * settings file and the getters hand out by reference. A value is stored only after its check has
 * passed, so an empty string is the sign that a service is off. The second service's three values
 * are stored together or not at all. A URL set for the run is kept apart from the accepted one, so
 * that load() can put it before the file's.
 */
#include "online/LeaderboardSettings.h"

#include <cctype>

#include "core/services/RequestUrl.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

struct State {
    std::string baseUrl;
    std::string runBaseUrl; // set for the run; wins over the file
    // Needed beside the text: an empty or refused run URL still counts as set and keeps the file's
    // URL from being used.
    bool runBaseUrlSet = false;
    std::string dreamloBaseUrl;
    std::string dreamloReadCode;
    std::string dreamloWriteCode;
};

// The first call also registers the reset hook, once. The hook assigns a fresh State to the same
// object, so references from the getters stay valid but read as empty afterwards, and the run URL
// is forgotten too.
State& state() {
    static State instance;
    static const bool hooked = [] {
        engine::Director::getInstance()->addCacheHooks("leaderboardSettings", nullptr,
                                                       [] { state() = State(); });
        return true;
    }();
    (void)hooked;
    return instance;
}

// The value under `key` as text; absent or not a string gives false.
bool readString(const engine::ValueMap& map, const char* key, std::string& out) {
    auto it = map.find(key);
    if (it == map.end()) return false;
    if (it->second.getType() != engine::Value::Type::String) {
        engine::logWarning("LeaderboardSettings: %s is not a string: ignored", key);
        return false;
    }
    out = it->second.asString();
    return true;
}

bool acceptBaseUrl(const std::string& url, const char* what) {
    if (LeaderboardSettings::isValidBaseUrl(url)) return true;
    engine::logWarning("LeaderboardSettings: %s %s refused: an https address (or http to this machine) "
                       "ending in \"/\"; that service stays off",
                       what, RequestUrl::forLog(url).c_str());
    return false;
}

} // namespace

void LeaderboardSettings::load() {
    State& s = state();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + kFileName;
    engine::ValueMap map;
    if (files->exists(path)) map = files->readValueMap(path);

    // Cleared before reading, so a second load() does not keep a value whose key has gone from the
    // file. A missing file leaves the map empty and has the same effect.
    s.baseUrl.clear();
    std::string url;
    if (s.runBaseUrlSet) {
        if (acceptBaseUrl(s.runBaseUrl, "the leaderboard URL")) s.baseUrl = s.runBaseUrl;
    } else if (readString(map, kBaseUrlKey, url) && acceptBaseUrl(url, kBaseUrlKey)) {
        s.baseUrl = url;
    }

    s.dreamloBaseUrl.clear();
    s.dreamloReadCode.clear();
    s.dreamloWriteCode.clear();
    std::string dreamloUrl, readCode, writeCode;
    const bool hasUrl = readString(map, kDreamloBaseUrlKey, dreamloUrl);
    const bool hasRead = readString(map, kDreamloReadCodeKey, readCode);
    const bool hasWrite = readString(map, kDreamloWriteCodeKey, writeCode);
    // With none of the three given, the second service is simply not set up, and nothing is logged
    // about it as a whole.
    if (!hasUrl && !hasRead && !hasWrite) return;
    bool ok = hasUrl && hasRead && hasWrite;
    if (!ok)
        engine::logWarning(
            "LeaderboardSettings: the second service needs its base URL, read code and write code");
    // The checks go on after a first failure, so one start reports every bad value. A good URL
    // with a 20-digit read code and no write code logs two warnings and stores nothing.
    if (hasUrl && !acceptBaseUrl(dreamloUrl, kDreamloBaseUrlKey)) ok = false;
    if (hasRead && !isValidDreamloReadCode(readCode)) {
        engine::logWarning("LeaderboardSettings: %s refused: 24 hexadecimal digits", kDreamloReadCodeKey);
        ok = false;
    }
    if (hasWrite && !isValidDreamloWriteCode(writeCode)) {
        engine::logWarning("LeaderboardSettings: %s refused: 44 letters, digits or \"-\"",
                           kDreamloWriteCodeKey);
        ok = false;
    }
    if (!ok) return;
    s.dreamloBaseUrl = dreamloUrl;
    s.dreamloReadCode = readCode;
    s.dreamloWriteCode = writeCode;
}

// Works at once, without load(), and keeps the text as given so that a later load() checks it
// again.
void LeaderboardSettings::setBaseUrlForRun(const std::string& url) {
    State& s = state();
    s.runBaseUrl = url;
    s.runBaseUrlSet = true;
    // Refused silently here: load(), at start-up, says why in one line.
    s.baseUrl = isValidBaseUrl(url) ? url : std::string();
}

const std::string& LeaderboardSettings::getBaseUrl() {
    return state().baseUrl;
}
const std::string& LeaderboardSettings::getDreamloBaseUrl() {
    return state().dreamloBaseUrl;
}
const std::string& LeaderboardSettings::getDreamloReadCode() {
    return state().dreamloReadCode;
}
const std::string& LeaderboardSettings::getDreamloWriteCode() {
    return state().dreamloWriteCode;
}

bool LeaderboardSettings::isValidBaseUrl(const std::string& url) {
    return RequestUrl::isAllowed(url) && !url.empty() && url.back() == '/' &&
           url.find_first_of("?#") == std::string::npos;
}

bool LeaderboardSettings::isValidDreamloReadCode(const std::string& code) {
    if (code.size() != 24) return false;
    // The cast is required: isxdigit() is undefined for a negative char, which a non-ASCII byte
    // can be.
    for (char c : code)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool LeaderboardSettings::isValidDreamloWriteCode(const std::string& code) {
    if (code.size() != 44) return false;
    for (char c : code)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}
