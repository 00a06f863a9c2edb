#pragma once
// A sprite menu item made from sprite-frame names. Unknown names are logged; an unknown
// normal frame makes create fail (null), an unknown selected or disabled frame leaves
// that state without an image.
#include <string>

#include "engine/scene/MenuItemSprite.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFrameName, const std::string& selectedFrameName,
                                 const Callback& callback = nullptr); // autoreleased
    static MenuItemImage* create(const std::string& normalFrameName, const std::string& selectedFrameName,
                                 const std::string& disabledFrameName, const Callback& callback = nullptr);

    virtual bool initWithFrameNames(const std::string& normalFrameName, const std::string& selectedFrameName,
                                    const std::string& disabledFrameName, const Callback& callback);

protected:
    MenuItemImage() = default;
};

} // namespace engine
