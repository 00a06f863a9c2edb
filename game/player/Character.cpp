#include "player/Character.h"

#include "core/media/SoundManager.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "player/CharacterState.h"

namespace {
constexpr float kArmoryDelay = 0.5f;
constexpr float kStartX = 0.15f; // of the window width: the left of the characters' band
} // namespace

Character* Character::create(AvatarType avatar, VehicleType vehicle, int player) {
    return engine::createRef(new (std::nothrow) Character(),
                             [&](Character* c) { return c->init(avatar, vehicle, player); });
}

// The state goes without its finish: nothing of the run is left to hand back to.
Character::~Character() = default;

bool Character::init(AvatarType avatar, VehicleType vehicle, int player) {
    if (!CollisionNode::init()) return false;
    _player = player == 1 ? 1 : 2;
    _avatar = avatar;
    _vehicle = vehicle;
    _material = CollisionMaterial::Flesh;
    setPosition(kStartX * engine::Director::getInstance()->getWindowSize().width,
                SeaLayer::getDefaultHeight());
    setState(new CharacterState());
    return true;
}

void Character::start() {
    setState(new CharacterState());
    if (_player != 1) return;
    GameState* state = getGameState();
    if (!state) return;
    state->runStarted = true;
    SoundManager::playBackgroundMusic("musicLevel.ogg", true);
    if (state->tutorial) return;
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kArmoryDelay), engine::CallFunc::create([this] {
                                     GameScene* scene = getGameScene();
                                     GameState* run = getGameState();
                                     if (!scene || !run) return;
                                     const float seconds = run->getCurrentLevelTargetTime();
                                     scene->showArmory(seconds, 1);
                                     if (run->numPlayers == 2) scene->showArmory(seconds, 2);
                                 })));
}

void Character::jump() {
    _jumpRequestAge = 0.0f;
}

void Character::dive() {
    _diveRequestAge = 0.0f;
}

void Character::setState(CharacterState* state) {
    std::unique_ptr<CharacterState> next(state);
    std::unique_ptr<CharacterState> old = std::move(_state);
    if (old) old->finish();
    _state = std::move(next);
    if (_state) {
        _state->setCharacter(this);
        _state->start();
    }
}

void Character::update(float dt) {
    if (_jumpRequestAge < kRequestLife) {
        if (_state && _state->jump())
            _jumpRequestAge = kRequestLife;
        else
            _jumpRequestAge += dt;
    }
    if (_diveRequestAge < kRequestLife) {
        if (_state && _state->dive())
            _diveRequestAge = kRequestLife;
        else
            _diveRequestAge += dt;
    }
    if (_state) _state->update(dt);
}
