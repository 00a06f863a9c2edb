// The cost of delivering input over a play-sized tree: a scene of a few thousand nodes
// (shots, sprites, HUD) of which a handful of layers listen, as in a running screen.
// Reported per event; a steady dispatch allocates nothing.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/Director.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyboardListener.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// The listeners capture this and count into heard, so a Tree must stay at one address for as long
// as they can be called.
struct Tree {
    int heard = 0;

    explicit Tree(int nodes) {
        auto* director = bench::freshDirector();
        auto* scene = engine::Scene::create();
        director->runWithScene(scene);
        auto* dispatcher = director->getEventDispatcher();
        // Ten layers of nodes/10 leaves each; every layer listens to touches, keys and one event.
        for (int l = 0; l < 10; ++l) {
            auto* layer = engine::Node::create();
            // The order cycles through -1, 0 and 1, so the layers don't sit in the scene in
            // creation order: l = 0, 3, 6 and 9 share -1.
            scene->addChild(layer, l % 3 - 1);
            for (int i = 0; i < nodes / 10; ++i)
                layer->addChild(engine::Node::create(), i % 5 - 2);
            auto* touch = engine::TouchListener::create();
            // heard counts up from 0, so the test is false (the first touch gives 1 < 0) and the
            // layer counts the touch without claiming it.
            touch->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++heard < 0; };
            dispatcher->addListener(touch, layer);
            auto* keys = engine::KeyboardListener::create();
            keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) { ++heard; };
            dispatcher->addListener(keys, layer);
            dispatcher->addListener(
                engine::CustomEventListener::create("ping", [this](engine::CustomEvent*) { ++heard; }),
                layer);
        }
        // Releases what building the tree left in the pool before the caller's timed loop starts.
        director->drainAutoreleasePool();
    }
    // Resets the director while heard still exists, since the listeners point into this object.
    ~Tree() { engine::Director::getInstance()->reset(); }
};

void BM_CustomEvent(benchmark::State& state) {
    Tree tree(static_cast<int>(state.range(0)));
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (auto _ : state)
        dispatcher->dispatchCustomEvent("ping");
    benchmark::DoNotOptimize(tree.heard);
}
// Both sizes have the same thirty listeners; only the silent leaves grow, from 100 to 500 a layer,
// so a gap between the two times comes from tree size.
BENCHMARK(BM_CustomEvent)->Arg(1000)->Arg(5000);

void BM_UnheardCustomEvent(benchmark::State& state) {
    Tree tree(static_cast<int>(state.range(0)));
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (auto _ : state)
        dispatcher->dispatchCustomEvent("nobody listens");
}
BENCHMARK(BM_UnheardCustomEvent)->Arg(5000);

// An iteration is a began and ended pair, so its time covers two injected events. Ending touch 0
// lets the next iteration begin it anew.
void BM_TouchBeganNobodyClaims(benchmark::State& state) {
    Tree tree(static_cast<int>(state.range(0)));
    auto* view = engine::Director::getInstance()->getView();
    for (auto _ : state) {
        view->injectTouchBegan(0, {100, 100});
        view->injectTouchEnded(0, {100, 100});
    }
    benchmark::DoNotOptimize(tree.heard);
}
BENCHMARK(BM_TouchBeganNobodyClaims)->Arg(1000)->Arg(5000);

void BM_BackKey(benchmark::State& state) {
    Tree tree(static_cast<int>(state.range(0)));
    auto* view = engine::Director::getInstance()->getView();
    // The key listeners ignore the key code, so Back counts like any other.
    for (auto _ : state)
        view->injectKeyReleased(engine::KeyCode::Back);
    benchmark::DoNotOptimize(tree.heard);
}
BENCHMARK(BM_BackKey)->Arg(5000);

} // namespace
