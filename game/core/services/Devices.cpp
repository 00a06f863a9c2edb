/*
 * Fetches the advertising id through the bridge, keeps it in a file-level cache and derives the
 * test-device answer from it. The decision has its own flag, because false can mean either "not a
 * test device" or "no id yet". Both caches live until reset(), which the director's cache hook
 * also runs.
 */
#include "core/services/Devices.h"

#include <cstddef>

#include "bridge/JavaCallHelpers.h"
#include "bridge/NativeUtils.h"
#include "engine/Director.h"
#include "engine/base/Log.h"

namespace {

#ifndef SKERRIN_DEVELOPER_MENU
#define SKERRIN_DEVELOPER_MENU 0
#endif

#if SKERRIN_DEVELOPER_MENU
// The advertising ids of the team's test phones: only in the builds that carry the developer
// menu, so a player's build names none of them.
constexpr const char* kTestDeviceIds[] = {
    "5d0b6c2e-8f41-4a7d-9c3e-1b2a6f8e4d90",
    "a3f19e07-2c6b-4e58-b1d4-7e9c05a2f316",
    "e81c4b5a-9d37-4f20-8a6e-3c1f7b9d2e48",
};
constexpr size_t kTestDeviceIdLength = 36;
#endif
// Advertising ids are UUIDs; anything far longer is not one.
constexpr size_t kMaxAdvertisingIdLength = 128;

#ifndef SKERRIN_LOG_PRIVATE_DATA
#define SKERRIN_LOG_PRIVATE_DATA 0
#endif

std::string g_advertisingId;
bool g_logsWholeIds = SKERRIN_LOG_PRIVATE_DATA != 0;
bool g_decided = false;
bool g_isTestDevice = false;

// An empty string passes: it means the device has no id yet and is not logged as malformed.
bool isPlausibleId(const std::string& id) {
    if (id.size() > kMaxAdvertisingIdLength) return false;
    for (char c : id)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
    return true;
}

} // namespace

std::string Devices::getAdvertisingId() {
    if (!g_advertisingId.empty()) return g_advertisingId;
    std::string id =
        NativeUtils::takeString(JavaCallHelpers::jniCommonStringCall("getAdvertisingId", kHelperClassName));
    if (!isPlausibleId(id)) {
        engine::log("Devices: the advertising id from the device is malformed; ignored");
        return std::string();
    }
    // Storing through this call also installs the reset hook. An empty answer is stored as empty,
    // so the next call asks the device again.
    useAdvertisingId(id);
    return g_advertisingId;
}

void Devices::useAdvertisingId(const std::string& id) {
    static const bool hooked = [] {
        engine::Director::getInstance()->addCacheHooks("devices", nullptr, [] { reset(); });
        return true;
    }();
    (void)hooked;
    // Only the id changes here: a decision already taken stands until reset().
    g_advertisingId = id;
}

bool Devices::isTestDevice() {
    if (g_decided) return g_isTestDevice;
    const std::string id = getAdvertisingId();
    // Returns before g_decided is set, so a late id can still be judged.
    if (id.empty()) return false;
    g_decided = true;
    // Without the developer menu no list is compiled in, and the decision is always false.
    g_isTestDevice = false;
#if SKERRIN_DEVELOPER_MENU
    if (id.size() == kTestDeviceIdLength)
        for (const char* testId : kTestDeviceIds)
            if (id == testId) g_isTestDevice = true;
#endif
    engine::log("Devices: advertising id %s, test device: %s", loggableAdvertisingId(id).c_str(),
                g_isTestDevice ? "true" : "false");
    return g_isTestDevice;
}

std::string Devices::loggableAdvertisingId(const std::string& id) {
    if (g_logsWholeIds) return id;
    // The id identifies the user to ad networks: release logs keep only its tail.
    constexpr size_t kShown = 4;
    if (id.size() <= kShown) return std::string(id.size(), '*');
    std::string masked = id;
    // Adding kShown to i avoids an unsigned subtraction. Dashes stay, so the shape remains
    // readable: "12ab-34cd9" becomes "****-*4cd9".
    for (size_t i = 0; i + kShown < masked.size(); ++i)
        if (masked[i] != '-') masked[i] = '*';
    return masked;
}

void Devices::setLogsWholeIds(bool whole) {
    g_logsWholeIds = whole;
}

bool Devices::logsWholeIds() {
    return g_logsWholeIds;
}

// The log setting is not part of the cached state and keeps its value.
void Devices::reset() {
    g_advertisingId.clear();
    g_decided = false;
    g_isTestDevice = false;
}
