#pragma once
// A menu item shown by images (any nodes; usually sprites): the selected image while
// selected, the disabled image (when given) while disabled, the normal one otherwise.
// The images are children placed at the item's origin with anchor (0, 0). The content
// size is the normal image's, at creation and whenever the normal image is replaced; a
// later setContentSize changes only the touch area.
#include "engine/scene/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    // Autoreleased; null (one log line) without a normal image.
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage = nullptr,
                                  const Callback& callback = nullptr);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, const Callback& callback);

    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }
    // Null clears the selected or disabled image; a null normal image is refused.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

    virtual bool initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                const Callback& callback);

protected:
    MenuItemSprite() = default;
    void updateImagesVisibility();

private:
    void replaceImage(Node*& slot, Node* image);

    Node* _normalImage = nullptr; // children: the item holds them as its children
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

} // namespace engine
