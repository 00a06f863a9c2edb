#pragma once
// A bird (kind 36), handed out while a bird mission is open: it flies in from the right at a
// fixed height above the sea at 4 m/s, whatever the run's speed; any soldier who touches it
// catches it (counted, then gone); past -0.1 x the layer width it is gone. It cannot be shot.
// Game thread only.
#include "play/GameEntity.h"

class Bird : public GameEntity {
public:
    static constexpr float kSpeed = 4.0f; // m/s

    static Bird* create(); // autoreleased, null on failure
    void createBody() override;
    void update(float dt) override;

    float getRemovalX() const { return _removalX; }

protected:
    Bird() = default;
    bool init();

private:
    float _removalX = 0.0f;
};
