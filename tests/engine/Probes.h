/*
 * Lets a test observe the order and number of lifecycle calls. The probes override engine
 * virtuals, count calls and append "label.event" strings to a Journal shared by pointer, so one
 * list can hold the interleaved events of several objects. Optional std::function hooks let a test
 * act from inside a callback. The journal is not owned and must outlive the probes, whose
 * destructors still write to it.
 */
#pragma once
// Test nodes and a test action that write what happens to them into a journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace probes {

struct Journal {
    std::vector<std::string> entries;
    void add(const std::string& entry) { entries.push_back(entry); }
    bool has(const std::string& entry) const {
        for (const auto& e : entries)
            if (e == entry) return true;
        return false;
    }
    // Gives the first match, or -1 if there is none. With entries a, b, a, looking for a yields 0
    // while count yields 2. Since -1 sorts before any real index, make sure an entry exists before
    // comparing positions.
    long indexOf(const std::string& entry) const {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == entry) return static_cast<long>(i);
        return -1;
    }
    size_t count(const std::string& entry) const {
        size_t n = 0;
        for (const auto& e : entries)
            n += e == entry;
        return n;
    }
};

// Any node kind with hooks: Probe<engine::Node>, Probe<engine::Scene>, Probe<engine::Layer>.
template <typename Base> class Probe : public Base {
public:
    static Probe* create(const std::string& name, Journal* journal = nullptr) {
        // The label and journal are set before init() so that events raised during it are already
        // recorded under the right name.
        return engine::createRef(new (std::nothrow) Probe(), [&](Probe* p) {
            p->label = name;
            p->journal = journal;
            p->setName(name);
            return p->init();
        });
    }
    ~Probe() override { note("dtor"); }

    void onEnter() override {
        if (beforeEnter) beforeEnter();
        // The entry is noted after the base call, so whatever that call journals comes first;
        // onExit notes before its base call, which gives the mirrored order.
        Base::onEnter();
        ++enters;
        note("enter");
        if (afterEnter) afterEnter();
    }
    void onExit() override {
        note("exit");
        ++exits;
        if (beforeExit) beforeExit();
        Base::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Base::cleanup();
    }
    // Base::update is not called, so the probe just records; lastDt stays at -1 until the first
    // call.
    void update(float dt) override {
        ++updates;
        lastDt = dt;
        note("update");
        if (onUpdate) onUpdate(dt);
    }
    void draw(engine::Renderer&, const engine::Mat4& transform, uint32_t) override {
        lastDrawTransform = transform;
        note("draw");
    }

    void note(const std::string& what) {
        if (journal) journal->add(label + "." + what);
    }

    std::string label;
    Journal* journal = nullptr;
    std::function<void()> beforeEnter, afterEnter, beforeExit;
    std::function<void(float)> onUpdate;
    int enters = 0, exits = 0, updates = 0;
    float lastDt = -1.0f;
    engine::Mat4 lastDrawTransform;
};

using ProbeNode = Probe<engine::Node>;
using ProbeScene = Probe<engine::Scene>;

// A timed action recording each update's t and each stop.
class ProbeAction : public engine::ActionInterval {
public:
    static ProbeAction* create(float duration, Journal* journal = nullptr,
                               const std::string& name = "action") {
        return engine::createRef(new (std::nothrow) ProbeAction(), [&](ProbeAction* a) {
            a->journal = journal;
            a->label = name;
            return a->initWithDuration(duration);
        });
    }
    ~ProbeAction() override {
        if (journal) journal->add(label + ".dtor");
    }
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
    }
    // Appends t in call order, so ts holds the progress curve; the hook runs last and already sees
    // the new value.
    void update(float t) override {
        ts.push_back(t);
        if (journal) journal->add(label + ".step");
        if (onUpdate) onUpdate(t);
    }
    void stop() override {
        ++stops;
        if (journal) journal->add(label + ".stop");
        ActionInterval::stop();
    }

    std::vector<float> ts;
    int starts = 0, stops = 0;
    Journal* journal = nullptr;
    std::string label;
    std::function<void(float)> onUpdate;
};

} // namespace probes
