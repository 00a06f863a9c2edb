#include "RunSummary.h"

#include <cmath>
#include <cstdio>

#include "game/play/GameScene.h"
#include "game/play/GameState.h"

namespace host {

std::string formatRealTimeFactor(double gameSeconds, double wallSeconds) {
    if (!(gameSeconds > 0.0) || !(wallSeconds > 0.0)) return "0";
    const double factor = gameSeconds / wallSeconds;
    char text[32];
    if (factor >= 99.5) {
        // %.2g would write an exponent from here on: round to two digits by hand.
        const double scale = std::pow(10.0, std::floor(std::log10(factor)) - 1.0);
        std::snprintf(text, sizeof text, "%.0f", std::round(factor / scale) * scale);
    } else if (factor >= 1e-4) {
        std::snprintf(text, sizeof text, "%.2g", factor);
    } else {
        return "0";
    }
    return text;
}

std::string formatSummaryLine(bool over, const RunFigures& figures, int frames, double gameSeconds,
                              double wallSeconds) {
    char line[256];
    std::snprintf(
        line, sizeof line,
        "run: %s, distance %d, kills %d, coins %d, stage %d, frames %d, wall %.2f s (%sx real time)",
        over ? "over" : "stopped at the frame limit", figures.distance, figures.kills, figures.coins,
        figures.stage, frames, wallSeconds, formatRealTimeFactor(gameSeconds, wallSeconds).c_str());
    return line;
}

void RunSummary::observe() {
    GameScene* scene = GameState::getGameScene();
    const GameState* state = scene ? scene->getGameState() : nullptr;
    if (!state || !state->runStarted) return;
    if (_taken && state->gameEnded) return; // the run already told, on its way out
    _taken = false;
    _figures.distance = static_cast<int>(state->distance);
    _figures.kills = state->getNumKills();
    _figures.coins = state->coins;
    _figures.stage = state->getCurrentLevelNumber();
}

std::string RunSummary::takeLine(bool over, int frame, double gameTime, Clock::time_point now) {
    const std::string line = formatSummaryLine(over, _figures, frame - _startFrame, gameTime - _startGameTime,
                                               std::chrono::duration<double>(now - _startWall).count());
    _figures = RunFigures();
    _taken = true;
    _startFrame = frame;
    _startGameTime = gameTime;
    _startWall = now;
    return line;
}

} // namespace host
