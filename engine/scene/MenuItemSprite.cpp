/*
 * Keeps up to three child images and shows one of them according to the item's state. The setters
 * swap a child through replaceImage(), and both they and the state changes end in
 * updateImagesVisibility(), which works out the choice afresh. No separate record of the shown
 * image is kept that could go stale.
 */
#include "engine/scene/MenuItemSprite.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       const Callback& callback) {
    return createRef(new (std::nothrow) MenuItemSprite(), [&](MenuItemSprite* item) {
        return item->initWithImages(normalImage, selectedImage, disabledImage, callback);
    });
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, const Callback& callback) {
    return create(normalImage, selectedImage, nullptr, callback);
}

bool MenuItemSprite::initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                    const Callback& callback) {
    if (!normalImage) {
        log("MenuItemSprite: no normal image");
        return false;
    }
    if (!MenuItem::initWithCallback(callback)) return false;
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

// The slot is a reference to one of the three members, so a refused image leaves both the member
// and its child as they were. A null image just empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    if (image && image->getParent()) {
        log("MenuItemSprite: image already has a parent, ignored");
        return;
    }
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(Vec2::ZERO);
        addChild(image);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (!image) {
        log("MenuItemSprite: null normal image refused");
        return;
    }
    replaceImage(_normalImage, image);
    // A refused image is not in the slot, and then the content size must stay that of the old one.
    if (_normalImage == image) setContentSize(image->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabledImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    // The flag is set first because the visibility update reads it back through isEnabled().
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = _normalImage;
    // Disabled wins over selected: an item disabled while selected, with no disabled image, shows
    // the normal image and not the selected one.
    if (!isEnabled()) {
        if (_disabledImage) shown = _disabledImage;
    } else if (isSelected() && _selectedImage) {
        shown = _selectedImage;
    }
    for (Node* image : {_normalImage, _selectedImage, _disabledImage})
        if (image) image->setVisible(image == shown);
}

} // namespace engine
