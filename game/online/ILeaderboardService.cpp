#include "online/ILeaderboardService.h"

#include "engine/base/Log.h"

void ILeaderboardService::log(const std::string& message) const {
    if (logEnabled) engine::log("%s", message.c_str());
}
