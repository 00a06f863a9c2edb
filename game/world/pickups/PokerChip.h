#pragma once
// A poker chip (kind 30).
#include "play/GameEntity.h"

class PokerChip : public GameEntity {
public:
    static PokerChip* create(); // autoreleased, null on failure
    void createBody() override;

protected:
    PokerChip() = default;
    bool init();
};
