#pragma once
// The run's HUD (the play scene's child tag 2), in the form the play objects ask of it: one info
// node per player (tag 30 for player 1, 31 for player 2), each with its coin icon (child tag 22),
// where collected coins fly to. Game thread only.
#include "engine/scene/Layer.h"

class GUILayer : public engine::Layer {
public:
    static constexpr int kInfoTagPlayer1 = 30;
    static constexpr int kInfoTagPlayer2 = 31;
    static constexpr int kCoinIconTag = 22;

    static GUILayer* create(int numPlayers); // autoreleased, null on failure

    // The world position of player 1's coin icon; the layer's top-left corner when it has none.
    engine::Vec2 getCoinIconPosition() const;

protected:
    GUILayer() = default;
    bool init(int numPlayers);
};
