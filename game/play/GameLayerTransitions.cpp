/*
 * Hands each phase of a stage change to StageTransition and then reports it to the rest of the
 * game. The cave's entry sends the finished stage's progress events; its exit updates the
 * achievements and brings up the HUD's stage entry and missions. Both end by preloading the stage
 * the run state names next, so its textures have a whole phase to load. Nothing is remembered here
 * between calls: whether a transition runs is StageTransition's to answer.
 */
#include "play/GameLayerTransitions.h"

#include "career/Mission.h"
#include "core/services/AdjustHelper.h"
#include "core/services/GAHelper.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "hud/GUILayer.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/scenery/LevelParallaxLayer.h"
#include "play/scenery/StageTransition.h"
#include "rewards/Achievement.h"

namespace {
constexpr float kMissionsDelay = 0.25f;
} // namespace

bool GameLayerTransitions::isRunning() const {
    return StageTransition::isRunning(&_layer);
}

void GameLayerTransitions::preloadNextLevel() {
    GameState* state = _layer.getGameState();
    if (!state) return;
    const LevelType theme = state->getNextLevelToPreload();
    if (theme == LevelType::None) return;
    StageTransition::preloadTextures(theme);
}

void GameLayerTransitions::startCaveEntry() {
    StageTransition::startCaveEntry(&_layer);
    preloadNextLevel();

    GameState* state = _layer.getGameState();
    // The last entry is the stage just finished; with no entries its index would be -1.
    if (state && state->getNumLevelStatistics() > 0) {
        const LevelStatistics last = state->getLevelStatistics(state->getNumLevelStatistics() - 1);
        GAHelper::addProgressEvent(GAProgressType::Complete, last.stageNumber, last.stageDistance,
                                   last.kills);
        // The next stage starts with the missions accomplished by now, this stage's included.
        GAHelper::addProgressEvent(GAProgressType::Start, last.stageNumber + 1,
                                   Mission::getNumAccomplishedMissions(), 0);
        AdjustHelper::didFinishStage(last.stageNumber);
    }
}

void GameLayerTransitions::startCaveExit(LevelType theme, int stageNumber) {
    LevelParallaxLayer* background = StageTransition::startCaveExit(&_layer, theme);
    if (GameState* begun = _layer.getGameState()) Achievement::didReachStage(begun);

    if (stageNumber > 0) {
        GameScene* scene = _layer.getGameScene();
        GUILayer* hud = scene ? scene->getGUILayer() : nullptr;
        GameState* state = _layer.getGameState();
        if (hud) {
            hud->showLevelEntry(background ? background->getLevelName() : std::string(), stageNumber);
            UserScore next;
            if (state && state->getNextScoreToBeat(&next)) hud->showNextScoreToBeat(next, false);
        }
        // The callback captures nothing and looks the scene up again when it runs, since a quarter
        // of a second later another scene, or none, may be running.
        _layer.runAction(
            engine::Sequence::create(engine::DelayTime::create(kMissionsDelay), engine::CallFunc::create([] {
                                         GameScene* running = GameState::getGameScene();
                                         if (GUILayer* gui = running ? running->getGUILayer() : nullptr)
                                             gui->showMissions();
                                     })));
    }
    preloadNextLevel();
}

void GameLayerTransitions::step(float d, float dt) {
    // The sea values make a round trip: copied from the layer, changed by the step, written back.
    // Without the write-back the blend would never reach the sea.
    SeaThemeValues sea = _layer.getSeaThemeValues();
    StageTransition::step(&_layer, d, dt, sea);
    _layer.setSeaThemeValues(sea);
}
