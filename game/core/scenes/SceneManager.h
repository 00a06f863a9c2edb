#pragma once
// Every scene change after the splash: two doors slide shut over the running scene, the
// next scene replaces it behind them, its sounds are queued and its textures load in the
// background one at a time, its sheets are registered, it builds its content, and the
// doors slide open again.
//
// Times from an accepted request (engine clock, scaled):
//   0     doors start to close (0.35 s), the loading overlay goes up
//   0.6   the door layer moves onto the next scene, which replaces the running one at the
//         next frame step; its sounds are queued
//   0.85  the engine's unused cached data is purged; with the next frame the textures
//         start to load; the manager polls every 0.25 s from here on
//   poll after the last texture: the preloaded sheets are registered, loadScene,
//         didFinishTransition, doors open (0.3 s); then the door layer goes and the next
//         request is accepted
// No step waits for a texture: each one loads on the engine's loader thread and its
// completion comes back through the game-thread queue. The sheets whose textures load on
// first use (scenes name well over a hundred) are registered from the frame after 0.85 s on, at most
// kSheetsPerFrame a frame, while the textures load; the same frames end up registered as if
// all were read at the last poll (our reader never replaces a frame, the engine's always
// does). Should they outlast the textures, the last batch runs the poll itself, so the doors
// wait only for the frames that are needed. The scene's own work that needs no texture
// (`ResourceScene::loadWhileWaiting`) runs a slice a frame beside the sheets, with the same
// rule, and so does the reading of the preloaded sheets' files (one a frame): only their
// registering waits for the last poll. Game thread only.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

class DoorLayer;
class ResourceScene;

class SceneManager {
public:
    static SceneManager* getInstance(); // made on first use, never destroyed

    // Starts a switch to a scene the caller made and has not shown. Returns at once; the
    // switch runs over the following frames. False, and the scene is not kept, while a
    // switch is running, for a null scene and when no scene runs yet (one log line for the
    // last two). A caller that hands shared state to the scene hands it over only on true.
    bool loadAndReplaceNextScene(ResourceScene* scene);
    bool isSwitching() const { return _switching; }

    // Steps of the switch, run by the door layer's actions.
    void didCloseDoors();
    void check();
    void didOpenDoors();
    // One texture of the pending set at a time, in sorted order; sets texturesLoaded when
    // the set is empty.
    void loadTexturesAsync();
    // The same chain for the pending sounds through the sound manager's preload queue.
    void loadSoundsAsync();

    // Inspection (tests, the benchmark).
    DoorLayer* getDoorLayer() const { return _doorLayer; }
    ResourceScene* getNextScene() const { return _nextScene; }
    bool areTexturesLoaded() const { return _texturesLoaded; }
    bool areSoundsLoaded() const { return _soundsLoaded; }
    const std::set<std::string>& getPendingTextures() const { return _pendingTextures; }
    const std::set<std::string>& getPendingSounds() const { return _pendingSounds; }
    size_t getPendingSheetCount() const { return _pendingSheets.size() - _nextSheet; }

    // The door layer tells the manager it is going away. When that happens in the middle
    // of a switch (the scene under it was replaced or destroyed by someone else), the
    // switch is abandoned so the manager never waits for doors that are gone.
    void didDestroyDoorLayer(DoorLayer* layer);

    static constexpr int kDoorLayerZOnRunningScene = 99999999;
    static constexpr int kDoorLayerZOnNextScene = 99999998;
    static constexpr int kPollActionTag = 10;
    static constexpr int kSheetActionTag = 11;
    static constexpr int kWaitingWorkActionTag = 12;
    static constexpr size_t kSheetsPerFrame = 6;  // a sheet list is read in about 0.1 ms a sheet
    static constexpr float kReplaceDelay = 0.25f; // doors closed -> loading starts
    static constexpr float kPollInterval = 0.25f;

private:
    SceneManager();
    ~SceneManager() = delete;

    // The purge; the requests follow with the next frame (startRequests).
    void startLoading();
    // The fonts, the textures and the sheet lists asked for, the first batch of sheets and
    // the first slice of the scene's waiting work.
    void startRequests();
    // Registers the next batch of first-use sheets; the poll once the last is done.
    void registerSheetBatch();
    // One slice of the next scene's work while waiting; the poll once it has none left.
    void runWaitingWork();
    // Forgets a switch: no doors, no next scene, no pending work; late texture completions
    // of that switch are ignored.
    void forgetSwitch();

    bool _switching = false;
    DoorLayer* _doorLayer = nullptr;              // not owned: its parent scene owns it
    ResourceScene* _nextScene = nullptr;          // the scene being switched to
    engine::RefPtr<ResourceScene> _holdNextScene; // from the request until the engine has it
    bool _texturesLoaded = false;
    bool _soundsLoaded = false;
    std::set<std::string> _pendingTextures;
    std::set<std::string> _pendingSounds;
    std::vector<std::string> _pendingSheets; // first-use sheets in list order, each once
    size_t _nextSheet = 0;
    bool _waitingWorkDone = false; // the next scene's loadWhileWaiting said false
    struct ReadSheet {
        std::string name; // as the scene lists it, no extension
        std::string path; // full path of name + ".plist"; empty when not found
        engine::ValueMap sheet;
    };
    std::vector<ReadSheet> _readPreloads; // the preloaded sheets in list order, read while waiting
    size_t _nextPreloadRead = 0;
    uint64_t _switchNumber = 0; // tags the async completions of one switch
};
