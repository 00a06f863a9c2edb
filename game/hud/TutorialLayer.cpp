/*
 * Leads the player through the tutorial with one counter, _step, that nextStep alone moves
 * forward. Entering a step reports the one before it, puts up a prompt and, in some steps, places
 * a marker in the play layer. A step ends when a buoy is picked, when update sees the character
 * jump or dive, when a bull's-eye is destroyed, or when a timer runs out; the last step tells the
 * scene and removes the layer. The markers point back to this layer as their delegate, so these
 * links are cut when it leaves the stage or is destroyed. The time the button is held in the
 * braking step lives outside the layer and outlasts it.
 */
#include "hud/TutorialLayer.h"

#include <algorithm>
#include <new>

#include "core/media/SoundManager.h"
#include "core/services/GAHelper.h"
#include "core/text/LocalizedString.h"
#include "core/ui/SpriteFrameCacheHelper.h"
#include "core/ui/TouchTracker.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "hud/TutorialPrompt.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "player/Character.h"
#include "player/states/CharacterStateDiving.h"
#include "player/states/CharacterStateJumping.h"
#include "world/pickups/PowerUp.h"

namespace {

const engine::Color3B kHighlight(149, 253, 38);
const engine::Color3B kReminder(255, 185, 0);
const engine::Color3B kWhite(255, 255, 255);

struct PromptRow {
    const char* text;
    const char* gesture; // "" for none
};
// Indexed by the value of TutorialPromptType, so the rows must stay in the order of that enum.
constexpr PromptRow kPrompts[] = {
    {"TUTORIAL_ACCELERATE", "tutorialPressHold.png"},
    {"TUTORIAL_BRAKE", "tutorialPressHold.png"},
    {"TUTORIAL_JUMP", "tutorialSwipeUp.png"},
    {"TUTORIAL_DIVE", "tutorialSwipeDown.png"},
    {"TUTORIAL_SHOOT", ""},
    {"TUTORIAL_FINISH", "tutorialOk.png"},
};

// The analytics text reported when a step begins, by step; null for the steps that report nothing.
const char* const kStepReports[] = {
    nullptr,
    "Tutorial:gameplay:00Start",
    "Tutorial:gameplay:01Accelerate",
    "Tutorial:gameplay:02Brake",
    "Tutorial:gameplay:03Jump",
    "Tutorial:gameplay:04Dive",
    nullptr,
    nullptr,
    "Tutorial:gameplay:05Shoot",
    "Tutorial:gameplay:06End",
};

constexpr float kPressedAngle = -30.0f; // degrees: the hand pressing
constexpr float kHandTurn = 0.35f;
constexpr float kSlideIn = 0.5f;
constexpr float kGestureFade = 1.4f;
constexpr float kGestureMove = 0.7f;
constexpr float kGesturePause = 0.7f;
constexpr float kFinishSeconds = 2.0f;
constexpr float kRemoveAfter = 1.0f;
constexpr float kReminderScale = 0.6f;
constexpr float kReminderRise = 2.0f;
constexpr float kReminderHaloSeconds = 0.7f;
constexpr float kReminderHaloScale = 8.0f;

float brakeHold = 0.0f; // s; one for the program

// A fresh director is a fresh game: the hold goes back to 0 (registered at the first write).
void storeBrakeHold(float seconds) {
    // The initialiser of a static local runs once in the program, so the hook is added on the
    // first call however many layers come and go.
    static const bool registered = [] {
        engine::Director::getInstance()->addCacheHooks("tutorialBrakeHold", nullptr,
                                                       [] { brakeHold = 0.0f; });
        return true;
    }();
    (void)registered;
    // Writes go through this function and not straight to the variable, so that the hook is in
    // place before the value can differ from 0.
    brakeHold = seconds;
}

// Null when there is no play layer or it holds no characters yet; at(0) is reached only for a list
// with something in it.
Character* firstCharacter() {
    GameLayer* layer = GameState::getGameLayer();
    if (!layer) return nullptr;
    engine::Vector<Character*> characters = layer->getCharacters();
    return characters.empty() ? nullptr : characters.at(0);
}

// Accepts null so that callers can pass the result of a getter for a prompt, hand or halo that may
// not be there.
void setColour(engine::Node* node, const engine::Color3B& colour) {
    if (node) node->setColor(colour);
}

} // namespace

