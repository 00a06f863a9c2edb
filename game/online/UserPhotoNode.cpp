#include "online/UserPhotoNode.h"

#include <new>

#include "core/ui/Spinner.h"
#include "engine/Director.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

engine::TextureCache* textures() {
    return engine::Director::getInstance()->getTextureCache();
}

// The default picture: the sheets' frame when one is registered, else the image file.
engine::Sprite* defaultPhoto() {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(UserPhotoNode::kDefaultPhoto))
        return engine::Sprite::createWithSpriteFrameName(UserPhotoNode::kDefaultPhoto);
    return engine::Sprite::create(UserPhotoNode::kDefaultPhoto);
}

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
    return true;
}

UserPhotoNode::~UserPhotoNode() {
    _photoCallback = nullptr;
}

void UserPhotoNode::onEnter() {
    engine::Node::onEnter();
    // A row added again or a scroll entry coming back: the picture or the download stands.
    if (getChildByTag(kPictureTag) || _photoCallback) return;

    if (!_playerId.empty()) {
        if (engine::Texture* cached = textures()->getTextureForKey(_playerId)) {
            loadPhotoSprite(engine::Sprite::createWithTexture(cached));
            return;
        }
    }
    if (_playerId.empty() || _type == UserScoreType::Local) {
        loadPhotoSprite(defaultPhoto());
        return;
    }

    if (Spinner* spinner = Spinner::create()) {
        addChild(spinner, 0);
        _spinner = spinner;
    }
    _photoCallback = [this](engine::Image* image) { didLoadPhoto(image); };
    // The request's copy holds the node's extra reference: a node removed from its parent
    // meanwhile lives until the answer, and goes with the request when a reset drops it.
    engine::RefPtr<UserPhotoNode> keepAlive(this);
    GCManager::getInstance()->getUserPhoto(
        _playerId, [keepAlive](engine::Image* image) { keepAlive->didLoadPhoto(image); });
}

void UserPhotoNode::didLoadPhoto(engine::Image* image) {
    if (!_photoCallback) return;
    _photoCallback = nullptr;
    if (_spinner) {
        _spinner->removeFromParent(true);
        _spinner = nullptr;
    }
    engine::Sprite* picture = nullptr;
    if (image) {
        if (engine::Texture* texture = textures()->addImage(image, _playerId))
            picture = engine::Sprite::createWithTexture(texture);
    }
    loadPhotoSprite(picture ? picture : defaultPhoto());
}

void UserPhotoNode::loadPhotoSprite(engine::Sprite* sprite) {
    if (!sprite) return; // the frame cache or the texture cache logged what was missing
    const engine::Size content = sprite->getContentSize();
    if (_size > 0.0f && content.width > 0.0f && content.height > 0.0f) {
        sprite->setScaleX(_size / content.width);
        sprite->setScaleY(_size / content.height);
    }
    addChild(sprite, 0, kPictureTag);
}
