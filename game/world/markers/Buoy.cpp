/*
 * Puts one floating body to three uses. init leaves it bare and closed to shots; a setter then
 * adds the board, the photo or the sign, and the flags it sets steer update and checkGunCollision.
 * Each update takes position and tilt from the sea's height: a tutorial buoy falls, lands and
 * waits for player 1's soldier, while the others drift left until they pass the edge. Only
 * setUserScore opens a buoy to shots, and the rewards and the notification come before the node is
 * removed.
 */
#include "world/markers/Buoy.h"

#include <cmath>

#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "core/text/LocalizedString.h"
#include "core/text/NumberFormat.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "online/UserPhotoNode.h"
#include "play/Box2DHelpers.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "rewards/Achievement.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/guns/Gun.h"
#include "world/pickups/Pickup.h"
#include "world/pickups/PrizeParts.h"

const std::string Buoy::ScoreBeatenNotification = "ScoreBeatenNotification";

namespace {

constexpr float kFloatFactor = 0.35f; // of the sprite's height, the centre above the water line
constexpr float kWaveShare = 0.05f;
constexpr float kTutorialGravity = 30.0f; // m/s²
const engine::Color3B kChalk(254, 223, 160);
const std::vector<std::string> kDropWater = {"waterDrop01.ogg", "waterDrop02.ogg"};

// Without a sea layer the default height stands in, so a buoy can still be placed.
float seaHeight(const SeaLayer* sea, float x) {
    return sea ? sea->getSeaHeightWithX(x) : SeaLayer::getDefaultHeight();
}

} // namespace

Buoy* Buoy::create() {
    return engine::createRef(new (std::nothrow) Buoy(), [&](Buoy* o) { return o->init(); });
}

bool Buoy::init() {
    if (!GameEntity::init()) return false;
    _missesShotsQuietly = true; // checkGunCollision tests the shape before it does anything
    delegate = nullptr;
    _canBeShot = _friend = _tutorial = _landed = false;
    _verticalSpeed = -10.0f;
    _material = CollisionMaterial::Metal;
    engine::Sprite* sprite = createWorldSprite("buoyBuoy.png");
    addChild(sprite, 0, kSpriteTag);
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    setPosition(0.75f * window.width, 0.5f * window.height);
    const engine::Size s = sprite->getContentSize();
    _floatRect = engine::Rect(-s.width, -kFloatFactor * s.height, 2.0f * s.width, s.height);
    return true;
}

void Buoy::createBody() {
    createBodyWithShape("buoy");
}

engine::Sprite* Buoy::getSprite() const {
    return static_cast<engine::Sprite*>(getChildByTag(kSpriteTag));
}

float Buoy::getSpeed() const {
    const GameState* state = getGameState();
    const SeaLayer* sea = getSeaLayer();
    // A standing buoy is the answer whenever the run state or the sea is absent, or the run has
    // not started.
    if (!state || !state->runStarted || !sea) return 0.0f;
    // With a wave speed of 40 and 40 points to the metre this gives 0.05 x 40 x 40 = 80 points/s.
    return kWaveShare * sea->waveSpeed * getPTMRatio();
}

// Hangs two frames in the same place, each with its own glow, and lets them take turns. It is
// meant to run once for a buoy: a second call would add frames under the same tags and another
// blink.
void Buoy::addLightFrames() {
    const engine::Size s = getSprite()->getContentSize();
    const engine::Vec2 place(-0.2f * s.width, 0.8f * s.height);
    engine::Sprite* frames[2] = {createWorldSprite("buoyFrame01.png"), createWorldSprite("buoyFrame02.png")};
    const char* lights[2] = {"buoyFrameLights01.png", "buoyFrameLights02.png"};
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* frame = frames[i];
        frame->setPosition(place);
        frame->setRotation(-7.0f);
        frame->setScale(1.5f);
        // Just the first frame starts visible; since the blink flips both together, exactly one
        // shows at a time.
        frame->setVisible(i == 0);
        engine::Sprite* light = createWorldSprite(lights[i]);
        light->setBlendFunc(engine::kAdditive);
        light->setPosition(
            engine::Vec2(0.5f * frame->getContentSize().width, 0.5f * frame->getContentSize().height));
        frame->addChild(light);
        addChild(frame, 1, i == 0 ? kFrameTag : kSecondFrameTag);
    }
    engine::Action* blink = engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(0.25f), engine::CallFunc::create([this] {
                                     // Looks the frames up by tag at each blink, so one that has
                                     // been removed is simply skipped.
                                     for (int tag : {kFrameTag, kSecondFrameTag})
                                         if (engine::Node* frame = getChildByTag(tag))
                                             frame->setVisible(!frame->isVisible());
                                 })));
    blink->setTag(kBlinkTag);
    runAction(blink);
}