TutorialLayer* TutorialLayer::create() {
    return engine::createRef(new (std::nothrow) TutorialLayer());
}

bool TutorialLayer::init() {
    if (!engine::Layer::init()) return false;
    // The hand, arrow and halo frames must be loaded before the first prompt asks for them by
    // name.
    SpriteFrameCacheHelper::addSpriteFramesWithFile("tutorial.plist", false);
    _step = 0;
    _stepTime = 0.0f;
    // update runs from here on, but at step 0 it only counts time; the tutorial waits for start.
    scheduleUpdate();
    return true;
}

float TutorialLayer::getBrakeHoldTime() {
    return brakeHold;
}

void TutorialLayer::setBrakeHoldTime(float seconds) {
    storeBrakeHold(seconds);
}

void TutorialLayer::start() {
    // Only the first call has an effect: a later one finds _step above 0 and can't skip a step.
    if (_step == 0) nextStep();
}

// Sends the whole seconds since the last report, so 12.8 s is sent as 12. The clock restarts only
// when something is reported: steps 6 and 7 report nothing, so the report made on entering step 8
// covers all three bull's-eyes.
void TutorialLayer::report(const char* text) {
    if (!text) return;
    _lastReport = text;
    _lastReportSeconds = static_cast<int>(_stepTime);
    GAHelper::addDesignEvent(text, _lastReportSeconds);
    _stepTime = 0.0f;
}

void TutorialLayer::nextStep() {
    // _step also indexes kStepReports, which ends at 9, so kNumSteps must not grow beyond that
    // without new rows and cases.
    if (_step >= kNumSteps) return;
    ++_step;
    // The text names what has just been finished: entering step 2 reports 01Accelerate. It goes
    // out before the new step sets anything up.
    report(kStepReports[_step]);
    GameLayer* layer = GameState::getGameLayer();
    switch (_step) {
    case 1:
        showPrompt(TutorialPromptType::Accelerate);
        addStepMarker(1);
        break;
    case 2:
        showPrompt(TutorialPromptType::Brake);
        addStepMarker(2);
        break;
    case 3:
        showPrompt(TutorialPromptType::Jump);
        break;
    case 4:
        showPrompt(TutorialPromptType::Dive);
        break;
    case 5:
        showPrompt(TutorialPromptType::Shoot);
        addStepMarker(5);
        break;
    // No new prompt here: the shooting prompt from step 5 stays up for the second and third
    // bull's-eye.
    case 6:
    case 7:
        addStepMarker(_step);
        break;
    case 8: {
        showPrompt(TutorialPromptType::Finish);
        if (layer) {
            if (PowerUp* load = PowerUp::create(GameEntityType::PowerUpHeavyMachineGun)) {
                const float left = layer->getMinLimitGamePositionX(),
                            right = layer->getMaxLimitGamePositionX();
                const float sea = SeaLayer::getDefaultHeight(), height = layer->getContentSize().height;
                // The same spot as the third bull's-eye in addStepMarker: with limits 0 and 1000,
                // sea at 200 and a height of 700 it is (750, 400).
                load->setPosition(left + 0.75f * (right - left), sea + 0.4f * (height - sea));
                layer->addEntity(load);
            }
        }
        // This step asks nothing of the player; the timer alone moves it on.
        runAction(engine::Sequence::create(engine::DelayTime::create(kFinishSeconds),
                                           engine::CallFunc::create([this] { nextStep(); })));
        break;
    }
    // The end of the tutorial. The scene is told at once, while the layer stays another second
    // before it removes itself.
    default: {
        if (GameScene* scene = GameState::getGameScene()) scene->didFinishTutorial();
        removeChildByTag(kPromptNodeTag, true);
        runAction(
            engine::Sequence::create(engine::DelayTime::create(kRemoveAfter), engine::RemoveSelf::create()));
        return;
    }
    }
    // Steps that keep the old prompt get its label back in white. The label may be null here,
    // which setColour accepts.
    setColour(getPromptLabel(), kWhite);
}

