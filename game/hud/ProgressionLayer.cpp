/*
 * Lays out the run's numbered stages as a centred row of framed pictures joined by links, and
 * marks where the next score to beat lies. init reads the play scene's GameState once, and
 * everything it adds is a child node of the layer. The current stage number and the profile's best
 * stage decide how a preview looks, and the distance left in the stage sets the length of its bar.
 * addMarker comes last: it asks getMarkerIndex to turn a score in metres into a place in the row
 * and reuses the row's start and cell width.
 */
#include "hud/ProgressionLayer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/profile/GameManager.h"
#include "core/text/LocalizedString.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/ShaderProgramCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "online/UserPhotoNode.h"
#include "play/Box2DHelpers.h"
#include "play/GameScene.h"
#include "play/GameState.h"

namespace {

struct PreviewRow {
    LevelType type;
    const char* frame;
};
// Searched by type, so the order of the rows doesn't matter. A stage type missing here gets an
// empty name from getSpriteName, and init then shows its frame without a picture.
constexpr PreviewRow kPreviews[] = {
    {LevelType::Jungle, "levelPreviewIconJungle.png"}, {LevelType::Volcano, "levelPreviewIconVolcano.png"},
    {LevelType::Snow, "levelPreviewIconSnow.png"},     {LevelType::Tempest, "levelPreviewIconTempest.png"},
    {LevelType::Sunset, "levelPreviewIconSunset.png"}, {LevelType::Japan, "levelPreviewIconJapan.png"},
    {LevelType::Chaos, "levelPreviewIconChaos.png"},   {LevelType::Carnival, "levelPreviewIconCarnival.png"},
    {LevelType::China, "levelPreviewIconChina.png"},   {LevelType::Egypt, "levelPreviewIconEgypt.png"},
};

constexpr const char* kLinkFrame = "levelPreviewCompletionFrame.png";
constexpr float kStripHeight = 5.4f; // m below the layer's middle
constexpr float kMarkerDrop = 2.6f;  // m below the strip
constexpr float kMarkerScale = 0.6f;
constexpr float kFrameScale = 4.0f / 3.0f;
constexpr float kStageGap = 200.0f; // m between two stages: the cave
constexpr float kBlinkSeconds = 0.35f;

// 0 when the frame isn't in the cache. init uses this width as the step between stages, so a 0
// would put the whole row on one spot.
float frameWidth(const char* name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame ? frame->getOriginalSize().width : 0.0f;
}

// The length of the current stage, whatever its number.
float currentLength(const GameState& state) {
    // The two parts always add up to the whole stage, so getMarkerIndex can use this even where
    // the current number has no entry among the numbered stages.
    return static_cast<float>(state.getCurrentLevelRemainingDistance() +
                              state.getCurrentLevelTravelledDistance());
}

} // namespace

ProgressionLayer* ProgressionLayer::create() {
    return engine::createRef(new (std::nothrow) ProgressionLayer());
}

std::string ProgressionLayer::getSpriteName(LevelType type) {
    for (const PreviewRow& row : kPreviews)
        if (row.type == type) return row.frame;
    return {};
}

// Counts up from 1 and stops at the first number without a stage, so a stage behind a hole in the
// numbering isn't counted. It ends only because getLevel gives None at some number.
int ProgressionLayer::countNumberedLevels(const GameState& state) {
    int n = 0;
    while (state.getLevel(n + 1) != LevelType::None)
        ++n;
    return n;
}

// Walks the stages from the current one on, moving start and end in metres of the whole run until
// the score falls between them. Example: at distance 1500 with 300 travelled and 700 left, stage 2
// spans 1200 to 2200; a score of 2300 passes it and lands in an 800 m stage 3, so the index is 2,
// the third preview.
int ProgressionLayer::getMarkerIndex(const GameState& state, int score, float distance) {
    const int n = countNumberedLevels(state);
    if (n == 0) return -1;
    const int c = state.getCurrentLevelNumber();
    const float s = static_cast<float>(score);
    // In the last stage every higher score lies under the last preview, so no walk is needed.
    if (state.getLevel(c + 1) == LevelType::None) return n - 1;

    // From here to the start of the last stage.
    float toLast = static_cast<float>(state.getCurrentLevelRemainingDistance());
    // Adds each stage between the current one and the last, with a gap for each. With c = 2, n =
    // 4, 700 m left and an 800 m stage 3, the sum is 700 + 800 + 200 = 1700; a score further ahead
    // than that goes under the fourth preview.
    for (int k = c + 1; state.getLevel(k + 1) != LevelType::None; ++k)
        toLast += static_cast<float>(state.getLevelDistance(k)) + kStageGap;
    if (s - distance > toLast) return n - 1;

    float start = distance - static_cast<float>(state.getCurrentLevelTravelledDistance());
    int i = c - 1;
    // The test k == c lets the current stretch be walked even when its number has no stage, as
    // before stage 1.
    for (int k = c; k == c || state.getLevel(k) != LevelType::None; ++k) {
        const float length = k == c ? currentLength(state) : static_cast<float>(state.getLevelDistance(k));
        const float end = start + length;
        // Stages shorter than 1 m are stepped over, which also keeps the division below from a
        // zero length.
        if (length < 1.0f || end < s) {
            start = end;
            ++i;
            continue;
        }
        const float f = std::clamp((s - start) / length, 0.0f, 1.0f);
        // f is below 1 inside the stage, so the cast adds 0; only a score exactly on the stage's
        // end gives 1 and moves the marker to the next preview.
        i += static_cast<int>(f);
        break;
    }
    // Before the first numbered stage (the entry stretch, a cave) the marker stands under the first.
    return std::clamp(i, 0, n - 1);
}

