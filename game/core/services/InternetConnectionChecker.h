#pragma once
// The device's country code, its connectivity and opening addresses. Game thread only.
#include <string>

class InternetConnectionChecker {
public:
    static constexpr const char* kCountryCodeKey = "InternetConnectionCheckerCountryCode";

    // Loads the stored code; the device is asked only when force is set or the stored code is
    // not two characters long. The device's answer is taken in upper case ("fr" is stored as
    // "FR"); an answer that is not then two letters A-Z counts as none:
    // the code becomes empty (so the next launch asks again), except that a forced check
    // keeps the two-character code it already had.
    static void checkCountry(bool force);
    static const std::string& getCountryCode() { return _countryCode; }

    static bool isConnectionAvailable();
    static void openURL(std::string url);
    static void start(); // nothing to start on this platform

    // Two letters A-Z.
    static bool isValidCountryCode(const std::string& code);

    InternetConnectionChecker() = delete;

private:
    static std::string _countryCode;
};
