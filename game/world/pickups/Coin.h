#pragma once
// A coin (kind 28).
#include "play/GameEntity.h"

class Coin : public GameEntity {
public:
    static Coin* create(); // autoreleased, null on failure
    void createBody() override;

protected:
    Coin() = default;
    bool init();
};
