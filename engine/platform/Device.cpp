#include "engine/platform/Device.h"

#include "engine/Director.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
std::vector<Device::Vibration>& vibrations() {
    static std::vector<Device::Vibration> v;
    return v;
}
} // namespace

void Device::vibrate(float seconds) {
    unsigned frame = static_cast<unsigned>(Director::getInstance()->getTotalFrames());
    vibrations().push_back({seconds, frame});
    log("Device: vibrate %.2f s", seconds);
}

const std::vector<Device::Vibration>& Device::getVibrationLog() { return vibrations(); }
void Device::clearVibrationLog() { vibrations().clear(); }

} // namespace engine
