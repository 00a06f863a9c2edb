/*
 * Reads the time of day as seconds in a double, from a replacement clock when one is set and
 * otherwise from gettimeofday.
 */
#include "core/text/TimeUtil.h"

#include "engine/Director.h"

namespace {
std::function<double()>& wallClock() {
    static std::function<double()> instance;
    return instance;
}
} // namespace

double TimeUtil::toSeconds(const timeval& stamp) {
    return static_cast<double>(stamp.tv_sec) + static_cast<double>(stamp.tv_usec) / 1000000.0;
}

double TimeUtil::nowSeconds() {
    // An empty function tests false, which is how the system clock comes back.
    if (const auto& source = wallClock()) return source();
    timeval now{};
    gettimeofday(&now, nullptr);
    return toSeconds(now);
}

double TimeUtil::nowMillisecs() {
    return nowSeconds() * 1000.0;
}

void TimeUtil::setClock(std::function<double()> source) {
    // The static runs its initialiser once, so repeated calls register a single reset hook.
    static const bool hooked = [] {
        engine::Director::getInstance()->addCacheHooks("wallClock", nullptr, [] { wallClock() = nullptr; });
        return true;
    }();
    (void)hooked;
    wallClock() = std::move(source);
}
