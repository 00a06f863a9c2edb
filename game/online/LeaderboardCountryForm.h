#pragma once
// The country board of the leaderboard pop-up, read from "LeaderboardCountry.ccbi": the
// countries of the period in the order the service sends them, one LeaderboardCountryRow each.
// Like the player board it holds no data and redraws from the leaderboard manager on its
// events; it has no refresh button. Widened, its list keeps the placeholder's size while the
// distance between rows follows the widening.
//
// Tags: background 1, title 2, list 3 (a placeholder giving its frame), message 4; the spinner
// 20 is the board's own. Game thread only; the listeners go with the board.
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine
class ScrollLayer;
class Spinner;

class LeaderboardCountryForm : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "LeaderboardCountry.ccbi";
    static constexpr int kBackgroundTag = 1;
    static constexpr int kTitleTag = 2;
    static constexpr int kScrollLayerTag = 3;
    static constexpr int kNoScoreLabelTag = 4;
    static constexpr int kSpinnerTag = 20;
    static constexpr int kSpinnerZ = 20;
    static constexpr float kFirstRefreshDelay = 0.5f; // s after building

    // `width` > 0 widens the board to it (points); the screen name changes nothing.
    // Autoreleased; null when the layout cannot be read.
    static LeaderboardCountryForm* create(const std::string& screenName, float width);
    ~LeaderboardCountryForm() override;

    void configure(const std::string& screenName, float width);
    // Waiting (spinner, list and message hidden), then a refresh when the manager is logged
    // in, else a login.
    void refreshLeaderboard();
    void didLogin();
    void didRefreshLeaderboard();
    void didResetTimer() { refreshLeaderboard(); }
    void showSpinner();
    void populateLeaderboard();

    float getWideningFactor() const { return _widening; }
    engine::Sprite* getBackground() const;
    engine::Label* getTitle() const;
    ScrollLayer* getScrollLayer() const;
    engine::Label* getNoScoreLabel() const;
    Spinner* getSpinner() const;

protected:
    LeaderboardCountryForm() = default;

private:
    void buildList();
    float _widening = 1.0f; // board width / layout width
};
