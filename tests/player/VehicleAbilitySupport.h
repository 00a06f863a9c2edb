#pragma once
// The vehicles' abilities on the real play layer: a vehicle of a kind on the stand-in rider, one
// tick (the vehicle's sub-step, then a director frame for its actions), enemies placed on the
// entity layer, and counts of the sounds played.
#include <string>

#include "engine/actions/CompoundActions.h"
#include "engine/platform/AudioEngine.h"
#include "play/Box2DHelpers.h"
#include "play/GameEntity.h"
#include "player/Vehicle.h"
#include "tests/player/RiderTestSupport.h"
#include "world/guns/Gun.h"

class VehicleAbilityTest : public RiderTest {
protected:
    template <typename T> T* ride(VehicleType type, RiderStandIn* on = nullptr) {
        auto* vehicle = dynamic_cast<T*>(Vehicle::create(type));
        if (vehicle) (on ? on : rider)->addChild(vehicle, 1, 2);
        return vehicle;
    }
    // A second rider, player 2, on the character layer.
    RiderStandIn* addSecondRider(const engine::Vec2& at) {
        RiderStandIn* second = RiderStandIn::create(2);
        second->setPosition(at);
        second->previousX = at.x;
        layer->getCharacterLayer()->addChild(second);
        return second;
    }
    void tick(Vehicle* vehicle, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            vehicle->update(kFrameTime);
            step();
        }
    }
    GameEntity* place(GameEntityType type, const engine::Vec2& at) {
        GameEntity* entity = GameEntity::create(type);
        if (!entity) return nullptr;
        entity->setPosition(at);
        layer->addEntity(entity);
        return entity;
    }
    static float ptm() { return getPTMRatio(); }

    int plays(const std::string& file) const {
        int n = 0;
        for (const auto& e : engine::AudioEngine::getLog())
            n += e.call == "play" && e.file == file && e.id > 0;
        return n;
    }
    // The shots of a type on the entity layer.
    std::vector<Gun*> shots(GunType type) const {
        std::vector<Gun*> out;
        for (GameEntity* e : layer->getGuns())
            if (static_cast<Gun*>(e)->gunType == type) out.push_back(static_cast<Gun*>(e));
        return out;
    }
    int count(GameEntityType type) const {
        int n = 0;
        for (GameEntity* e : layer->getEntities())
            n += e->getType() == type;
        return n;
    }
};
