#include "rewards/AchievementLayer.h"

#include "engine/Director.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

void AchievementLayer::removeTextures() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("uniform.plist");
    engine::Director::getInstance()->getTextureCache()->removeTextureForKey("uniform.png");
}
