#pragma once
// The two doors that hide a scene switch. Being a touch-swallowing layer on top of
// everything, it also keeps touches from the scenes under it while it is up.
//
// Children: door 1 (tag 1) and door 2 (tag 2) at z 0, both scaled by one factor taken from
// door 1 so that they cover the window; the loading overlay (tag 3, z 1) while the doors
// are closed. The door moves run with action tag 1. Game thread only.
#include "core/ui/SwallowTouchesLayer.h"

namespace engine {
class Sprite;
}

class DoorLayer : public SwallowTouchesLayer {
public:
    static constexpr int kDoor1Tag = 1;
    static constexpr int kDoor2Tag = 2;
    static constexpr int kLoadingLayerTag = 3;
    static constexpr int kDoorActionTag = 1;
    static constexpr float kCloseDuration = 0.35f;
    static constexpr float kClosedPause = 0.25f; // closed -> didCloseDoors
    static constexpr float kOpenDuration = 0.3f;

    // Autoreleased. Missing door art is logged and the doors are empty sprites, so a switch
    // still runs its course (without anything to see).
    static DoorLayer* create();

    bool init();
    // From the edges to the middle in 0.35 s (exponential ease-out); 0.25 s later the scene
    // manager's didCloseDoors. Puts up the loading overlay. The audio id of the sound.
    int closeDoors();
    // From the middle to the edges in 0.3 s (exponential ease-in), then the manager's
    // didOpenDoors. Takes the loading overlay down. The audio id of the sound.
    int openDoors();

    // Unregisters the door sheet and its texture, and tells the scene manager.
    ~DoorLayer() override;

    // The doors and the loading overlay are drawn the frame they are made: their pictures are
    // decoded ahead of the next switch (the first one's while the splash runs).
    static void prefetchTextures();

protected:
    DoorLayer() = default;

private:
    engine::Sprite* makeDoor(const char* frameName);

    engine::Sprite* _door1 = nullptr; // children
    engine::Sprite* _door2 = nullptr;
};
