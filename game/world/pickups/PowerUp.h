#pragma once
// A power-up (kinds 9 to 22): a weapon load (9 to 19 load the weapons 2 to 12), the health
// pack, the advance or the samba.
#include "play/GameEntity.h"

class PowerUp : public GameEntity {
public:
    static PowerUp* create(GameEntityType type); // the kind it stands for; autoreleased, null on failure
    void createBody() override;

protected:
    PowerUp() = default;
    bool init(GameEntityType type);
};
