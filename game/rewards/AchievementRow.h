#pragma once
// One row of an accomplished achievement: its medal (tag 1) and its text fitted to the right of
// it (tag 2). The notification queue makes one with a zero size, which gives the row its
// default size: five widths of the accomplished-mission icon by 1.2 of its height. The medal
// frames live in the sheets the play scene and the shop register, not in the achievements
// screen's own sheet, so a row shows its medal during a run. Game thread only.
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class Achievement;

class AchievementRow : public engine::Node {
public:
    static constexpr int kIconTag = 1;
    static constexpr int kTextTag = 2;

    // Autoreleased, or null when the achievement is null. A size with a width or height of 0 or
    // less takes the default size. Achievements live for the process; the row keeps a pointer.
    static AchievementRow* create(Achievement* achievement, const engine::Size& size);
    virtual bool init(Achievement* achievement, const engine::Size& size);

    Achievement* getAchievement() const { return _achievement; }

protected:
    AchievementRow() = default;

private:
    Achievement* _achievement = nullptr;
};