// --- Prompt ---

TutorialPrompt* TutorialLayer::getPrompt() const {
    engine::Node* node = getPromptNode();
    return node ? dynamic_cast<TutorialPrompt*>(node->getChildByTag(kPromptTag)) : nullptr;
}

engine::Label* TutorialLayer::getPromptLabel() const {
    TutorialPrompt* prompt = getPrompt();
    return prompt ? prompt->getLabel() : nullptr;
}

engine::Sprite* TutorialLayer::getGesture() const {
    engine::Node* node = getPromptNode();
    return node ? dynamic_cast<engine::Sprite*>(node->getChildByTag(kGestureTag)) : nullptr;
}

// The halo is a child of the hand, so it moves and turns with it. Only the accelerating prompt has
// one; for the others this is null.
engine::Sprite* TutorialLayer::getHalo() const {
    engine::Sprite* hand = getGesture();
    return hand ? dynamic_cast<engine::Sprite*>(hand->getChildByTag(kHaloTag)) : nullptr;
}

// Replaces the prompt on show with a new node that holds the text above and the gesture picture,
// if there is one, below. The old node goes first, so its running actions end with it and the
// getters find only the new one.
void TutorialLayer::showPrompt(TutorialPromptType type) {
    removeChildByTag(kPromptNodeTag, true);
    const PromptRow& row = kPrompts[static_cast<int>(type)];
    engine::Node* node = engine::Node::create();
    TutorialPrompt* prompt = TutorialPrompt::createWithText(LocalizedString(row.text));
    if (!node || !prompt) return;
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(node, 0, kPromptNodeTag);
    node->addChild(prompt, 0, kPromptTag);
    engine::Size size = prompt->getContentSize();

    engine::Sprite* gesture = *row.gesture ? engine::Sprite::createWithSpriteFrameName(row.gesture) : nullptr;
    if (gesture) {
        const engine::Size g = gesture->getContentSize();
        // The node grows by the picture's height: a text 60 high over a picture 100 high gives
        // 160, with the picture's centre at 50 and the text hanging from 160.
        size.height += g.height;
        node->setContentSize(size);
        gesture->setPosition(size.width / 2.0f, g.height / 2.0f);
        node->addChild(gesture, 0, kGestureTag);
    }
    node->setContentSize(size);
    prompt->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    prompt->setPosition(size.width / 2.0f, size.height);

    const engine::Size layer = getContentSize();
    // Starts just above the top edge and slides down until the node's top touches it: on a layer
    // 720 high, a node of 160 moves from y = 800 to 640.
    node->setPosition(layer.width / 2.0f, layer.height + size.height / 2.0f);
    node->runAction(engine::EaseBackOut::create(engine::MoveTo::create(
        kSlideIn, engine::Vec2(layer.width / 2.0f, layer.height - size.height / 2.0f))));
    if (!gesture) return;

    const float h = gesture->getContentSize().height;
    const engine::Vec2 rest = gesture->getPosition();
    switch (type) {
    case TutorialPromptType::Accelerate: {
        engine::Sprite* halo = engine::Sprite::createWithSpriteFrameName("tutorialHalo.png");
        if (!halo) break;
        const engine::Size hand = gesture->getContentSize();
        halo->setPosition(hand.width * 0.35f, hand.height * 0.8f);
        halo->setScale(3.0f);
        // Hidden at first; updateAccelerate and the hand's loop decide when it shows. They switch
        // visibility and not opacity, because the pulse below keeps changing the opacity all the
        // time.
        halo->setVisible(false);
        gesture->addChild(halo, 0, kHaloTag);
        engine::Sprite* target = halo;
        // Each pulse shrinks the halo from 3 times its size to 1 while it fades in, and the
        // callback then puts it back to large and faint for the next one.
        halo->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::Spawn::create(engine::FadeIn::create(0.7f), engine::ScaleTo::create(0.7f, 1.0f)),
            engine::CallFunc::create([target] {
                target->setOpacity(60);
                target->setScale(3.0f);
            }))));
        break;
    }
    case TutorialPromptType::Brake: {
        gesture->setRotation(kPressedAngle);
        engine::Sprite* hand = gesture;
        // Shows a release: the hand rests pressed for 0.7 s, lifts in 0.35 s, fades in 1.05 s and
        // stays away for 0.7 s, a round of 2.8 s. The callback restores angle and opacity, without
        // which the second round would start lifted and invisible.
        engine::Action* demo = engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(kGesturePause), engine::RotateTo::create(kHandTurn, 0.0f),
            engine::FadeOut::create(1.05f), engine::DelayTime::create(kGesturePause),
            engine::CallFunc::create([hand] {
                hand->setRotation(kPressedAngle);
                hand->setOpacity(255);
            })));
        demo->setTag(kDemoActionTag);
        gesture->runAction(demo);
        break;
    }
    case TutorialPromptType::Jump: {
        engine::Sprite* arrow = gesture;
        // Each round begins by putting the arrow one height below its resting place, then it rises
        // to it. The move takes 0.7 s but the fade 1.4 s, and a Spawn lasts as long as its longer
        // part, so with the pause a round takes 2.1 s.
        gesture->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::CallFunc::create([arrow, rest, h] {
                                         arrow->setPosition(rest - engine::Vec2(0.0f, h));
                                         arrow->setOpacity(255);
                                     }),
                                     engine::EaseExponentialIn::create(engine::Spawn::create(
                                         engine::MoveBy::create(kGestureMove, engine::Vec2(0.0f, h)),
                                         engine::FadeOut::create(kGestureFade))),
                                     engine::DelayTime::create(kGesturePause))));
        break;
    }
    case TutorialPromptType::Dive: {
        engine::Sprite* arrow = gesture;
        // The mirror of the jump: the arrow starts at rest and sinks by its height.
        gesture->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseExponentialIn::create(
                engine::Spawn::create(engine::MoveBy::create(kGestureMove, engine::Vec2(0.0f, -h)),
                                      engine::FadeOut::create(kGestureFade))),
            engine::DelayTime::create(kGesturePause), engine::CallFunc::create([arrow, h] {
                // Undoes the move; without it the arrow would begin each round one height lower.
                arrow->setPosition(arrow->getPosition() + engine::Vec2(0.0f, h));
                arrow->setOpacity(255);
            }))));
        break;
    }
    default:
        break;
    }
}

