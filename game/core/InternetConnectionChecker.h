#pragma once
// The device's country code and connectivity. For now the country code as it was stored; asking
// the Java side for a fresh one joins it with the bridge.
#include <string>

class InternetConnectionChecker {
public:
    // Loads the stored code; the device is asked only when force is set or the stored code is
    // not two letters long.
    static void checkCountry(bool force);
    static const std::string& getCountryCode() { return _countryCode; }

    InternetConnectionChecker() = delete;

private:
    static std::string _countryCode;
};
