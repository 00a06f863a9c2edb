#pragma once
// The pop-up that announces what a new military rank unlocks: a catalogue item (avatar, weapon,
// vehicle or gadget) or a game mode. Its image sits on rays that turn for ever, over a backdrop
// (hidden for weapons and modes); particles and ten sparkles burst on the backdrop's place when
// it enters the stage. Its one button tells the delegate and then removes the pop-up, so the
// delegate can add the next one in the same frame.
//
// Children (the layout "Unlock.ccbi" is read into the node itself): rays 1, backdrop 2, image 3,
// menu 4 with the button 5, button caption 6, text 7. Game thread only.
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Label;
class MenuItemSprite;
class Sprite;
} // namespace engine
class ItemConfig;

class UnlockNodeDelegate {
public:
    virtual ~UnlockNodeDelegate() = default;
    virtual void didCloseUnlockNode() = 0;
};

class UnlockNode : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "Unlock.ccbi";
    static constexpr int kRaysTag = 1;
    static constexpr int kBackdropTag = 2;
    static constexpr int kImageTag = 3;
    static constexpr int kMenuTag = 4;
    static constexpr int kButtonTag = 5;
    static constexpr int kCaptionTag = 6;
    static constexpr int kTextTag = 7;
    static constexpr int kSparkles = 10;

    // The item's preview on the backdrop (none for a weapon) with "MISSION_UNLOCK" around its
    // name, or "MISSION_UNLOCK_AND_FREE" for an item other than a weapon whose price is nothing
    // now. Autoreleased; null for no item, or as the other form.
    static UnlockNode* create(ItemConfig* item);
    // Autoreleased; null, with one log line, when the layout is missing or lacks a tagged child.
    static UnlockNode* create(const std::string& image, const std::string& text, bool showBackdrop);

    // The delegate is cleared; the button, caption, text, image, backdrop and rays are set up.
    void configure(const std::string& image, const std::string& text, bool showBackdrop);
    // The button: the close sound, the delegate told, then the pop-up leaves its parent.
    void didTapOk();
    // The particles and the sparkles' points (two rand() draws each, in order) on each entry.
    void onEnter() override;

    UnlockNodeDelegate* delegate = nullptr; // not owned; none: the pop-up closes silently

    engine::Sprite* getRays() const;
    engine::Sprite* getBackdrop() const;
    engine::Sprite* getImage() const;
    engine::MenuItemSprite* getButton() const;
    engine::Label* getCaption() const;
    engine::Label* getTextLabel() const;

protected:
    UnlockNode() = default;

private:
    bool hasLayoutChildren() const;
};
