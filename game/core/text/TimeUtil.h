#pragma once
// The wall clock, to the microsecond. Never used for the simulation, which runs on frame time.
class TimeUtil {
public:
    static double nowSeconds();   // seconds since the epoch
    static double nowMillisecs(); // the same clock in milliseconds
};
