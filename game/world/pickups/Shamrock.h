#pragma once
// The shamrock (kind 35), a prize of the prize box: launched straight up, it falls, lands (once
// strictly below the surface) and drifts left (the pickup pattern, collector test A). The soldier
// who touches it sets off a rain of twenty pickups over 4 s, run by the play layer, so the rain
// goes on after the shamrock is gone. The shamrock itself counts nothing. Game thread only.
#include "play/GameEntity.h"
#include "world/pickups/Pickup.h"

class Shamrock : public GameEntity {
public:
    static constexpr int kSpriteTag = 1;
    static constexpr int kRainCount = 20;
    static constexpr float kRainInterval = 0.2f; // seconds before each spawn

    struct RainSpawn {
        GameEntityType type;
        engine::Vec2 position;
    };

    static Shamrock* create(); // autoreleased, null on failure
    void createBody() override;
    void update(float dt) override;
    // The drift speed: (5 + 10 x the difficulty factor) x P.
    float getSpeed() const { return PickupMotion::getDriftSpeed(this); }

    // The twenty spawns drawn at once over the play layer of that size, whose sea lies at
    // seaHeight: positions in the middle 70 % of the width and between 10 % and 90 % of the height
    // above the sea; all coins but the 11th, which is a special coin (1 in 20) or a poker chip
    // (4 in 20) or a coin. Draws rand() in the order x, y per spawn, then the 11th's kind.
    static std::vector<RainSpawn> drawRain(const engine::Size& layerSize, float seaHeight);
    // Runs the rain on the play layer: for each spawn a wait of 0.2 s, then the spawn.
    static void startRain(engine::Node* playLayer, const std::vector<RainSpawn>& spawns);

    bool isFloating() const { return _motion.floating; }

protected:
    Shamrock() : _motion(GameEntityType::Shamrock) {}
    bool init();

private:
    void pick();
    PickupMotion _motion;
};