// --- Per frame ---

void TutorialLayer::update(float dt) {
    // Counts in every step, before start too, so the first report holds the seconds since init.
    _stepTime += dt;
    switch (_step) {
    case 1:
        updateAccelerate();
        break;
    case 2:
        updateBrake(dt);
        break;
    case 3:
    case 4: {
        Character* character = firstCharacter();
        CharacterState* state = character ? character->getState() : nullptr;
        // Looks at the state the character is in now, not at a change, so one already in the air
        // when step 3 begins finishes it on the next frame.
        const bool done = _step == 3 ? dynamic_cast<CharacterStateJumping*>(state) != nullptr
                                     : dynamic_cast<CharacterStateDiving*>(state) != nullptr;
        if (!done) break;
        SoundManager::playEffect("bonus.ogg");
        nextStep();
        break;
    }
    default:
        break;
    }
}

// Runs each frame of step 1 and switches between two pictures: the hand held down with its halo
// while the player presses, and a looping demonstration while he doesn't. The step itself ends
// with the buoy, not here.
void TutorialLayer::updateAccelerate() {
    GameLayer* layer = GameState::getGameLayer();
    engine::Sprite* hand = getGesture();
    engine::Sprite* halo = getHalo();
    if (!layer || !hand) return;
    const bool pressing = layer->isPressingRunningButton(1);
    engine::Action* demo = hand->getActionByTag(kDemoActionTag);
    const engine::Color3B& colour = pressing ? kHighlight : kWhite;
    setColour(halo, colour);
    setColour(hand, colour);
    setColour(getPromptLabel(), colour);
    if (pressing) {
        if (halo) halo->setVisible(true);
        // Present only on the first frame of a press, so the loop is stopped and the hand turned
        // just once.
        if (demo) {
            hand->stopAction(demo);
            hand->setRotation(kPressedAngle);
        }
        return;
    }
    // A loop already running is left alone; starting one each frame would keep the hand at the
    // beginning of its turn. showPrompt starts none for this step, so the first frame without a
    // press does it.
    if (demo) return;
    if (halo) halo->setVisible(false);
    hand->setRotation(0.0f);
    // One round is 0.35 s to press, 2.1 s held with the halo on, 0.35 s to lift and 0.7 s of rest,
    // 3.5 s in all.
    engine::Action* loop = engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateTo::create(kHandTurn, kPressedAngle), engine::CallFunc::create([halo] {
            if (halo) halo->setVisible(true);
        }),
        engine::DelayTime::create(2.1f), engine::CallFunc::create([halo] {
            if (halo) halo->setVisible(false);
        }),
        engine::RotateTo::create(kHandTurn, 0.0f), engine::DelayTime::create(kGesturePause)));
    loop->setTag(kDemoActionTag);
    hand->runAction(loop);
}

