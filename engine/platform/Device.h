#pragma once
// Device services the game uses: vibration only. Recorded (the record is emptied by the
// director's reset); nothing moves here.
#include <vector>

namespace engine {

class Device {
public:
    struct Vibration {
        float seconds = 0.0f;
        unsigned frame = 0; // the director's frame count at the call
    };
    static void vibrate(float seconds);
    static const std::vector<Vibration>& getVibrationLog();
    static void clearVibrationLog();
};

} // namespace engine
