#pragma once
// A special coin (kind 29); the coin's shape.
#include "play/GameEntity.h"

class SpecialCoin : public GameEntity {
public:
    static SpecialCoin* create(); // autoreleased, null on failure
    void createBody() override;

protected:
    SpecialCoin() = default;
    bool init();
};
