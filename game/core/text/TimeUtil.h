#pragma once
// The game's one wall clock, to the microsecond: touch stamps, scroll samples and every other
// reading of the time of day. Never used for the simulation, which runs on frame time.
// Game thread only.
#include <sys/time.h>

#include <functional>

class TimeUtil {
public:
    static double nowSeconds();   // seconds since the epoch
    static double nowMillisecs(); // the same clock in milliseconds
    static double toSeconds(const timeval& stamp);

    // Puts a clock of the caller's own (seconds since the epoch) in place of the system's; an
    // empty function, or a director reset, restores the system's.
    static void setClock(std::function<double()> clock);
};
