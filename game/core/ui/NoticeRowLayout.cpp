/*
 * Sizes a notice row and places its picture and label, measuring horizontal positions in picture
 * widths so they follow the art. layOut settles the row's shape through rowSize first, since the
 * vertical centring and the label's fitting box both depend on it.
 */
#include "core/ui/NoticeRowLayout.h"

#include "core/ui/LabelFitting.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/scene/Label.h"

namespace NoticeRowLayout {

namespace {
constexpr float kDefaultWidthInUnits = 5.0f;
constexpr float kDefaultHeightInUnits = 1.2f;
constexpr float kPictureX = 0.64f; // picture widths
constexpr float kLabelX = 1.3f;    // picture widths
constexpr float kLabelStartScale = 0.6f;
constexpr int kPictureTag = 1, kLabelTag = 2;
} // namespace

engine::Size rowSize(const engine::Size& size) {
    if (size.width > 0.0f && size.height > 0.0f) return size;
    const engine::Size unit = spriteFrameSize(kUnitFrame);
    return engine::Size(unit.width * kDefaultWidthInUnits, unit.height * kDefaultHeightInUnits);
}

void layOut(engine::Node* row, const engine::Size& size, engine::Node* picture, float pictureWidth,
            engine::Label* label) {
    const engine::Size shape = rowSize(size);
    row->setContentSize(shape);
    row->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (picture) {
        // For a picture 100 wide in a 500 by 120 row the centre is at (64, 60), and the label
        // below starts at 130, which leaves it a box of 370 by 120.
        picture->setPosition(engine::Vec2(kPictureX * pictureWidth, 0.5f * shape.height));
        row->addChild(picture, 0, kPictureTag);
    }
    if (label) {
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        label->setPosition(engine::Vec2(kLabelX * pictureWidth, 0.5f * shape.height));
        row->addChild(label, 1, kLabelTag);
        // Reads the label's x back, so the position must be set before the fitting.
        scaleLabelWithContentSize(label, engine::Size(shape.width - label->getPositionX(), shape.height),
                                  kLabelStartScale);
        label->enableShadow(engine::Color4B::BLACK, engine::Size(2.0f, -2.0f), 0);
    }
}

} // namespace NoticeRowLayout
