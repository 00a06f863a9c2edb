#pragma once
// The summary line of an autoplayed run, from the run's own figures:
//
//   run: over, distance D, kills K, coins C, stage S, frames F, wall T s (Nx real time)
//
// ("stopped at the frame limit" in place of "over" for a run the limit cut off). The figures are
// the run state's as the last frame left them: the metres run, the kills, the coins collected
// and the stage reached, so a run stopped early shows what it had so far. Frames and times
// count from the previous line (the program's start for the first); the real-time factor is
// game time over wall time. Game thread only.
#include <chrono>
#include <string>

namespace host {

struct RunFigures {
    int distance = 0; // metres
    int kills = 0;
    int coins = 0;
    int stage = 0; // the stage number reached
};

// Game time over wall time with two significant digits and no exponent ("0.43", "38",
// "2300"); "0" when either time is not above 0.
std::string formatRealTimeFactor(double gameSeconds, double wallSeconds);
std::string formatSummaryLine(bool over, const RunFigures& figures, int frames, double gameSeconds,
                              double wallSeconds);

// The career's line after the last run's, from the profile as the runs left it:
//
//   career: runs R, rank N, missions accomplished M, achievements unlocked A, coins earned E,
//   coins spent S, best distance D
//
// (one line). Coins earned are every coin the profile has had: its balance and what it spent.
struct CareerFigures {
    int runs = 0; // runs the autoplay ended in this process
    int rank = 0; // the level of the rank held
    int missions = 0;
    int achievements = 0;
    int coinsEarned = 0;
    int coinsSpent = 0;
    int bestDistance = 0; // metres
};

std::string formatCareerLine(const CareerFigures& figures);
// The profile's figures now; game thread only, before the director's reset.
CareerFigures readCareer(int runs);

class RunSummary {
public:
    using Clock = std::chrono::steady_clock;

    explicit RunSummary(Clock::time_point start) : _startWall(start) {}

    // After each frame: the figures of the run in play on the running play scene, if any. A run
    // whose line was taken is not read again, even while its game-over screen stays up.
    void observe();
    // The line of the run observed last; the next line counts from here.
    std::string takeLine(bool over, int frame, double gameTime, Clock::time_point now);

    const RunFigures& getFigures() const { return _figures; }

private:
    RunFigures _figures;
    bool _taken = false; // the run last observed has had its line
    int _startFrame = 0;
    double _startGameTime = 0.0;
    Clock::time_point _startWall;
};

} // namespace host
