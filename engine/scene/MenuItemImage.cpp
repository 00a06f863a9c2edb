/*
 * Turns sprite-frame names into sprites and hands them to MenuItemSprite, which owns the display
 * logic from there on.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
// Empty names mean "no image"; unknown ones are logged by name.
Sprite* spriteForFrame(const std::string& name) {
    if (name.empty()) return nullptr;
    Sprite* sprite = Sprite::createWithSpriteFrameName(name);
    if (!sprite) logWarning("MenuItemImage: unknown frame \"%s\"", name.c_str());
    return sprite;
}
} // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFrameName, const std::string& selectedFrameName,
                                     const Callback& callback) {
    // The empty third name yields no disabled sprite, so a disabled item keeps showing its normal
    // image.
    return create(normalFrameName, selectedFrameName, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFrameName, const std::string& selectedFrameName,
                                     const std::string& disabledFrameName, const Callback& callback) {
    return createRef(new (std::nothrow) MenuItemImage(), [&](MenuItemImage* item) {
        return item->initWithFrameNames(normalFrameName, selectedFrameName, disabledFrameName, callback);
    });
}

bool MenuItemImage::initWithFrameNames(const std::string& normalFrameName,
                                       const std::string& selectedFrameName,
                                       const std::string& disabledFrameName, const Callback& callback) {
    // Looked up first, so a missing normal frame ends the call before the other two sprites are
    // made.
    Sprite* normal = spriteForFrame(normalFrameName);
    if (!normal) return false;
    // The two lookups are function arguments, so their order is unspecified; with both names
    // unknown, the log lines may come in either order.
    return initWithImages(normal, spriteForFrame(selectedFrameName), spriteForFrame(disabledFrameName),
                          callback);
}

} // namespace engine
