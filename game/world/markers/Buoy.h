#pragma once
// A buoy (kind 32) floats on the sea and rocks with the waves, in one of three kinds set right
// after it is made and added:
// - the best-score board (setBestScore): the profile's best distance on a blackboard, in the
//   menu; it drifts away once the run is in play; shots pass through it;
// - a score buoy (setUserScore): an entry's photo in blinking frames, entering just beyond the
//   right edge; a shot destroys it for 4 coins, 4 banknotes and 100 points, and a friend's buoy
//   also counts, shows particles and posts ScoreBeatenNotification;
// - a tutorial buoy (setTutorialAccelerate / setTutorialDeccelerate): falls from above the screen
//   at the soldiers' right or left limit, lands and stays; player 1's soldier touching it tells
//   the delegate and removes it.
//
// ScoreBeatenNotification carries a UserScore* that the poster owns for the synchronous dispatch:
// a listener copies what it keeps and never frees it. Game thread only.
#include <string>

#include "online/UserScore.h"
#include "play/GameEntity.h"

namespace engine {
class Sprite;
}

class BuoyDelegate {
public:
    virtual void didPickBuoy() = 0;

protected:
    ~BuoyDelegate() = default;
};

class Buoy : public GameEntity {
public:
    static const std::string ScoreBeatenNotification; // "ScoreBeatenNotification"
    static constexpr int kSpriteTag = 1;
    static constexpr int kFrameTag = 2, kSecondFrameTag = 3, kPhotoTag = 4, kBlinkTag = 5;
    static constexpr int kPoints = 100;

    static Buoy* create(); // autoreleased, null on failure
    void createBody() override;
    void update(float dt) override;
    bool canBeShotWithGunType(GunType type) const override;
    // True when the shot destroyed the buoy.
    bool checkGunCollision(Gun* gun) override;

    engine::Sprite* getSprite() const;
    // Leftward speed in points per second: 0.05 x the wave speed the play layer gives the sea
    // this frame (8 x the scroll speed) x P while the run is in play, else 0.
    float getSpeed() const;
    void addLightFrames();
    // The profile-best board showing the distance (whole metres).
    void setBestScore(int distance);
    // That score's buoy, placed beyond the right edge of the window at sea height.
    void setUserScore(const UserScore& score);
    void setTutorialAccelerate();
    void setTutorialDeccelerate();

    const UserScore& getUserScore() const { return _score; }
    bool isBestScoreBoard() const { return _bestScoreBoard; }
    bool isFriendBuoy() const { return _friend; }
    bool isTutorialBuoy() const { return _tutorial; }
    bool hasLanded() const { return _landed; }

    BuoyDelegate* delegate = nullptr; // not owned; its owner clears it before it goes

protected:
    Buoy() = default;
    bool init();

private:
    void setTutorial(float x);
    float tilt(float x) const;

    bool _canBeShot = false;
    bool _friend = false;
    bool _tutorial = false;
    float _verticalSpeed = -10.0f; // points/s, while a tutorial buoy falls
    bool _landed = false;
    UserScore _score;
    engine::Rect _floatRect;
    bool _bestScoreBoard = false;
};
