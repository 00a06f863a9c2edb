/*
 * Copies the figures of the run in play and formats them, with the frames and times elapsed, as
 * text lines. observe refreshes the copy from the live state, and takeLine reports from that copy,
 * so a line can still be made once the scene is gone. Taking a line also clears the figures and
 * moves the start marks, which makes each line cover only its own stretch.
 */
#include "RunSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/career/MilitarRange.h"
#include "game/career/Mission.h"
#include "game/core/profile/GameManager.h"
#include "game/play/GameScene.h"
#include "game/play/GameState.h"
#include "game/rewards/Achievement.h"

namespace host {

std::string formatRealTimeFactor(double gameSeconds, double wallSeconds) {
    // Written as negated comparisons so that a NaN time gives "0" as well.
    if (!(gameSeconds > 0.0) || !(wallSeconds > 0.0)) return "0";
    const double factor = gameSeconds / wallSeconds;
    char text[32];
    // From 99.5 on, two significant digits round up to 100, which %.2g would print as "1e+02".
    if (factor >= 99.5) {
        // %.2g would write an exponent from here on: round to two digits by hand.
        const double scale = std::pow(10.0, std::floor(std::log10(factor)) - 1.0);
        // For 2345 the scale is 10^(3 - 1) = 100; 23.45 rounds to 23 and the text is "2300".
        std::snprintf(text, sizeof text, "%.0f", std::round(factor / scale) * scale);
    } else if (factor >= 1e-4) {
        // %g turns to an exponent below 1e-4 too, so smaller factors give "0".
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

std::string formatCareerLine(const CareerFigures& f) {
    char line[256];
    std::snprintf(
        line, sizeof line,
        "career: runs %d, rank %d, missions accomplished %d, achievements unlocked %d, coins earned "
        "%d, coins spent %d, best distance %d",
        f.runs, f.rank, f.missions, f.achievements, f.coinsEarned, f.coinsSpent, f.bestDistance);
    return line;
}

CareerFigures readCareer(int runs) {
    CareerFigures f;
    f.runs = runs;
    f.rank = MilitarRange::getCurrentRange()->level;
    f.missions = Mission::getNumAccomplishedMissions();
    for (const Achievement* achievement : Achievement::getAchievements())
        f.achievements += achievement->isAccomplished() ? 1 : 0;
    const GameManager* profile = GameManager::getInstance();
    f.coinsSpent = profile->_moneySpent;
    // A negative balance counts as 0: with -5 held and 40 spent, 40 were earned.
    f.coinsEarned = std::max(profile->_money, 0) + profile->_moneySpent;
    f.bestDistance = profile->_bestDistance;
    return f;
}

void RunSummary::observe() {
    GameScene* scene = GameState::getGameScene();
    const GameState* state = scene ? scene->getGameState() : nullptr;
    // With no scene or no started run the last figures stay as they are, ready for takeLine.
    if (!state || !state->runStarted) return;
    if (_taken && state->gameEnded) return; // the run already told, on its way out
    // A started run that has not ended opens the figures again after a line was taken.
    _taken = false;
    _figures.distance = static_cast<int>(state->distance);
    _figures.kills = state->getNumKills();
    _figures.coins = state->coins;
    _figures.stage = state->getCurrentLevelNumber();
}

std::string RunSummary::takeLine(bool over, int frame, double gameTime, Clock::time_point now) {
    // Built before the resets below, since it needs the old figures and marks. With a mark at
    // frame 600, a line taken at frame 1500 reports 900 frames.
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
