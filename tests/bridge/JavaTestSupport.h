#pragma once
// The bridge's tests run the game's Java classes in a real VM, started once for the
// program. Each test starts from a fresh desktop device: signed out, nothing loaded, no
// calls recorded, the settings it changed cleared again.
#include <string>
#include <vector>

#include "common/GameFixture.h"

class JavaBridgeTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A desktop-device setting (a Java system property) for this test only.
    void setJavaSetting(const std::string& key, const std::string& value);
    // The same with a value given as UTF-16 units, to hand the game text no UTF-8 can hold.
    void setJavaSettingUtf16(const std::string& key, const std::u16string& value);

    // The calls the Java bridge class received since the last take, oldest first.
    std::vector<std::string> takeJavaCalls();
    // Waits until the Java side's own threads have delivered what they posted, then
    // steps one frame so the game thread runs what they handed over.
    void deliverJavaCallbacks();
    // Only waits: what the callbacks handed over is still queued.
    void waitForJavaThreads();

    // Runs the body with the bridge detached from the VM, as in a program without Java.
    template <typename Body> void withoutJavaVM(Body body) {
        detachBridge();
        body();
        reattachBridge();
    }

private:
    void detachBridge();
    void reattachBridge();

    std::vector<std::string> _settingsSet;
};