// Leaves the buoy closed to shots, as init set it, and keeps the distance as a local score so that
// getUserScore answers for the board too.
void Buoy::setBestScore(int distance) {
    _bestScoreBoard = true;
    _score = UserScore(UserScoreType::Local, std::string(), std::string(), true, distance);
    const engine::Size s = getSprite()->getContentSize();
    engine::Sprite* board = createWorldSprite("buoyBlackboard.png");
    board->setPosition(engine::Vec2(-0.2f * s.width, 0.8f * s.height));
    board->setRotation(-7.0f);
    addChild(board, 1);
    const engine::Size b = board->getContentSize();
    engine::Label* title = engine::Label::createWithBitmapFont("fontMedium.fnt", LocalizedString("MENU_BEST"),
                                                               engine::TextHAlignment::Left, 0);
    engine::Label* value = engine::Label::createWithBitmapFont(
        "fontMedium.fnt", NumberFormat::formatInteger(distance), engine::TextHAlignment::Center, 0);
    if (title) {
        // Anchored at its left edge, the title grows to the right whatever the length of its
        // translation.
        title->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        title->setScale(0.5f);
        title->setPosition(engine::Vec2(0.1f * b.width, 0.73f * b.height));
    }
    if (value) {
        value->setScale(0.7f);
        value->setPosition(engine::Vec2(0.5f * b.width, 0.35f * b.height));
    }
    for (engine::Label* label : {title, value}) {
        if (!label) continue;
        label->setColor(kChalk);
        label->enableShadow(engine::Color4B(96, 57, 36, 255), engine::Size(2, -2), 0);
        board->addChild(label, 1);
    }
}

// Turns the buoy into a target carrying the given entry. The frames must come first, because the
// photo takes its place, angle and size from the first of them.
void Buoy::setUserScore(const UserScore& score) {
    _bestScoreBoard = false;
    addLightFrames();
    engine::Node* frame = getChildByTag(kFrameTag);
    UserPhotoNode* photo = UserPhotoNode::create(score, frame->getContentSize().width);
    photo->setPosition(frame->getPosition());
    photo->setRotation(frame->getRotation());
    photo->setScale(0.75f * frame->getScale());
    // The photo is a child of the buoy and not of a frame, so it stays in view while the frames
    // blink around it.
    addChild(photo, 0, kPhotoTag);
    const float h = getSprite()->getContentSize().height;
    const float x =
        engine::Director::getInstance()->getWindowSize().width + getSprite()->getContentSize().width;
    setPosition(x, seaHeight(getSeaLayer(), x) + kFloatFactor * h);
    _canBeShot = true;
    // The local player's own buoy gives the money and points but none of the friend's extras.
    _friend = !score.isLocalPlayer;
    _score = score;
}

// Shared by both tutorial setters, which differ only in x. The height of 1.15 x the layer puts the
// buoy above the top edge, from where update lets it fall.
void Buoy::setTutorial(float x) {
    _tutorial = true;
    setPosition(x, 1.15f * getPlayLayerSize(this).height);
    addLightFrames();
    engine::Node* frame = getChildByTag(kFrameTag);
    engine::Sprite* sign = createWorldSprite("buoyTutorialBackground.png");
    sign->setPosition(frame->getPosition());
    sign->setRotation(frame->getRotation());
    sign->setScale(frame->getScale());
    // One level below the frames, the sign is not hidden when they blink.
    addChild(sign, frame->getLocalZOrder() - 1);
}

void Buoy::setTutorialAccelerate() {
    setTutorial(0.85f * getPlayLayerSize(this).width);
}

void Buoy::setTutorialDeccelerate() {
    setTutorial(0.15f * getPlayLayerSize(this).width);
}

// Compares the water one sprite width to either side. With a width of 50 and water 10 points
// higher on the right, the slope is 10 / 100, about 5.7 degrees, returned as -5.7.
float Buoy::tilt(float x) const {
    const SeaLayer* sea = getSeaLayer();
    const float w = getSprite()->getContentSize().width;
    const float dy = seaHeight(sea, x + w) - seaHeight(sea, x - w);
    return -std::atan2(dy, 2.0f * w) * 57.29578f;
}

