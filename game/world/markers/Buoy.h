#pragma once
// A buoy (kind 32): a score to beat or the tutorial's marker.
#include "online/UserScore.h"
#include "play/GameEntity.h"

class Buoy : public GameEntity {
public:
    static Buoy* create(); // autoreleased, null on failure
    void createBody() override;

    // The profile-best board showing the distance (whole metres).
    void setBestScore(int distance);
    // That score's marker, placed beyond the right edge of the window at sea height.
    void setUserScore(const UserScore& score);
    const UserScore& getUserScore() const { return _score; }
    bool isBestScoreBoard() const { return _bestScoreBoard; }

protected:
    Buoy() = default;
    bool init();

private:
    UserScore _score;
    bool _bestScoreBoard = false;
};
