/*
 * Pins down when and in what order the scheduler runs node updates and functions posted to the
 * game thread. Probe nodes in a running scene write into a shared journal, and the tests step
 * frames and compare what was recorded with the expected order. Posted functions append to a local
 * list instead, which needs no lock because they run inside a step on the test's own thread.
 * Worker threads are joined before a result is read, so the outcomes do not hang on timing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Probes.h"
#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "engine/scene/Scene.h"

using engine::Director;
using engine::RefPtr;
using engine::Scene;
using engine::Scheduler;
using probes::Journal;
using probes::ProbeNode;

namespace {

class SchedulerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
    // The scene keeps the node alive, so the returned pointer is good only while the node stays in
    // the tree or something else holds it.
    ProbeNode* addNode(const std::string& name, int z = 0) {
        auto* n = ProbeNode::create(name, &journal);
        scene->addChild(n, z);
        return n;
    }
    // Filters the journal down to entries ending in the seven characters of ".update", keeping
    // their order. The size test comes first so that the subtraction cannot wrap; it also demands
    // a name before the suffix, as in "a.update" with eight characters.
    std::vector<std::string> updates() const {
        std::vector<std::string> out;
        for (const auto& e : journal.entries)
            if (e.size() > 7 && e.compare(e.size() - 7, 7, ".update") == 0) out.push_back(e);
        return out;
    }
    Scene* scene = nullptr;
    Journal journal;
};

} // namespace

TEST_F(SchedulerTest, UpdatesRunInSchedulingOrderNotTreeOrder) {
    // The z orders 5, -5 and 0 would give b, c, a by tree order, which differs from the scheduling
    // order c, a, b, so the two cannot be confused.
    auto* a = addNode("a", 5);
    auto* b = addNode("b", -5);
    auto* c = addNode("c", 0);
    c->scheduleUpdate();
    a->scheduleUpdate();
    b->scheduleUpdate();
    a->scheduleUpdate(); // twice keeps one entry and its place
    step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"c.update", "a.update", "b.update"}));
}

TEST_F(SchedulerTest, UpdatesWaitForEnterAndSkipPausedNodes) {
    // No parent owns this node yet, so the RefPtr keeps it alive across the first step.
    RefPtr<ProbeNode> early(ProbeNode::create("early", &journal));
    early->scheduleUpdate(); // before it has a running parent
    step();
    EXPECT_EQ(early->updates, 0);
    scene->addChild(early.get());
    step();
    EXPECT_EQ(early->updates, 1);
    early->pause();
    step();
    EXPECT_EQ(early->updates, 1);
    early->resume();
    step();
    EXPECT_EQ(early->updates, 2);
}

TEST_F(SchedulerTest, ChangesDuringTheTickTakeEffectAsPromised) {
    auto* first = addNode("first");
    auto* second = addNode("second");
    auto* third = addNode("third");
    auto* late = addNode("late");
    first->scheduleUpdate();
    second->scheduleUpdate();
    third->scheduleUpdate();
    // The first update unschedules a later one, schedules a new one, and bounces an
    // earlier one (itself) off and on: none of those run again in this tick.
    first->onUpdate = [&](float) {
        second->unscheduleUpdate();
        late->scheduleUpdate();
        first->unscheduleUpdate();
        first->scheduleUpdate();
    };
    step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"first.update", "third.update"}));
    first->onUpdate = nullptr;
    journal.entries.clear();
    step();
    // third kept its place. late and first were appended during the previous tick in the order of
    // the calls, so first has moved from the front to the end.
    EXPECT_EQ(updates(), (std::vector<std::string>{"third.update", "late.update", "first.update"}));
}

TEST_F(SchedulerTest, ANodeMayRemoveAndDestroyItselfInItsUpdate) {
    auto* doomed = addNode("doomed");
    auto* after = addNode("after");
    doomed->scheduleUpdate();
    after->scheduleUpdate();
    step(); // only the tree holds them now
    doomed->onUpdate = [&](float) {
        doomed->removeFromParent();
        // Still valid here: the scheduler holds the node during the call.
        doomed->note("stillAlive");
    };
    journal.entries.clear();
    step();
    EXPECT_TRUE(journal.has("doomed.stillAlive"));
    EXPECT_TRUE(journal.has("doomed.dtor"));
    EXPECT_LT(journal.indexOf("doomed.stillAlive"), journal.indexOf("doomed.dtor"));
    // One update from the step before and one from the tick in which doomed vanished: removing a
    // node in mid-tick must not make the scheduler skip its neighbour.
    EXPECT_EQ(after->updates, 2);
    step();
    EXPECT_EQ(after->updates, 3);
}

TEST_F(SchedulerTest, QueuedFunctionsFromAnotherThreadRunNextFrameInOrder) {
    std::vector<int> ran;
    constexpr int kCount = 200;
    std::thread worker([this, &ran] {
        for (int i = 0; i < kCount; ++i)
            scheduler()->runOnGameThread([&ran, i] { ran.push_back(i); });
    });
    // After the join all posts are in the queue, so its size can be compared exactly and the empty
    // list is no accident of timing.
    worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs off the frame step";
    EXPECT_EQ(scheduler()->getGameThreadQueueSize(), static_cast<size_t>(kCount));
    step();
    ASSERT_EQ(ran.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(ran[i], i);
}

TEST_F(SchedulerTest, PostsFromSeveralThreadsKeepEachThreadsOrder) {
    std::vector<std::pair<int, int>> ran;
    // A start gate: the workers spin until it opens, so that their posts overlap instead of one
    // thread finishing before the next is created.
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop variable changes and ends while
        // the workers still run.
        workers.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < 100; ++i)
                scheduler()->runOnGameThread([&ran, t, i] { ran.emplace_back(t, i); });
        });
    }
    go = true;
    for (auto& w : workers)
        w.join();
    step();
    ASSERT_EQ(ran.size(), 400u);
    // Holds the next number expected from each thread. Entries of different threads may interleave
    // freely, but within one thread the numbers must come as 0, 1, 2 and so on.
    int next[4] = {0, 0, 0, 0};
    for (auto [t, i] : ran)
        EXPECT_EQ(i, next[t]++) << "thread " << t;
}

TEST_F(SchedulerTest, PostsFromAnotherThreadDuringAFrameWaitForTheNextFrame) {
    // However fast the other thread is, its result lands in the frame after the one that
    // asked for it: a frame runs only what was in when it began. Posts from the game thread
    // itself still run in the same frame's drain.
    std::vector<std::string> ran;
    auto* asker = addNode("asker");
    asker->scheduleUpdate();
    bool asked = false;
    asker->onUpdate = [&](float) {
        // Asks once only; otherwise the second step would post again and add a second "game
        // thread" entry.
        if (asked) return;
        asked = true;
        std::thread worker([&] { scheduler()->runOnGameThread([&] { ran.push_back("worker"); }); });
        worker.join(); // posted well before this frame's drain
        scheduler()->runOnGameThread([&] { ran.push_back("game thread"); });
    };
    step();
    EXPECT_EQ(ran, (std::vector<std::string>{"game thread"}));
    step();
    EXPECT_EQ(ran, (std::vector<std::string>{"game thread", "worker"}));
}

TEST_F(SchedulerTest, FunctionsPostedWhileDrainingRunNextFrame) {
    std::vector<std::string> ran;
    scheduler()->runOnGameThread([&] {
        ran.push_back("first");
        scheduler()->runOnGameThread([&] { ran.push_back("posted while draining"); });
    });
    scheduler()->runOnGameThread([&] { ran.push_back("second"); });
    step();
    // The nested post must not join the batch being drained, or a function that reposts itself
    // would keep the frame from ending.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted while draining"}));
}

TEST_F(SchedulerTest, TimeScaleTable) {
    auto* node = addNode("node");
    node->scheduleUpdate();
    // Zero follows 0.25 on purpose: lastDt would still hold the quarter step if a stopped clock
    // skipped the update, so a reading of 0 shows the node was called with a zero step.
    const float scales[] = {1.0f, 0.25f, 0.0f, 2.0f};
    for (float s : scales) {
        scheduler()->setTimeScale(s);
        step();
        EXPECT_FLOAT_EQ(node->lastDt, kFrameTime * s) << s;
    }
}
