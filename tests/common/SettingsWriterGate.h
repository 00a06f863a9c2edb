#pragma once
// Holds the settings store's writer thread inside an acknowledgement until released, so that
// the writes made meanwhile queue behind it: what the game does while the disk is slow.
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "engine/platform/SettingsStore.h"

namespace testsupport {

class SettingsWriterGate {
public:
    // Returns once the writer is held (after every write asked before it is durable).
    explicit SettingsWriterGate(engine::SettingsStore* store) {
        // The writer may still be leaving the wait when the gate is gone: it holds its own share.
        auto held = std::make_shared<std::atomic<bool>>(false);
        store->whenDurable([held, released = _released] {
            *held = true;
            released.wait();
        });
        while (!*held)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ~SettingsWriterGate() { release(); }
    SettingsWriterGate(const SettingsWriterGate&) = delete;
    SettingsWriterGate& operator=(const SettingsWriterGate&) = delete;

    void release() {
        if (!_open) _release.set_value();
        _open = true;
    }

private:
    std::promise<void> _release;
    std::shared_future<void> _released = _release.get_future().share();
    bool _open = false;
};

} // namespace testsupport
