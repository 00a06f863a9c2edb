/*
 * Holds the waiting character on the moving sea, setting its height and tilt afresh in each
 * update() from the surface at its x.
 */
#include "player/states/CharacterStateEntry.h"

#include "play/GameLayer.h"
#include "play/sea/SeaLayer.h"
#include "player/Character.h"
#include "player/CharacterStateMotion.h"
#include "player/Vehicle.h"

void CharacterStateEntry::start() {
    _placed = false;
}

void CharacterStateEntry::update(float /*dt*/) {
    Character* character = getCharacter();
    Vehicle* vehicle = getVehicle();
    GameLayer* layer = getGameLayer();
    SeaLayer* sea = getSeaLayer();
    if (!character || !vehicle || !layer || !sea) return;
    // Placed once, on the first update that has a layer; later steps keep x and follow the wave.
    if (!_placed) {
        character->setPosition(layer->getMinLimitGamePositionX(), SeaLayer::getDefaultHeight());
        _placed = true;
    }
    const engine::Rect r = vehicle->getFloatRect();
    const float x = character->getPositionX();
    // A rectangle starting at -32 with height 15 has its middle at -24.5, so the character sits
    // 24.5 above the surface.
    character->setPosition(x, sea->getSeaHeightWithX(x) - (r.origin.y + 0.5f * r.size.height));
    character->setRotation(-CharacterMotion::waveAngle(*sea, x, r) * CharacterMotion::kDegreesPerRadian);
}
