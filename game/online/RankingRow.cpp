/*
 * Fills a row read from a layout file with one score entry. The layout is read into the row first,
 * because configure finds the children by their tags; a child that is absent is skipped.
 */
#include "online/RankingRow.h"

#include <new>

#include "core/text/NumberFormat.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/scene/Label.h"
#include "online/UserPhotoNode.h"

namespace {
constexpr float kNameWidth = 0.55f; // of the row's width

// The cast of a null node gives null, so a missing child or one that is no label is left alone.
void setLabelText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(text);
}
} // namespace

RankingRow* RankingRow::create(int position, const UserScore& score) {
    return engine::createRef(new (std::nothrow) RankingRow(), [&](RankingRow* row) {
        if (!row->engine::Node::init() || !LayoutReaderHelper::readNodeFromFile(kLayoutFile, row))
            return false;
        row->configure(position, score);
        return true;
    });
}

void RankingRow::configure(int position, const UserScore& score) {
    if (auto* name = dynamic_cast<engine::Label*>(getChildByTag(kNameTag))) {
        // In a row 400 wide the name wraps at 400 * 0.55 = 220.
        name->setMaxLineWidth(getContentSize().width * kNameWidth);
        name->setString(score.name);
    }
    setLabelText(getChildByTag(kPositionTag), NumberFormat::formatInteger(position));
    setLabelText(getChildByTag(kScoreTag), NumberFormat::formatInteger(score.score));
    if (engine::Node* mark = getChildByTag(kOwnLineMarkTag)) mark->setVisible(score.isLocalPlayer);

    if (engine::Node* frame = getChildByTag(kPhotoFrameTag)) {
        // The photo is a square with the frame's height as its side, whatever the frame's width.
        if (UserPhotoNode* photo = UserPhotoNode::create(score, frame->getContentSize().height)) {
            photo->setPosition(frame->getPosition());
            addChild(photo, 0);
        }
        frame->setLocalZOrder(1); // the frame is drawn over the photo
    }
}
