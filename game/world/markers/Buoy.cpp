#include "world/markers/Buoy.h"

#include "engine/Director.h"
#include "play/sea/SeaLayer.h"

Buoy* Buoy::create() {
    return engine::createRef(new (std::nothrow) Buoy(), [&](Buoy* o) { return o->init(); });
}

bool Buoy::init() {
    if (!GameEntity::init()) return false;
    _material = CollisionMaterial::Metal;
    return true;
}

void Buoy::createBody() {
    createBodyWithShape("buoy");
}

void Buoy::setBestScore(int distance) {
    _bestScoreBoard = true;
    _score = UserScore(UserScoreType::Local, std::string(), std::string(), true, distance);
}

void Buoy::setUserScore(const UserScore& score) {
    _bestScoreBoard = false;
    _score = score;
    const float width = engine::Director::getInstance()->getWindowSize().width;
    SeaLayer* sea = getSeaLayer();
    setPosition(width + 0.5f * getContentSize().width,
                sea ? sea->getSeaHeightWithX(width) : SeaLayer::getDefaultHeight());
}