// Colours are the other way round from step 1: letting go is what is wanted, so the highlight
// shows while nothing is pressed.
void TutorialLayer::updateBrake(float dt) {
    GameLayer* layer = GameState::getGameLayer();
    const bool pressing = layer && layer->isPressingRunningButton(1);
    const engine::Color3B& colour = pressing ? kWhite : kHighlight;
    setColour(getGesture(), colour);
    setColour(getPromptLabel(), colour);
    if (!pressing) {
        // Any release starts the count again, so only an unbroken hold leads to the reminder.
        storeBrakeHold(0.0f);
        return;
    }
    storeBrakeHold(brakeHold + dt);
    if (brakeHold <= kBrakeReminderSeconds) return;
    // Back to 0 so that the reminder comes again after another hold of the same length, and not on
    // each frame from now on.
    storeBrakeHold(0.0f);
    showBrakeReminder();
}

// Puts the braking text and a growing halo at the player's finger. Both remove themselves when
// their actions end, so the layer keeps no pointer to them.
void TutorialLayer::showBrakeReminder() {
    engine::Vector<engine::Touch*> touches = TouchTracker::getInstance()->getAllTouches();
    // The first tracked touch gives the place; with none there is nowhere to show the reminder.
    if (touches.empty()) return;
    const engine::Vec2 at = convertToNodeSpace(touches.at(0)->getLocation());
    engine::Label* prompt = getPromptLabel();
    const float promptHeight = prompt ? prompt->getContentSize().height : 0.0f;

    engine::Label* label =
        engine::Label::createWithBitmapFont("fontMedium.fnt", LocalizedString("TUTORIAL_BRAKE"));
    engine::Node* reminder = engine::Node::create();
    if (label && reminder) {
        label->setColor(kReminder);
        label->enableShadow(engine::Color4B::BLACK, engine::Size(2.0f, -2.0f));
        reminder->addChild(label);
        reminder->setScale(kReminderScale);
        // Half the drawn width plus a tenth of it to spare: a label 400 wide is drawn at 240, so
        // the margin is 144.
        const float margin = 0.6f * label->getContentSize().width * kReminderScale;
        const float width = getContentSize().width;
        // std::clamp needs its lower bound not to exceed the upper one. A label too wide for the
        // layer would break that, so it is centred instead; on a layer 800 wide the margin of 144
        // allows x from 144 to 656.
        const float x = margin <= width - margin ? std::clamp(at.x, margin, width - margin) : width / 2.0f;
        reminder->setPosition(x, at.y + promptHeight);
        addChild(reminder, 1, kReminderTag);
        reminder->runAction(engine::Sequence::create(
            engine::MoveBy::create(kReminderRise, engine::Vec2(0.0f, label->getContentSize().height)),
            engine::RemoveSelf::create()));
    }
    if (engine::Sprite* halo = engine::Sprite::createWithSpriteFrameName("tutorialHalo.png")) {
        halo->setColor(kReminder);
        halo->setPosition(at);
        addChild(halo, 1, kReminderTag);
        halo->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::FadeTo::create(kReminderHaloSeconds, 0),
                                  engine::ScaleTo::create(kReminderHaloSeconds, kReminderHaloScale)),
            engine::RemoveSelf::create()));
    }
}

