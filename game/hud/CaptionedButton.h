#pragma once
// A button of the end-of-run and pause screens: a normal and a pressed frame, and a caption in
// "fontMedium.fnt" with the localized text of a key, centred on it at z 0 under the caption tag
// and scaled to min(share x button width / caption width, largest). Game thread only.
#include <functional>

namespace engine {
class MenuItemSprite;
}

struct CaptionedButton {
    const char* normal;
    const char* selected;
    const char* captionKey; // null: no caption
    float share;            // of the button's width the caption may take
    float largest;          // the caption's largest scale
};

// Autoreleased; null when the item cannot be made. A missing frame gives an empty picture.
engine::MenuItemSprite* makeCaptionedButton(const CaptionedButton& button, int captionTag,
                                            const std::function<void()>& action);
