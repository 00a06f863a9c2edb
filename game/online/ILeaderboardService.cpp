/*
 * Shared plumbing for the concrete leaderboard services: switchable logging, and text and request
 * helpers that forward to LeaderboardProtocol.
 */
#include "online/ILeaderboardService.h"

#include "engine/base/Log.h"
#include "online/LeaderboardProtocol.h"

void ILeaderboardService::log(const std::string& message) const {
    // The message goes in as an argument, so a percent sign in it is not read as a format.
    if (logEnabled) engine::log("%s", message.c_str());
}

void ILeaderboardService::logReceived(const std::string& caller, bool ok) const {
    if (logEnabled) engine::log("%s received: %s", caller.c_str(), ok ? "1" : "0");
}

std::vector<std::string> ILeaderboardService::split(const std::string& text, char delimiter) {
    return LeaderboardProtocol::split(text, delimiter);
}

std::string ILeaderboardService::ReplaceAll(const std::string& text, const std::string& from,
                                            const std::string& to) {
    return LeaderboardProtocol::replaceAll(text, from, to);
}

// Passing _alive lets a late reply notice that the service is gone and skip the callback.
void ILeaderboardService::send(const std::string& url, const std::string& logUrl, const char* caller,
                               std::function<void(bool ok, std::string body)> callback) {
    LeaderboardProtocol::send(url, logUrl, caller, _alive, std::move(callback));
}
