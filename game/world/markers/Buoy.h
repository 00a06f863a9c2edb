#pragma once
// A buoy (kind 32): a score to beat or the tutorial's marker.
#include "play/GameEntity.h"

class Buoy : public GameEntity {
public:
    static Buoy* create(); // autoreleased, null on failure
    void createBody() override;

protected:
    Buoy() = default;
    bool init();
};
