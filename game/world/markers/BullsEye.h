#pragma once
// The tutorial's bull's-eye (kind 34).
#include "play/GameEntity.h"

class BullsEye : public GameEntity {
public:
    static BullsEye* create(); // autoreleased, null on failure
    void createBody() override;

protected:
    BullsEye() = default;
    bool init();
};
