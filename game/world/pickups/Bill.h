#pragma once
// A banknote (kind 31).
#include "play/GameEntity.h"

class Bill : public GameEntity {
public:
    static Bill* create(); // autoreleased, null on failure
    void createBody() override;

protected:
    Bill() = default;
    bool init();
};
