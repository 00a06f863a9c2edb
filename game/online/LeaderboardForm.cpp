#include "online/LeaderboardForm.h"

#include <new>

#include "core/ui/LayoutReaderHelper.h"

namespace {
// The forms of the game-over screen share one height, in layout units.
constexpr float kFormWidth = 300.0f;
constexpr float kFormHeight = 260.0f;
} // namespace

LeaderboardForm* LeaderboardForm::create(const std::string& title, float width) {
    return engine::createRef(new (std::nothrow) LeaderboardForm(),
                             [&](LeaderboardForm* f) { return f->init(title, width); });
}

bool LeaderboardForm::init(const std::string& title, float width) {
    if (!engine::Node::init()) return false;
    _title = title;
    const float scale = LayoutReaderHelper::getScaleFactor();
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setContentSize(engine::Size(width > 0.0f ? width : kFormWidth * scale, kFormHeight * scale));
    return true;
}
