/*
 * Thin static front to the engine's SettingsStore: each call fetches the store through store() and
 * passes straight on, with no state of its own. Setters turn their value-first arguments round to
 * the store's key-first order. Writes made between a Batch's constructor and destructor form one
 * group, and whenSynchronized() carries the store's durability callback over to the game thread.
 */
#include "core/profile/SDCloudUserDefaults.h"

#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "engine/platform/SettingsStore.h"

namespace {
engine::SettingsStore& store() {
    return *engine::SettingsStore::getInstance();
}
} // namespace

void SDCloudUserDefaults::init() {}

// An absent key reads as false here, just like a stored false; callers that must tell them apart
// pass their own default.
bool SDCloudUserDefaults::getBoolForKey(std::string key) {
    return store().getBool(key, false);
}
bool SDCloudUserDefaults::getBoolForKey(std::string key, bool defaultValue) {
    return store().getBool(key, defaultValue);
}
int SDCloudUserDefaults::getIntegerForKey(std::string key) {
    return store().getInt(key, 0);
}
int SDCloudUserDefaults::getIntegerForKey(std::string key, int defaultValue) {
    return store().getInt(key, defaultValue);
}
float SDCloudUserDefaults::getFloatForKey(std::string key) {
    return store().getFloat(key, 0.0f);
}
float SDCloudUserDefaults::getFloatForKey(std::string key, float defaultValue) {
    return store().getFloat(key, defaultValue);
}
std::string SDCloudUserDefaults::getStringForKey(std::string key) {
    return store().getString(key, "");
}
std::string SDCloudUserDefaults::getStringForKey(std::string key, std::string defaultValue) {
    return store().getString(key, defaultValue);
}

void SDCloudUserDefaults::setBoolForKey(bool value, std::string key) {
    store().setBool(key, value);
}
void SDCloudUserDefaults::setIntegerForKey(int value, std::string key) {
    store().setInt(key, value);
}
void SDCloudUserDefaults::setFloatForKey(float value, std::string key) {
    store().setFloat(key, value);
}
void SDCloudUserDefaults::setStringForKey(const std::string& value, std::string key) {
    store().setString(key, value);
}
void SDCloudUserDefaults::removeObjectForKey(std::string key) {
    store().remove(key);
}

void SDCloudUserDefaults::synchronize() {
    store().commit();
}

void SDCloudUserDefaults::whenSynchronized(std::function<void()> done) {
    // The director's scheduler lives as long as the process; the writer only queues the call.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // The scheduler is fetched before this, on the calling thread, so the callback need not touch
    // the director. It moves done out of its capture, hence mutable, and so can deliver it only
    // once.
    store().whenDurable(
        [scheduler, done = std::move(done)]() mutable { scheduler->runOnGameThread(std::move(done)); });
}

SDCloudUserDefaults::Batch::Batch() {
    store().beginBatch();
}

// Runs on early returns too, so each beginBatch() gets its endBatch().
SDCloudUserDefaults::Batch::~Batch() {
    store().endBatch();
}
