/*
 * Fills the period result pop-up from the manager's player, last result and trophy ranks. create
 * loads the layout first, because configure finds its nodes by tag, and configure reports the
 * result as used once the nodes are filled. Nodes that configure looks up itself may be absent
 * from the layout and are then skipped.
 */
#include "online/LeaderboardResetForm.h"

#include <new>

#include "core/text/LocalizedString.h"
#include "core/text/NumberFormat.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "online/LeaderboardManager.h"
#include "online/LeaderboardNodes.h"

using LeaderboardNodes::setText;

namespace {
// What each trophy shows: its caption and the tint of the rays behind it.
struct TrophyLook {
    TrophyRanks::Trophy trophy;
    const char* captionKey;
    engine::Color3B rays;
};
// Trophy::None has no row, so a search for it finds nothing and the trophy nodes are hidden.
const TrophyLook kTrophyLooks[] = {
    {TrophyRanks::Trophy::Gold, "LEADERBOARD_EARNED_GOLD_TROPHY", engine::Color3B(255, 200, 40)},
    {TrophyRanks::Trophy::Silver, "LEADERBOARD_EARNED_SILVER_TROPHY", engine::Color3B(255, 255, 255)},
    {TrophyRanks::Trophy::Bronze, "LEADERBOARD_EARNED_BRONZE_TROPHY", engine::Color3B(255, 136, 85)},
};
} // namespace

LeaderboardResetForm* LeaderboardResetForm::create() {
    return engine::createRef(new (std::nothrow) LeaderboardResetForm(), [](LeaderboardResetForm* form) {
        if (!form->engine::Node::init() || !LayoutReaderHelper::readNodeFromFile(kLayoutFile, form))
            return false;
        form->configure();
        return true;
    });
}

void LeaderboardResetForm::configure() {
    LeaderboardManager* manager = LeaderboardManager::getInstance();
    const LeaderboardPlayer me = manager->myPlayer();
    // A copy of the result, taken before useLastResult is called at the end.
    const LeaderboardLastResult result = manager->getLastResult();

    setText(this, kHeaderTag, LocalizedString("LEADERBOARD_RESET_HEADER"));
    setText(this, kNameTag, me.name);
    setText(this, kScoreCaptionTag, LocalizedString("LEADERBOARD_SCORE"));
    setText(this, kScoreTag, NumberFormat::formatInteger(result.score));
    setText(this, kRankCaptionTag, LocalizedString("LEADERBOARD_RANK"));
    setText(this, kRankTag, NumberFormat::formatInteger(result.rank));
    // The scale is read from the placeholder before the flag takes its place, so the flag keeps
    // the size set in the layout.
    if (engine::Node* placeholder = getChildByTag(kFlagTag))
        LeaderboardNodes::replaceWithFlag(this, kFlagTag, me.countryCode, placeholder->getScale());

    engine::Node* rays = getChildByTag(kRaysTag);
    if (rays)
        rays->runAction(engine::RepeatForever::create(engine::RotateBy::create(kRaysTurnDuration, 360.0f)));

    // A rank below 1 (no result) earns nothing, like a rank past the bronze one.
    const TrophyRanks::Trophy trophy = manager->getTrophyRanks().trophyFor(result.rank);
    const TrophyLook* look = nullptr;
    for (const TrophyLook& row : kTrophyLooks)
        if (row.trophy == trophy) look = &row;
    // A node of another type under this tag gives null and is treated as absent.
    auto* trophySprite = dynamic_cast<engine::Sprite*>(getChildByTag(kTrophyTag));
    engine::Node* caption = getChildByTag(kTrophyCaptionTag);
    // Trophy, caption and rays are shown or hidden together, so no caption stands without a trophy
    // earned.
    for (engine::Node* node : {static_cast<engine::Node*>(trophySprite), caption, rays})
        if (node) node->setVisible(look != nullptr);
    if (look) {
        if (trophySprite) trophySprite->setSpriteFrame(LeaderboardNodes::trophyFrame(trophy));
        setText(this, kTrophyCaptionTag, LocalizedString(look->captionKey));
        if (rays) rays->setColor(look->rays);
    }
    // Last, after the score, rank and trophy have been read from the result.
    manager->useLastResult();
}
