// Leaderboard replies come from a server: every reader of a reply body must take any bytes
// without crashing, and whatever it reads stays in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/LeaderboardProtocol.h"
#include "online/LeaderboardServiceDreamlo.h"
#include "online/LeaderboardServiceHttp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    if (LeaderboardProtocol::refuseBody(body)) return 0;
    size_t bad = 0;
    LeaderboardServiceHttp::parsePlayerLines(body, bad);
    LeaderboardServiceHttp::parseCountryLines(body, bad);
    LeaderboardServiceHttp::parsePlayerResultPipe(body);
    LeaderboardServiceDreamlo::parsePlayerPipe(body);
    for (const std::string& line : LeaderboardProtocol::split(body, '\n')) {
        int seconds = 0;
        if (LeaderboardProtocol::readTimeOfDay(line, seconds) && (seconds < 0 || seconds >= 86400))
            std::abort();
        LeaderboardProtocol::readInt(line);
        LeaderboardProtocol::isValidCountryCode(line);
    }
    return 0;
}
