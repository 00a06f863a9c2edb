// The shop scene's own notification layer shows what is accomplished while the shop is open.
#include "ShopFixture.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "hud/NotificationLayer.h"
#include "rewards/Achievement.h"
#include "rewards/AchievementRow.h"
#include "shop/ShopScene.h"

namespace {

using ShopNotificationsTest = ShopTest;

// The event's payload is the achievement pointer itself, and the row must hand back that same
// pointer. No frame is stepped between the dispatch and the first check, so the layer has to put
// the row up while the event is being dispatched.
TEST_F(ShopNotificationsTest, AnAchievementWonInTheShopShowsOnTheShopsLayer) {
    ShopScene* shop = openShop();
    auto* notices = dynamic_cast<NotificationLayer*>(shop->getChildByTag(ShopScene::kNotificationTag));
    ASSERT_NE(notices, nullptr);
    Achievement* achievement = Achievement::getAchievements().front();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        Achievement::AchievementAccomplishedNotification, achievement);
    auto* row = dynamic_cast<AchievementRow*>(notices->getShownRow());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getAchievement(), achievement);
    // Time moves only through this call, so the row must have gone by 3.1 seconds after the event.
    advance(3.1);
    EXPECT_EQ(notices->getShownRow(), nullptr);
}

} // namespace
