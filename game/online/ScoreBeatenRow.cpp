/*
 * Builds a notice row from a score entry: init keeps its own copy, then hands a photo, a unit
 * length and the localized text to NoticeRowLayout, along with the requested size unchanged.
 */
#include "online/ScoreBeatenRow.h"

#include <new>

#include "core/text/LocalizedString.h"
#include "core/ui/NoticeRowLayout.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/scene/Label.h"
#include "online/UserPhotoNode.h"

ScoreBeatenRow* ScoreBeatenRow::create(const UserScore& score, const engine::Size& size) {
    return engine::createRef(new (std::nothrow) ScoreBeatenRow(),
                             [&](ScoreBeatenRow* row) { return row->init(score, size); });
}

bool ScoreBeatenRow::init(const UserScore& score, const engine::Size& size) {
    if (!engine::Node::init()) return false;
    _score = score;
    // One width serves as both the photo's side and the layout's unit; at 0 UserPhotoNode would
    // leave its picture unscaled.
    const float unit = spriteFrameSize(kIconFrame).width;
    // The name is an argument, never part of the format: a name with '%' in it shows as written.
    NoticeRowLayout::layOut(this, size, UserPhotoNode::create(_score, unit), unit,
                            engine::Label::createWithBitmapFont(
                                "fontMedium.fnt", LocalizedFormat("FACEBOOK_SCORE_BEATEN", _score.name)));
    return true;
}
