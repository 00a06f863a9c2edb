#include "core/InternetConnectionChecker.h"

#include "core/SDCloudUserDefaults.h"

std::string InternetConnectionChecker::_countryCode;

void InternetConnectionChecker::checkCountry(bool /*force*/) {
    _countryCode = SDCloudUserDefaults::getStringForKey("InternetConnectionCheckerCountryCode");
    // Without the bridge there is no one to ask for a code that is missing.
}
