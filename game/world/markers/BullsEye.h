#pragma once
// The tutorial's bull's-eye (kind 34): a target under a swinging parachute, standing where the
// tutorial puts it, with a rotating cross-hair that shows whether player 1's soldier is within
// his shooting range: it turns green or red only while shots are tested against it, and is red
// until the first such test. Five hits destroy it whatever their damage; it then explodes and
// tells its delegate. Shots of the aquatic rocket (type 15) never count. Game thread only.
#include "play/GameEntity.h"

namespace engine {
class Sprite;
}

class BullsEyeDelegate {
public:
    virtual void didDestroyBullsEye() = 0;

protected:
    ~BullsEyeDelegate() = default;
};

class BullsEye : public GameEntity {
public:
    static constexpr int kHits = 5;
    static constexpr int kCrossHairTag = 1;

    static BullsEye* create(); // autoreleased, null on failure
    void createBody() override;
    void onEnter() override;
    bool canBeShotWithGunType(GunType type) const override;
    // True when the shot hit it.
    bool checkGunCollision(Gun* gun) override;

    int getHitsLeft() const { return _hitsLeft; }
    engine::Sprite* getCrossHair() const;

    BullsEyeDelegate* delegate = nullptr; // not owned; its owner clears it before it goes

protected:
    BullsEye() = default;
    bool init();

private:
    int _hitsLeft = kHits;
};
