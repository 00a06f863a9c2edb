#pragma once
// The prize box (kind 8), shot open for the prize it carries.
#include "play/GameEntity.h"

class ItemBox : public GameEntity {
public:
    static ItemBox* create(); // autoreleased, null on failure
    void createBody() override;

protected:
    ItemBox() = default;
    bool init();
};
