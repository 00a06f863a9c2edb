/*
 * Builds one board line and fills it with a player. create loads the layout and calls configure,
 * which moves the columns once and remembers the flag's scale; setPlayer then writes the texts and
 * chooses highlight, flag and trophy with the manager's help. configure must not run twice on a
 * row, as its shifts add up.
 */
#include "online/LeaderboardRow.h"

#include <new>

#include "core/text/NumberFormat.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "online/LeaderboardManager.h"
#include "online/LeaderboardNodes.h"

using LeaderboardNodes::labelOf;
using LeaderboardNodes::setText;

LeaderboardRow* LeaderboardRow::create(float width) {
    return engine::createRef(new (std::nothrow) LeaderboardRow(), [width](LeaderboardRow* row) {
        if (!row->engine::Node::init() || !LayoutReaderHelper::readNodeFromFile(kLayoutFile, row))
            return false;
        row->configure(width);
        return true;
    });
}

LeaderboardRow* LeaderboardRow::create(LeaderboardPlayer player, float width) {
    LeaderboardRow* row = create(width);
    if (row) row->setPlayer(std::move(player));
    return row;
}

void LeaderboardRow::configure(float width) {
    const float layoutWidth = getContentSize().width;
    // Both widths must be positive, which also guards the division by layoutWidth below.
    if (width > 0.0f && layoutWidth > 0.0f) {
        // Half the extra width goes to each side. For a width of 400 on a layout of 300, d is 50:
        // the left columns move 50 left, the score 50 right, the name box grows by 100 and the
        // highlight is stretched by 4/3. A narrower row gives a negative d and pulls the columns
        // in.
        const float d = (width - layoutWidth) / 2.0f;
        for (int tag : {kTrophyTag, kRankTag, kFlagTag, kNameTag, kNameBoxTag})
            if (engine::Node* node = getChildByTag(tag)) node->setPositionX(node->getPositionX() - d);
        if (engine::Node* score = getChildByTag(kScoreTag)) score->setPositionX(score->getPositionX() + d);
        if (engine::Node* box = getChildByTag(kNameBoxTag))
            box->setContentSize(engine::Size(box->getContentSize().width + width - layoutWidth,
                                             box->getContentSize().height));
        if (engine::Node* highlight = getChildByTag(kHighlightTag))
            highlight->setScaleX(highlight->getScaleX() * width / layoutWidth);
    }
    if (engine::Label* name = labelOf(this, kNameTag)) name->setMaxLineWidth(kNameLineWidth * layoutWidth);
    // Kept because setPlayer replaces the placeholder; later calls use this value instead of
    // measuring a replaced node.
    if (engine::Node* flag = getChildByTag(kFlagTag)) _flagScale = flag->getScale();
}

void LeaderboardRow::setPlayer(LeaderboardPlayer player) {
    setText(this, kRankTag, NumberFormat::formatInteger(player.rank));
    setText(this, kNameTag, player.name);
    setText(this, kScoreTag, NumberFormat::formatInteger(player.score));

    LeaderboardManager* manager = LeaderboardManager::getInstance();
    if (engine::Node* highlight = getChildByTag(kHighlightTag))
        highlight->setVisible(player.ident == manager->myPlayer().ident);

    LeaderboardNodes::replaceWithFlag(this, kFlagTag, player.countryCode, _flagScale);

    // Needs the new name in the label, so it follows the setText above.
    LeaderboardNodes::fitToBox(labelOf(this, kNameTag), getChildByTag(kNameBoxTag));

    if (auto* trophy = dynamic_cast<engine::Sprite*>(getChildByTag(kTrophyTag))) {
        const char* frame = LeaderboardNodes::trophyFrame(manager->getTrophyRanks().trophyFor(player.rank));
        // Set in both directions, since a reused row may still show the trophy of its previous
        // player.
        trophy->setVisible(frame != nullptr);
        if (frame) trophy->setSpriteFrame(frame);
    }
}
