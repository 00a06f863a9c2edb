#pragma once
// One priced item of the armory: the large icon of what it sells, the same icon drawn additively
// while pressed. Its tag is the GameEntityType it sells (9 to 19 weapon loads, 20 the health
// pack, 21 the advance). The armory sets the prices and the stored-item flag when it builds the
// item; all are 0 or false until then. Game thread only.
#include "engine/scene/MenuItemSprite.h"
#include "kinds/GameEntityType.h"

class ArmoryMenuItem : public engine::MenuItemSprite {
public:
    // Autoreleased; null when the icon's frame is not loaded.
    static ArmoryMenuItem* create(GameEntityType type, const Callback& callback);

    GameEntityType getType() const { return static_cast<GameEntityType>(getTag()); }

    int coinPrice = 0;           // coins charged when bought
    int specialCoinPrice = 0;    // special coins charged when bought
    bool usesStoredItem = false; // buying spends a stored load or an advance ticket instead

protected:
    ArmoryMenuItem() = default;
    bool init(GameEntityType type, const Callback& callback);
};
