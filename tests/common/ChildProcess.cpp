/*
 * Forks children and tells how they ended. In killAfterReport a pipe joins the two sides: the
 * child writes step numbers, and the parent reads until it has heard enough, kills, reaps, then
 * drains the pipe. runInChild has no pipe and hands back only the wait status.
 */
#include "common/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <unistd.h>

namespace testsupport {

KilledChild killAfterReport(const ChildWork& work, int until, std::chrono::microseconds delay) {
    return killAfterReport(
        work, [until](int n) { return n >= until; }, delay);
}

KilledChild killAfterReport(const ChildWork& work, const std::function<bool(int)>& heard,
                            std::chrono::microseconds delay) {
    KilledChild result;
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe for the child's reports";
        return result;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "the child could not be forked";
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        const int out = fds[1];
        work([out](int n) {
            if (::write(out, &n, sizeof n) != sizeof n) ::_exit(1);
        });
        ::_exit(0);
    }
    ::close(fds[1]);
    // With the parent's own write end closed, read returns 0 once the child is gone, so the loop
    // ends even if heard never answers true.
    int value = 0;
    while (::read(fds[0], &value, sizeof value) == sizeof value) {
        result.lastReport = value;
        if (heard(value)) break;
    }
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    // Reaping comes before the drain: the dead child's write end is closed, so the loop below
    // meets end of file instead of blocking.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // What the child reported between the last read and the kill.
    while (::read(fds[0], &value, sizeof value) == sizeof value) {
        result.lastReport = value;
        heard(value);
    }
    ::close(fds[0]);
    result.signalled = WIFSIGNALED(status);
    return result;
}

std::optional<int> runInChild(const std::function<int()>& work, std::optional<rlim_t> maxFileBytes) {
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        if (maxFileBytes) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Only the soft limit changes; a value above the hard limit makes setrlimit fail.
            limit.rlim_cur = *maxFileBytes;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(9);
        }
        ::alarm(20);
        ::_exit(work());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return std::nullopt;
    return status;
}

} // namespace testsupport
