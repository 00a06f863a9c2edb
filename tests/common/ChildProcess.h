#pragma once
// Child processes for the tests of what survives a writer's end: a child killed with SIGKILL at
// an instant chosen by what it has reported, and a child run under a file-size limit and an
// alarm. The callers read the file the child left.
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <optional>

namespace testsupport {

// report(n) tells the parent that the child's step n has returned (numbers rising).
using ChildWork = std::function<void(const std::function<void(int)>& report)>;

struct KilledChild {
    bool signalled = false;        // ended by a signal (the SIGKILL), not by an exit
    std::optional<int> lastReport; // none when it reported nothing
};

// Forks a child that runs work(report) (a child whose report cannot reach the parent exits).
// The parent reads the reports until one of at least `until` has come or the child is gone,
// sleeps `delay`, kills the child with SIGKILL and reaps it; the reports written before the kill
// count too.
KilledChild killAfterReport(const ChildWork& work, int until,
                            std::chrono::microseconds delay = std::chrono::microseconds(0));

// The same for reports that do not rise: the parent hands each report to `heard`, in the order
// the child wrote them, until `heard` says it has heard enough (true) or the child is gone; the
// reports written before the kill reach `heard` too (its answer no longer counts).
KilledChild killAfterReport(const ChildWork& work, const std::function<bool(int)>& heard,
                            std::chrono::microseconds delay = std::chrono::microseconds(0));

// Runs `work` in a forked child whose exit code is what it returns, stopped by SIGALRM after 20 s
// (a child stuck on a lock another thread held at the fork fails rather than hangs). With
// `maxFileBytes`, a file written past that size fails as on a full disk, SIGXFSZ ignored as the
// host does (exit code 9 when the limit cannot be set). The child's wait status; none when it
// could not be forked or waited for.
std::optional<int> runInChild(const std::function<int()>& work,
                              std::optional<rlim_t> maxFileBytes = std::nullopt);

} // namespace testsupport
