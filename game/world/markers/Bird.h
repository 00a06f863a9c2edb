#pragma once
// A bird (kind 36).
#include "play/GameEntity.h"

class Bird : public GameEntity {
public:
    static Bird* create(); // autoreleased, null on failure
    void createBody() override;

protected:
    Bird() = default;
    bool init();
};
