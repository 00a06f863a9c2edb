#pragma once
// The shamrock (kind 35); the poker chip's shape.
#include "play/GameEntity.h"

class Shamrock : public GameEntity {
public:
    static Shamrock* create(); // autoreleased, null on failure
    void createBody() override;

protected:
    Shamrock() = default;
    bool init();
};
