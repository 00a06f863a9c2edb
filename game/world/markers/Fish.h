#pragma once
// A fish (kind 33).
#include "play/GameEntity.h"

class Fish : public GameEntity {
public:
    static Fish* create(); // autoreleased, null on failure
    void createBody() override;

protected:
    Fish() = default;
    bool init();
};
