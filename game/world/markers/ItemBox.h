#pragma once
// The prize box (kind 8), shot open for the prize it carries.
#include "play/GameEntity.h"

class ItemBox : public GameEntity {
public:
    static ItemBox* create(); // autoreleased, null on failure
    void createBody() override;

    // The kind the box releases when it is shot open.
    void setPrize(GameEntityType prize) { _prize = prize; }
    GameEntityType getPrize() const { return _prize; }

protected:
    ItemBox() = default;
    bool init();

private:
    GameEntityType _prize = GameEntityType::None;
};
