#include "online/UserPhotoNode.h"

#include <map>

#include "engine/actions/CompoundActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"

namespace {

std::map<std::string, std::string>& cachedPictures() {
    static std::map<std::string, std::string> pictures;
    return pictures;
}

constexpr const char* kDefaultPhoto = "facebookDefaultPhoto.png";
constexpr const char* kSpinner = "spinner";

} // namespace

UserPhotoNode* UserPhotoNode::create(const UserScore& score, float size) {
    return engine::createRef(new (std::nothrow) UserPhotoNode(),
                             [&](UserPhotoNode* o) { return o->init(score, size); });
}

bool UserPhotoNode::init(const UserScore& score, float size) {
    if (!engine::Node::init()) return false;
    _type = score.type;
    _playerId = score.playerId;
    _size = size;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return true;
}

void UserPhotoNode::setCachedPicture(const std::string& playerId, const std::string& frameName) {
    cachedPictures()[playerId] = frameName;
}

void UserPhotoNode::clearCachedPictures() {
    cachedPictures().clear();
}

void UserPhotoNode::onEnter() {
    engine::Node::onEnter();
    if (getChildByTag(kPictureTag)) return;
    const auto cached = _playerId.empty() ? cachedPictures().end() : cachedPictures().find(_playerId);
    engine::Sprite* picture = nullptr;
    if (cached != cachedPictures().end()) {
        _picture = cached->second;
    } else if (_type == UserScoreType::GameServices) {
        _picture = kSpinner;
    } else {
        _picture = kDefaultPhoto;
    }
    if (_picture != kSpinner) picture = engine::Sprite::createWithSpriteFrameName(_picture);
    if (!picture) picture = engine::Sprite::create();
    if (_picture == kSpinner)
        picture->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360.0f)));
    const engine::Size content = picture->getContentSize();
    if (_size > 0.0f && content.width > 0.0f && content.height > 0.0f) {
        picture->setScaleX(_size / content.width);
        picture->setScaleY(_size / content.height);
    }
    addChild(picture, 0, kPictureTag);
}
