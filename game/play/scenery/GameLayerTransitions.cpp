// The play layer's stage transitions: a cave mouth scrolls in with the cave's scenery behind it,
// later a mirrored cave exit with the next theme; meanwhile the sea's colours and tide blend and
// the old foreground is clipped away, and once the mouth has passed the old scenery goes. The
// scenery's side of it is StageTransition's; here the play layer's reports, HUD and preloads.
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
// Seconds between the stage title going up and the missions following it.
constexpr float kMissionsDelay = 0.25f;
} // namespace

bool GameLayer::isLevelTransitionRunning() const {
    return StageTransition::isRunning(this);
}

// Does nothing without a game state or when the state answers None, so both transition steps can
// call it unconditionally.
void GameLayer::preloadNextLevelInBackground() {
    GameState* state = getGameState();
    if (!state) return;
    const LevelType theme = state->getNextLevelToPreload();
    if (theme == LevelType::None) return;
    StageTransition::preloadTextures(theme);
}

// Begins the cave entry and the next preload first, then reports the stage just left. The report
// uses the newest statistics record and is skipped while there is none. If that record holds stage
// 3, the events are Complete for 3 and Start for 4.
void GameLayer::startLevelTransition() {
    StageTransition::startCaveEntry(this);
    preloadNextLevelInBackground();

    GameState* state = getGameState();
    if (state && state->getNumLevelStatistics() > 0) {
        const LevelStatistics last = state->getLevelStatistics(state->getNumLevelStatistics() - 1);
        GAHelper::addProgressEvent(GAProgressType::Complete, last.stageNumber, last.stageDistance,
                                   last.kills);
        GAHelper::addProgressEvent(GAProgressType::Start, last.stageNumber + 1,
                                   last.missionsAccomplishedBefore, 0);
        AdjustHelper::didFinishStage(last.stageNumber);
    }
}

// A stageNumber of 0 or less still runs the cave exit, the achievement check and the preload, but
// leaves the HUD alone.
void GameLayer::endLevelTransition(LevelType theme, int stageNumber) {
    LevelParallaxLayer* background = StageTransition::startCaveExit(this, theme);
    if (GameState* begun = getGameState()) Achievement::didReachStage(begun);

    if (stageNumber > 0) {
        GameScene* scene = getGameScene();
        GUILayer* hud = scene ? scene->getGUILayer() : nullptr;
        GameState* state = getGameState();
        if (hud) {
            // Without a background the title is an empty string and the stage number is still
            // shown.
            hud->showLevelEntry(background ? background->getLevelName() : std::string(), stageNumber);
            UserScore next;
            if (state && state->getNextScoreToBeat(&next)) hud->showNextScoreToBeat(next, false);
        }
        // The callback captures nothing and looks up the scene and HUD again when it fires, so it
        // holds no pointer from the time it was queued.
        runAction(
            engine::Sequence::create(engine::DelayTime::create(kMissionsDelay), engine::CallFunc::create([] {
                                         GameScene* running = GameState::getGameScene();
                                         if (GUILayer* gui = running ? running->getGUILayer() : nullptr)
                                             gui->showMissions();
                                     })));
    }
    preloadNextLevelInBackground();
}

// The sea values live in this layer, while the blend works on a struct. All five are copied in
// before the step and back after it; a value left out of either half would lose its blending.
void GameLayer::stepLevelTransition(float d, float dt) {
    SeaThemeValues sea;
    sea.waterColor = _waterColor;
    sea.waterParticlesColorStart = _waterParticlesColorStart;
    sea.waterParticlesColorEnd = _waterParticlesColorEnd;
    sea.waterLineOpacity = _waterLineOpacity;
    sea.tideAmplitude = _tideAmplitude;
    StageTransition::step(this, d, dt, sea);
    _waterColor = sea.waterColor;
    _waterParticlesColorStart = sea.waterParticlesColorStart;
    _waterParticlesColorEnd = sea.waterParticlesColorEnd;
    _waterLineOpacity = sea.waterLineOpacity;
    _tideAmplitude = sea.tideAmplitude;
}

// The struct only satisfies the call and is not copied back. The layer takes its final values from
// the child under kBackgroundTag, which is why the lookup comes after finish().
void GameLayer::finishLevelTransition() {
    SeaThemeValues sea;
    StageTransition::finish(this, sea);
    copyThemeValues(static_cast<LevelParallaxLayer*>(getChildByTag(kBackgroundTag)));
}
