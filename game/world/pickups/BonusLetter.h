#pragma once
// A letter of BONUS (kinds 23 to 27 for B, O, N, U, S).
#include "play/GameEntity.h"

class BonusLetter : public GameEntity {
public:
    static BonusLetter* create(GameEntityType type); // the kind it stands for; autoreleased, null on failure
    void createBody() override;

protected:
    BonusLetter() = default;
    bool init(GameEntityType type);
};