// --- Markers ---

TutorialLayer::~TutorialLayer() {
    // For a layer destroyed without leaving the stage. After onExit the lists are empty and this
    // does nothing.
    clearDelegates();
}

void TutorialLayer::onExit() {
    // The markers can stay in the play layer after this one has gone; one picked or destroyed then
    // would call a dead delegate.
    clearDelegates();
    engine::Layer::onExit();
}

// Only links that still point to this layer are cut, so a marker handed to another delegate keeps
// it.
void TutorialLayer::clearDelegates() {
    for (auto& buoy : _buoys)
        if (buoy->delegate == this) buoy->delegate = nullptr;
    for (auto& bullsEye : _bullsEyes)
        if (bullsEye->delegate == this) bullsEye->delegate = nullptr;
    _buoys.clear();
    _bullsEyes.clear();
}

// Moves on from whatever step is current without asking which buoy it was, so a marker must report
// just once.
void TutorialLayer::didPickBuoy() {
    nextStep();
}

// Called for each of the three bull's-eyes in turn, which takes the steps from 5 through 6 and 7
// to 8.
void TutorialLayer::didDestroyBullsEye() {
    nextStep();
}

// Places the goal of a step and makes this layer its delegate. Steps 1, 2 and 5 to 7 move on
// through these markers alone, as update does nothing to end them.
void TutorialLayer::addStepMarker(int step) {
    GameLayer* layer = GameState::getGameLayer();
    if (!layer) return;
    if (step == 1 || step == 2) {
        auto* buoy = dynamic_cast<Buoy*>(GameEntity::create(GameEntityType::Buoy));
        if (!buoy) return;
        layer->addEntity(buoy);
        if (step == 1)
            buoy->setTutorialAccelerate();
        else
            buoy->setTutorialDeccelerate();
        buoy->delegate = this;
        // Kept in a list so that clearDelegates can find it again.
        _buoys.emplace_back(buoy);
        return;
    }
    // Keeps step - 5 within the three places below.
    if (step < 5 || step > 7) return;
    auto* bullsEye = dynamic_cast<BullsEye*>(GameEntity::create(GameEntityType::BullsEye));
    if (!bullsEye) return;
    const float left = layer->getMinLimitGamePositionX();
    const float right = layer->getMaxLimitGamePositionX();
    const float height = layer->getContentSize().height;
    const float sea = SeaLayer::getDefaultHeight();
    // One place each for steps 5, 6 and 7: the right limit, the left limit and three quarters
    // across, with heights measured up from the sea. With limits 0 and 1000, sea at 200 and a
    // height of 700 they are (1000, 375), (0, 450) and (750, 400).
    const engine::Vec2 places[] = {
        {right, sea + 0.35f * (height - sea)},
        {left, sea + 0.5f * (height - sea)},
        {left + 0.75f * (right - left), sea + 0.4f * (height - sea)},
    };
    bullsEye->setPosition(places[step - 5]);
    bullsEye->delegate = this;
    layer->addEntity(bullsEye);
    _bullsEyes.emplace_back(bullsEye);
}
