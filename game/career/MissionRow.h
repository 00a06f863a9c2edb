#pragma once
// One mission as a row: its icon (tag 1) and its text (tag 2, fitted to the row's width), with,
// while a reward waits, a pulsing copy of the icon inside the icon (tag 3). The missions form,
// the mission-accomplished screen, the HUD's strip and the notices show missions through it.
// The mission is not owned: missions live for the whole program. Game thread only.
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine
class Mission;

class MissionRow : public engine::Node {
public:
    static constexpr int kIconTag = 1;
    static constexpr int kTextTag = 2;
    static constexpr int kPulseTag = 3;
    static constexpr const char* kSizeFrame = "missionIcon01Accomplished.png";

    // A size with a dimension of 0 or less takes 5 x 1.2 times the size of kSizeFrame. With
    // highlight, an accomplished mission not yet rewarded pulses. Autoreleased; null for no
    // mission.
    static MissionRow* create(Mission* mission, const engine::Size& size, bool highlight);
    virtual bool init(Mission* mission, const engine::Size& size, bool highlight);

    // Pays the mission's reward once (coins and special coins saved in one batch with the
    // mission's rewarded flag), stops the pulse, shows the coin prize and plays the pay sound.
    // Nothing for a mission rewarded already.
    void reward();
    // Shows another mission (or the same one in its new state) with an explosion; the text keeps
    // its scale.
    void replaceMission(Mission* mission);
    // Icon and text at half opacity.
    void enableTransparency();

    // Adds to `sprite` a copy of its frame, centred, additive, that grows by 1.5 while it fades
    // out over 0.5 s and starts again, for ever. The copy is returned (a child of `sprite`).
    static engine::Sprite* addPulsingCopy(engine::Sprite* sprite, int tag);

    Mission* getMission() const { return _mission; }
    engine::Sprite* getIcon() const;
    engine::Label* getTextLabel() const;

protected:
    MissionRow() = default;

private:
    Mission* _mission = nullptr;
};
