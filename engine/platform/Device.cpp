#include "engine/platform/Device.h"

#include "engine/Director.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
std::vector<Device::Vibration>& vibrations() {
    static std::vector<Device::Vibration> v;
    static bool hooked = [] {
        // Like the audio call log: a fresh director starts with an empty record.
        Director::getInstance()->addCacheHooks("vibrations", nullptr, [] { vibrations().clear(); });
        return true;
    }();
    (void)hooked;
    return v;
}
} // namespace

void Device::vibrate(float seconds) {
    unsigned frame = static_cast<unsigned>(Director::getInstance()->getTotalFrames());
    vibrations().push_back({seconds, frame});
    log("Device: vibrate %.2f s", seconds);
}

const std::vector<Device::Vibration>& Device::getVibrationLog() {
    return vibrations();
}
void Device::clearVibrationLog() {
    vibrations().clear();
}

} // namespace engine
