/*
 * Keeps the country code in memory and in the stored user defaults, and asks the device only when
 * it has to. The connectivity and address calls go straight to the bridge and share no state with
 * it.
 */
#include "core/services/InternetConnectionChecker.h"

#include "bridge/NativeUtils.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "engine/Director.h"
#include "engine/base/Log.h"

std::string InternetConnectionChecker::_countryCode;

namespace {
std::string toUpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}
} // namespace

bool InternetConnectionChecker::isValidCountryCode(const std::string& code) {
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

void InternetConnectionChecker::checkCountry(bool force) {
    static const bool hooked = [] {
        engine::Director::getInstance()->addCacheHooks("internetConnectionChecker", nullptr,
                                                       [] { _countryCode.clear(); });
        return true;
    }();
    (void)hooked;
    // Loaded before any early return, so getCountryCode() has the stored value even when the
    // device is not asked.
    _countryCode = SDCloudUserDefaults::getStringForKey(kCountryCodeKey);
    // Only the length counts here; the letters are checked on device answers alone.
    const bool haveCode = _countryCode.size() == 2;
    if (!force && haveCode) return;

    // Some devices answer in lower case ("fr"); flags and the leaderboard use the upper-case code.
    std::string answer = toUpperAscii(NativeUtils::takeString(NativeUtils::getCountryCode()));
    if (!isValidCountryCode(answer)) {
        if (!answer.empty()) engine::log("InternetConnectionChecker: country code from the device ignored");
        // A failed refresh must not lose the code the leaderboard already uses.
        if (haveCode) return;
        answer.clear();
    }
    _countryCode = answer;
    // Reached with a valid code or an empty one. With nothing stored, "fr" is saved as "FR" and
    // "F1" as "", while a forced check holding "DE" returns above on "F1" and keeps "DE".
    SDCloudUserDefaults::setStringForKey(_countryCode, kCountryCodeKey);
}

bool InternetConnectionChecker::isConnectionAvailable() {
    return NativeUtils::isInternetConnectionAvailable();
}

void InternetConnectionChecker::openURL(std::string url) {
    NativeUtils::openURL(url.c_str());
}

void InternetConnectionChecker::start() {}
