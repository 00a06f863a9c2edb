#pragma once
// The small pieces the front-end menus are built from: buttons that light up while pressed,
// labels with the menus' drop shadow, and the two endless animations of their marks.
#include <functional>
#include <string>

namespace engine {
class Label;
class MenuItemSprite;
class Node;
class Ref;
} // namespace engine

namespace MenuButtons {

// A button of two sprites of the frame, the pressed one drawn additively. Missing frames give
// empty sprites (logged by the frame cache).
engine::MenuItemSprite* litButton(const std::string& frame, std::function<void(engine::Ref*)> callback);
// A "fontMedium.fnt" label at the scale, with a black shadow offset (2, -2), no blur.
engine::Label* shadowLabel(const std::string& text, float scale);
// Scales by 1.1 over 0.5 s and back, forever: the "new" marks.
void pulseForever(engine::Node* node);
// Fades to opacity 30 over 1 s and back to 255 over 1 s, forever.
void blinkForever(engine::Node* node);
// A "formNew.png" mark on the node at the normalized position, z 1 unless given, pulsing.
engine::Node* addNewMark(engine::Node* node, float nx, float ny, int z = 1, int tag = -1);

} // namespace MenuButtons
