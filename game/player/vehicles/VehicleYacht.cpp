/*
 * Counts time in play and adds a falling banknote to the layer at each interval.
 */
#include "player/vehicles/VehicleYacht.h"

#include <cstdlib>

#include "play/GameEntity.h"
#include "play/GameLayer.h"

void VehicleYacht::update(float dt) {
    Vehicle::update(dt);
    GameLayer* layer = getGameLayer();
    if (!isRiderPlaying() || !layer) return;
    _billTimer += dt;
    if (_billTimer <= kBillInterval) return;
    const engine::Size size = layer->getContentSize();
    const int width = static_cast<int>(size.width);
    // A 1000 wide layer gives 100 + 0.8 * (0 to 999), so 100 to about 899. The width test avoids a
    // remainder by zero.
    const float x = 0.1f * size.width + 0.8f * static_cast<float>(width > 0 ? std::rand() % width : 0);
    if (GameEntity* bill = GameEntity::create(GameEntityType::Bill)) {
        bill->setPosition({x, 1.05f * size.height});
        layer->addEntity(bill);
    }
    // Restarts from zero even when no banknote could be created.
    _billTimer = 0.0f;
}
