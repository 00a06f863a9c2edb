#pragma once
// The notification row of a beaten friend's score: the friend's photo and "FACEBOOK_SCORE_BEATEN"
// with his name, fitted right of the photo. The notification layer makes one with a zero size,
// which gives the row its default size: five widths of the accomplished-mission icon by 1.2 of
// its height. Game thread only.
#include "core/ui/NoticeRowLayout.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "online/UserScore.h"

class ScoreBeatenRow : public engine::Node {
public:
    static constexpr int kPhotoTag = 1;
    static constexpr int kLabelTag = 2;
    static constexpr const char* kIconFrame = NoticeRowLayout::kUnitFrame; // the photo's size

    // Autoreleased. A size with a width or height of 0 or less takes the default size.
    static ScoreBeatenRow* create(const UserScore& score, const engine::Size& size);
    virtual bool init(const UserScore& score, const engine::Size& size);

    const UserScore& getScore() const { return _score; }

protected:
    ScoreBeatenRow() = default;

private:
    UserScore _score;
};
