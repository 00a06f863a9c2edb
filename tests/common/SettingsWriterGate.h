#pragma once
// Holds the settings store's writer thread inside an acknowledgement until released, so that
// the writes made meanwhile queue behind it: what the game does while the disk is slow.
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "engine/platform/SettingsStore.h"

namespace testsupport {

class SettingsWriterGate {
public:
    // Returns once the writer is held (after every write asked before it is durable).
    explicit SettingsWriterGate(engine::SettingsStore* store) {
        store->whenDurable([this] {
            _held = true;
            _released.wait();
        });
        while (!_held)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ~SettingsWriterGate() { release(); }
    SettingsWriterGate(const SettingsWriterGate&) = delete;
    SettingsWriterGate& operator=(const SettingsWriterGate&) = delete;

    void release() {
        if (!_open.exchange(true)) _release.set_value();
    }

private:
    std::promise<void> _release;
    std::shared_future<void> _released = _release.get_future().share();
    std::atomic<bool> _held{false};
    std::atomic<bool> _open{false};
};

} // namespace testsupport