bool ProgressionLayer::init() {
    if (!engine::Layer::init()) return false;
    // Without a running scene and its state there is nothing to draw, so init fails.
    GameScene* scene = GameState::getGameScene();
    const GameState* state = scene ? scene->getGameState() : nullptr;
    if (!state) return false;

    const int n = countNumberedLevels(*state);
    const int c = state->getCurrentLevelNumber();
    const int best = GameManager::getInstance()->_bestLevel;
    const float w = frameWidth(kLinkFrame);
    const engine::Size size = getContentSize();
    const float p = getPTMRatio();
    const float y = size.height / 2.0f - kStripHeight * p;
    // Centre of the first preview. With n = 5, w = 100 and a layer 1000 wide it is 500 - 200 =
    // 300, and the last stands at 700.
    const float x0 = size.width / 2.0f - w * (n - 1) / 2.0f;
    engine::ShaderProgram* greyed = engine::ShaderProgramCache::getInstance()->getProgram("shaderHSV");

    for (int k = 1; k <= n; ++k) {
        const LevelType type = state->getLevel(k);
        const float x = x0 + w * (k - 1);
        const bool played = k <= c;
        engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(
            played ? "levelPreviewIconFrameComplete.png" : "levelPreviewIconFrameIncomplete.png");
        if (frame) {
            frame->setPosition(x, y);
            addChild(frame, 1, kPreviewTagBase + k);
            // With c = 2 and best = 4, stages 1 and 2 show their pictures in colour, 3 and 4 show
            // them greyed, and 5 onward show the unknown icon.
            const std::string name =
                played || k <= best ? getSpriteName(type) : "levelPreviewIconUnknown.png";
            if (engine::Sprite* picture =
                    name.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(name)) {
                picture->setPosition(frame->getContentSize().width / 2.0f,
                                     frame->getContentSize().height / 2.0f);
                if (!played && k <= best && greyed) picture->setProgram(greyed);
                frame->addChild(picture, 0, kPictureTag);
            }
        }
        // The last stage has nothing after it: n previews have n - 1 links.
        if (k == n) continue;
        engine::Sprite* link = engine::Sprite::createWithSpriteFrameName(kLinkFrame);
        if (!link) continue;
        link->setPosition(x + w / 2.0f, y);
        addChild(link, 0, kLinkTagBase + k);
        if (!played) continue;
        engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("levelPreviewCompletionBar.png");
        if (!bar) continue;
        const engine::Size linkSize = link->getContentSize();
        // Anchored at its left end so that scaling in x shortens the bar from the right. The
        // position below centres a bar of full length in the link.
        bar->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        bar->setPosition((linkSize.width - bar->getContentSize().width) / 2.0f, linkSize.height / 2.0f);
        link->addChild(bar, 0, kBarTag);
        if (k != c) continue;
        // A stage without a length (one measured by time) shows its bar full.
        const float length = static_cast<float>(state->getLevelDistance(c));
        // With a length of 1000 and 700 left, the bar is drawn at 0.3 of its width.
        if (length > 0.0f)
            bar->setScaleX(
                std::clamp((length - state->getCurrentLevelRemainingDistance()) / length, 0.0f, 1.0f));
        engine::Action* blink = engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeTo::create(kBlinkSeconds, 128), engine::FadeTo::create(kBlinkSeconds, 255)));
        blink->setTag(kBarBlinkActionTag);
        bar->runAction(blink);
    }
    addMarker(*state, x0, w, y);
    return true;
}

void ProgressionLayer::addMarker(const GameState& state, float x0, float cell, float stripY) {
    UserScore score;
    // No next score means no marker, and the strip is still complete without it.
    if (!state.getNextScoreToBeat(&score)) return;
    const int index = getMarkerIndex(state, score.score, state.distance);
    if (index < 0) return;
    engine::Node* marker = engine::Node::create();
    if (!marker) return;
    marker->setScale(kMarkerScale);
    const float p = getPTMRatio();
    // y is cut to a whole number; x keeps its fraction.
    marker->setPosition(x0 + cell * index, std::trunc(stripY - kMarkerDrop * p));
    addChild(marker, 2, kMarkerTag);

    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("nextScoreFrame.png");
    const engine::Size frameSize = frame ? frame->getContentSize() : engine::Size();
    if (frame) {
        frame->setScale(kFrameScale);
        marker->addChild(frame, 1);
    }
    if (engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("nextScoreArrowTop.png"))
        marker->addChild(arrow, 1);
    // The photo is three quarters of the enlarged frame's width and lies behind the frame: a frame
    // 90 wide is drawn at 120 and gets a photo of 90, before the marker's own scale shrinks both.
    if (UserPhotoNode* photo = UserPhotoNode::create(score, 0.75f * frameSize.width * kFrameScale))
        marker->addChild(photo, 0);
    const std::string text = score.isLocalPlayer ? LocalizedString("FACEBOOK_ME") : score.name;
    if (engine::Label* caption = engine::Label::createWithBitmapFont("fontMedium.fnt", text)) {
        caption->enableShadow(engine::Color4B::BLACK, engine::Size(2.0f, -2.0f));
        caption->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        // The caption's top edge meets the lower edge of the enlarged frame.
        caption->setPosition(0.0f, -frameSize.height * kFrameScale / 2.0f);
        const float height = caption->getContentSize().height;
        caption->setScale(height > 0.0f ? std::min(frameSize.width / height, kMarkerScale) : kMarkerScale);
        marker->addChild(caption, 1, kCaptionTag);
    }
}
