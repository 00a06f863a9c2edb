/*
 * Fills one row of the prize table for a given kind of hand. create reads the layout before
 * configure runs, since configure looks its nodes up by tag and passes over those it does not
 * find. The name, picture and prize come from PokerCardHand.
 */
#include "poker/PokerPrizeRow.h"

#include <new>

#include "core/text/NumberFormat.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "poker/PokerCardHand.h"

PokerPrizeRow* PokerPrizeRow::create(PokerCardHandType hand, bool showRevival) {
    return engine::createRef(new (std::nothrow) PokerPrizeRow(), [hand, showRevival](PokerPrizeRow* r) {
        if (!r->init() || !LayoutReaderHelper::readNodeFromFile(kLayoutFile, r)) return false;
        r->configure(hand, showRevival);
        return true;
    });
}

void PokerPrizeRow::configure(PokerCardHandType hand, bool showRevival) {
    if (auto* name = dynamic_cast<engine::Label*>(getChildByTag(kHandLabelTag))) {
        // The name gets a fifth of the row: 100 on a row 500 wide.
        name->setMaxLineWidth(0.2f * getContentSize().width);
        name->setString(PokerCardHand::getHandName(hand));
    }
    if (auto* image = dynamic_cast<engine::Sprite*>(getChildByTag(kHandSpriteTag)))
        image->setSpriteFrame(PokerCardHand::getHandFile(hand));
    auto* amount = dynamic_cast<engine::Label*>(getChildByTag(kPrizeLabelTag));
    auto* icon = dynamic_cast<engine::Sprite*>(getChildByTag(kPrizeSpriteTag));
    std::string text, frame;
    engine::Color3B colour = engine::Color3B::WHITE;
    // The order decides. A surprise shows its icon with an empty amount, whatever its coins; fewer
    // than 1 plain coin means the prize is in special coins.
    if (PokerCardHand::isPrizeSurprise(hand)) {
        frame = "formSurpriseIcon.png";
    } else if (PokerCardHand::getPrizeCoins(hand) < 1) {
        text = NumberFormat::formatInteger(PokerCardHand::getPrizeSpecialCoins(hand));
        colour = engine::Color3B(149, 203, 38);
        frame = "formSpecialCoin.png";
    } else {
        text = NumberFormat::formatInteger(PokerCardHand::getPrizeCoins(hand));
        colour = engine::Color3B(255, 243, 47);
        frame = "formCoin.png";
    }
    if (amount) {
        amount->setString(text);
        amount->setColor(colour);
    }
    if (icon) icon->setSpriteFrame(frame);
    // A hand that revives stays unmarked unless showRevival is set.
    if (engine::Node* mark = getChildByTag(kRevivalTag))
        mark->setVisible(showRevival && PokerCardHand::isPrizeReborn(hand));
}
