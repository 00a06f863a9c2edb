#pragma once
// The device's advertising id and whether this is one of our test devices (which opens
// the developer menu). Game thread only.
#include <string>

class Devices {
public:
    static constexpr const char* kHelperClassName = "com.brastovelin.utils.DevicesHelper";

    // The cached id, or the Java side's answer, cached once it is not empty. "" while the
    // Java side has none (the next call asks again). An answer that cannot be an id
    // (control characters, absurd length) counts as none.
    static std::string getAdvertisingId();

    // Decided on the first call that sees an id, and fixed from then on: the id is one
    // of the configured test-device ids. Undecided calls answer false.
    static bool isTestDevice();

    // The id as the log shows it: masked to its last four characters unless logs may show
    // it whole (the build's SKERRIN_LOG_PRIVATE_DATA, on for debug builds; tests change it).
    static std::string loggableAdvertisingId(const std::string& id);
    static void setLogsWholeIds(bool whole);
    static bool logsWholeIds();

    // Tests: forget the id and the decision.
    static void reset();
    // Tests: the device answers this id (the decision is still taken at the next question).
    static void useAdvertisingId(const std::string& id);
};
