#pragma once
// A scene the scene manager switches to: it names what to load, and is told when to build
// itself and when the switch is over. The lists are returned by value and give the same
// contents on every call during one switch (the preload list is asked for twice).
// Game thread only.
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

class ResourceScene : public engine::Scene {
public:
    // Base names (no extension) of sheets whose frames are registered without their
    // textures; each texture loads when a frame is first drawn.
    virtual std::vector<std::string> getNonPreloadTextureFilenames() = 0;
    // Base names (no extension) of sheets whose textures (name + ".png") load in the
    // background before the scene shows; their frames are registered afterwards.
    virtual std::vector<std::string> getPreloadTextureFilenames() = 0;
    // Sound files (with extension) queued for preloading.
    virtual std::vector<std::string> getSoundFilenames() = 0;
    // Work that needs neither the textures nor the running scene (reading definitions from
    // storage), a slice a frame while the textures load, from the start of the loading on;
    // true while there is more. loadScene waits until it has said false.
    virtual bool loadWhileWaiting() { return false; }
    // Builds the content; every listed resource is ready and this scene is the running one.
    virtual void loadScene() = 0;
    // The loading part of the switch has ended; the doors are about to open.
    virtual void didFinishTransition() = 0;

    // The manager has accepted the switch to this scene; the scene being left is still the
    // running one. State handed over from that scene is taken here, never earlier, so that a
    // refused switch takes nothing with it when its scene is thrown away.
    virtual void didStartTransition() {}

    // The application goes to the background while this scene runs (the frame loop and the
    // audio are stopped already).
    virtual void applicationDidEnterBackground() {}
    // A rewarded video has closed over this scene (audio resumed already), before its event
    // is posted.
    virtual void didCloseRewardedVideo() {}

protected:
    ResourceScene() = default;
};
