#pragma once
// A letter of BONUS (kinds 23 to 27 for B, O, N, U, S), a prize of the prize box: launched
// straight up, it falls, lands and drifts left (the pickup pattern, collector test B). A pick
// shows the word on the HUD and sets the run's last collected letter, which the run state follows
// with the next letter and the end of the run hands to the daily reward.
//
// Also the letter nodes of the HUD's B-O-N-U-S row. Game thread only.
#include "play/GameEntity.h"
#include "world/pickups/Pickup.h"

class BonusLetter : public GameEntity {
public:
    static BonusLetter* create(GameEntityType type); // the kind it stands for; autoreleased, null on failure
    void createBody() override;
    void update(float dt) override;
    // The drift speed: (5 + 10 x the difficulty factor) x P.
    float getSpeed() const { return PickupMotion::getDriftSpeed(this); }

    // The letter's sprite frame; "" outside 23..27.
    static const char* getLetterFrameName(GameEntityType type);
    // One letter of the HUD's row: its sprite at the origin, opacity 255 when collected, else
    // 100. Autoreleased; an empty node for a kind outside 23..27.
    static engine::Node* createBonusNode(GameEntityType type, bool collected);

    GameEntityType getLetter() const { return _letter; }
    bool isFloating() const { return _motion.floating; }

protected:
    BonusLetter() : _motion(GameEntityType::BonusB) {}
    bool init(GameEntityType type);

private:
    void pick();
    PickupMotion _motion;
    GameEntityType _letter = GameEntityType::None;
};