void Buoy::update(float dt) {
    const float x = getPositionX();
    const SeaLayer* sea = getSeaLayer();
    const float h = getSprite()->getContentSize().height;
    const float rotation = tilt(x);
    if (_tutorial) {
        const float floating = seaHeight(sea, x) + kFloatFactor * h;
        if (!_landed) {
            // The speed changes before the position. At 30 points to the metre gravity is 900
            // points/s², so a first step of 0.02 s takes the speed from -10 to -28 and the buoy
            // down 0.56 points.
            _verticalSpeed += -kTutorialGravity * getPTMRatio() * dt;
            const float y = getPositionY() + _verticalSpeed * dt;
            if (y >= floating) {
                setPosition(x, y);
                setRotation(0.0f);
            } else {
                // The step that would sink below the floating height snaps to it instead. The flag
                // makes the splash and sound happen once; from then on the buoy follows the waves.
                _landed = true;
                if (GameLayer* layer = getPlayGameLayer(this)) layer->addWaterSplash(x);
                SoundManager::playRandomEffect(kDropWater);
                setPosition(x, floating);
                setRotation(rotation);
            }
        } else {
            setPosition(x, floating);
            setRotation(rotation);
        }
        PlayHost* host = PlayHost::of(this);
        CollisionNode* first = getPlayerOneCharacter(this);
        // Tested while falling as well as afloat, so the soldier can pick the buoy before it
        // lands.
        if (first && first->checkCollision(this)) {
            // The delegate and the removal may both release the buoy; this reference keeps it
            // until the block ends.
            engine::RefPtr<Buoy> self(this);
            host->addPickEntityParticles(getPosition());
            SoundManager::playEffect("bonus.ogg");
            if (delegate) delegate->didPickBuoy();
            removeFromParent();
        }
        // A tutorial buoy never reaches the drift below, so it keeps its x and is not dropped at
        // the left edge.
        return;
    }
    const float old = x;
    // Height and tilt are both taken at the x before this step's move.
    setPosition(x - getSpeed() * dt, seaHeight(sea, old) + kFloatFactor * h);
    setRotation(rotation);
    if (getPositionX() < -0.1f * getPlayLayerSize(this).width) removeFromParent();
}

bool Buoy::canBeShotWithGunType(GunType type) const {
    return type != GunType::AcuaticRocket && _canBeShot;
}

bool Buoy::checkGunCollision(Gun* gun) {
    // The cheap tests come first; the shapes are compared only for a shot that could count.
    if (!gun || !isAlive() || !canBeShotWithGunType(gun->gunType)) return false;
    if (!checkCollision(gun)) return false;
    engine::RefPtr<Buoy> self(this);
    // Marked dead before anything else happens, so a further shot tested against it is turned away
    // at the top.
    setAlive(false);
    const engine::Vec2 position = getPosition();
    PlayHost* host = PlayHost::of(this);
    if (host) {
        host->addBigExplosion(position);
        host->playRandomExplosion();
    }
    // Four of each kind, all starting where the buoy was; one that cannot be created is left out.
    for (GameEntityType type : {GameEntityType::Coin, GameEntityType::Bill}) {
        for (int i = 0; i < 4; ++i) {
            if (GameEntity* money = GameEntity::create(type)) {
                money->setPosition(position);
                PlayHost::addEntityBeside(this, money);
            }
        }
    }
    GameState* state = getGameState();
    if (state) state->points += kPoints;
    if (_friend) {
        if (state) ++state->friendBuoysDestroyed;
        if (engine::ParticleSystem* melt =
                ParticleManager::getInstance()->createParticlesWithFile("particlesMeltUpgradeRange.plist")) {
            melt->setAutoRemoveOnFinish(true);
            melt->setPosition(position);
            // The effect is shrunk for the buoy. Values and their variances are scaled alike, so
            // the spread keeps its proportion: a speed of 100 give or take 20 becomes 50 give or
            // take 10.
            melt->setPositionVariance(melt->getPositionVariance() * 0.2f);
            melt->setLife(melt->getLife() * 0.8f);
            melt->setLifeVariance(melt->getLifeVariance() * 0.8f);
            melt->setStartSize(melt->getStartSize() * 0.4f);
            melt->setStartSizeVariance(melt->getStartSizeVariance() * 0.4f);
            melt->setEndSize(melt->getEndSize() * 0.4f);
            melt->setEndSizeVariance(melt->getEndSizeVariance() * 0.4f);
            melt->setSpeed(melt->getSpeed() * 0.5f);
            melt->setSpeedVariance(melt->getSpeedVariance() * 0.5f);
            melt->setBlendFunc(engine::kAdditive);
            if (host) host->addNodeInParticlesContainer(melt);
        }
        // The friend count has already been raised when the achievement looks at the state.
        if (state) Achievement::didDestroyFriendBuoy(state);
        // Owned here for the synchronous dispatch; a listener copies what it keeps.
        UserScore beaten = _score;
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(ScoreBeatenNotification,
                                                                                   &beaten);
    }
    // Last, so that listeners are called while the buoy is still in the scene.
    removeFromParent();
    return true;
}
