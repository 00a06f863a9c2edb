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

    // The run starts: the characters set off. Called once by the play scene.
    void start();
    bool isStarted() const { return _started; }
    bool hideForeground = false; // the pause screen hides the stage's foreground

    // Bullet time: the scheduler's time scale 0.25, effects at the lowest pitch, the music at
    // 0.25 while it is on. Switching it on while a player waits for his second chance, or to
    // the state it is in, does nothing.
    bool canEnableBulletTime() const;
    void enableBulletTime(bool on);
    bool isBulletTimeEnabled() const { return _bulletTime; }

    // The kinds of the play objects on the entity layer, projectiles included; of those that are
    // enemies; of those that are projectiles. A snapshot, in the layer's order.
    std::vector<GameEntityType> getEntities() const;
    std::vector<GameEntityType> getEnemies() const;
    std::vector<GameEntityType> getGuns() const;

    // True while a finger tracked for this layer is down (the player's run button).
    bool isPressingRunningButton(int player) const;
    // Shows the combo count where the kill happened. Called from the second kill in a row.
    void didPerformCombo(int combo, const Kill& kill);

protected:
    GameLayer() = default;

private:
    bool _started = false;
    bool _bulletTime = false;
};
