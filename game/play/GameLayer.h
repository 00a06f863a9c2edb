#pragma once
// The play layer of the play scene (tag 1): what the run state asks of it. Its entity layer holds
// no play object here, so the object queries answer empty lists. Game thread only.
#include <vector>

#include "engine/scene/Layer.h"
#include "kinds/GameEntityType.h"

struct Kill;

class GameLayer : public engine::Layer {
public:
    static constexpr int kTag = 1; // its tag in the play scene

    static GameLayer* create(); // autoreleased

    // The kinds of the play objects on the entity layer, projectiles included; of those that are
    // enemies; of those that are projectiles. A snapshot, in the layer's order.
    std::vector<GameEntityType> getEntities() const;
    std::vector<GameEntityType> getEnemies() const;
    std::vector<GameEntityType> getGuns() const;

    // True while a finger tracked for this layer is down (the player's run button).
    bool isPressingRunningButton(int player) const;
    // Shows the combo count where the kill happened. Called from the second kill in a row.
    void didPerformCombo(int combo, const Kill& kill);
    // A rain drop's splash on the sea at x (play-layer points).
    void addRainImpact(float x);

protected:
    GameLayer() = default;
};
