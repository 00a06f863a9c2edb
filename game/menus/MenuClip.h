#pragma once
// The main menu's options clip: a vertical strip of rows dropped from the top of the screen at
// its right edge. Rows, top to bottom: settings, achievements, missions, daily reward, poker and,
// from rank level 3, the two-player setup (with a pulsing "new" mark while the profile's
// two-player badge flag is set). Each row calls its handler on the menu layer.
//
// The strip is the window's height: the background "menuRow.png" (opacity 200) stretched to it,
// the rows stacked from the top, the row menu shrunk to H / total when the rows are taller. Open,
// its right edge lies 1 % of its width past the screen's; closed, it lies wholly above the
// screen, where it is made. The menu layer moves it (MenuLayer::openClip, closeClip). Game
// thread only.
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Ref;
} // namespace engine
class MenuLayer;

class MenuClip : public engine::Node {
public:
    static constexpr int kRowMenuZ = 1;
    static constexpr int kBackgroundZ = 0;
    static constexpr int kNewMarkTag = 1; // on the two-player row
    static constexpr uint8_t kBackgroundOpacity = 200;

    // Autoreleased; the menu layer is the target of the row handlers and is not retained.
    static MenuClip* create(MenuLayer* menu);
    bool init(MenuLayer* menu);

    // One row: a transparent "menuRow.png" item that lights up while pressed, the icon at its
    // left, the text beside it and a divider along its bottom edge.
    static engine::MenuItemSprite* createItem(const std::string& frame, const std::string& text,
                                              std::function<void(engine::Ref*)> callback);

    // The move of the menu layer's openClip and closeClip, without the catcher or a sound.
    void open();
    void close();
    // Stops a running move (action tag 1) and moves to the target over 0.25 s.
    void moveTo(bool opened);

    bool isOpen() const { return _isOpen; }
    const engine::Vec2& getOpenPosition() const { return _openPosition; }
    const engine::Vec2& getClosedPosition() const { return _closedPosition; }
    engine::Menu* getRowMenu() const { return _rowMenu; }

protected:
    MenuClip() = default;

private:
    bool _isOpen = false;
    engine::Vec2 _openPosition;
    engine::Vec2 _closedPosition;
    engine::Menu* _rowMenu = nullptr; // child
};
