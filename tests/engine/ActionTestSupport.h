#pragma once
// What the action tests share: a running scene, frame counting, and a node that counts
// the calls to its virtual setters.
#include <functional>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace actiontest {

// Counts what the engine sets through the virtual setters (the plain fields stay Node's).
class SetterProbe : public engine::Node {
public:
    static SetterProbe* create() { return engine::createRef(new (std::nothrow) SetterProbe()); }

    void setPosition(const engine::Vec2& p) override {
        ++positionCalls;
        Node::setPosition(p);
    }
    void setPosition(float x, float y) override {
        ++positionXYCalls;
        Node::setPosition(x, y);
    }
    void setColor(const engine::Color3B& c) override {
        ++colorCalls;
        Node::setColor(c);
    }
    void setOpacity(uint8_t o) override {
        ++opacityCalls;
        opacities.push_back(o);
        Node::setOpacity(o);
    }
    void setVisible(bool v) override {
        ++visibleCalls;
        Node::setVisible(v);
    }

    int positionCalls = 0, positionXYCalls = 0, colorCalls = 0, opacityCalls = 0, visibleCalls = 0;
    std::vector<uint8_t> opacities;

protected:
    SetterProbe() = default;
};

class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    // A plain node on the running scene at the given position.
    engine::Node* addNode(const engine::Vec2& position = engine::Vec2::ZERO) {
        engine::Node* n = engine::Node::create();
        n->setPosition(position);
        scene->addChild(n);
        return n;
    }

    // One frame, counted: frame() is the number of the last frame stepped (1 = the first).
    void stepFrame() {
        ++_frame;
        step();
    }
    void stepFrames(int n) {
        for (int i = 0; i < n; ++i)
            stepFrame();
    }
    int frame() const { return _frame; }

    // Steps until done() holds after a frame; that frame (as frame() counts), or -1 after `limit`
    // frames.
    int frameWhen(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            stepFrame();
            if (done()) return _frame;
        }
        return -1;
    }

    // A call that records the frame it ran in.
    engine::Action* recordFrame(std::vector<int>* frames) {
        return engine::CallFunc::create([this, frames] { frames->push_back(_frame); });
    }

    engine::Scene* scene = nullptr;

private:
    int _frame = 0;
};

} // namespace actiontest
