// The two score rows with photos downloaded from the loopback peer, captured headless: a
// friends' ranking (the own line marked) and the notification row of a beaten score.
#include <gmock/gmock.h>

#include "bridge/online/OnlineTestSupport.h"
#include "engine/platform/TextureCache.h"
#include "online/GCManagerAndroid.h"
#include "online/RankingRow.h"
#include "online/ScoreBeatenRow.h"
#include "online/UserPhotoNode.h"

namespace {

// Builds score rows from the manager's data, waits for their photos to load from the loopback peer
// and reads pixels from a headless capture. The friends setting links the parts: it gives the Java
// side the scores and, for each player id, the photo address that the row's photo node asks for.
// The capture must come after the wait, or it would show a photo still loading.
class ScoreRowsCaptureTest : public OnlineBridgeTest {
protected:
    // A failed download also ends the wait with true, since it only means that nothing is loading
    // any more. Whether a picture came is decided by the pixel checks. False means that the time
    // ran out.
    bool photosArrived(engine::Node* root) {
        return stepUntil([root] { return !anyDownloading(root); }, kDownloadWait);
    }
    // Checks the node itself and then its whole subtree, so it can be given a single row or the
    // entire scene.
    static bool anyDownloading(engine::Node* node) {
        if (auto* photo = dynamic_cast<UserPhotoNode*>(node); photo && photo->isDownloading()) return true;
        for (engine::Node* child : node->getChildren())
            if (anyDownloading(child)) return true;
        return false;
    }
    // Searches the direct children only and returns null if none is a photo node.
    static UserPhotoNode* photoOf(engine::Node* row) {
        for (engine::Node* child : row->getChildren())
            if (auto* photo = dynamic_cast<UserPhotoNode*>(child)) return photo;
        return nullptr;
    }
    static constexpr unsigned kPeerRed = 0xd03030; // the colour of the peer's pictures
};

TEST_F(ScoreRowsCaptureTest, AFriendsRankingWithPhotos) {
    setJavaSetting("skerrin.gameServices.signedIn", "true");
    // The photo address is the fourth and last field of a friend and contains colons itself. Cy's
    // is empty, so that row downloads nothing.
    setJavaSetting("skerrin.gameServices.friends", "ana:Ana Lucia:5230:" + peer().url("/png/96x96") +
                                                       ",bo:Bo:18250:" + peer().url("/png/128x96") +
                                                       ",cy:Cyrano Wolfgang de la Vega Montenegro:800:");
    // Puts the own line among the friends: the order becomes 18250, 5230, 2400, 800.
    GCManagerAndroid::getInstance()->reportDistance(2400, false);
    std::vector<UserScore> scores = GCManagerAndroid::getInstance()->getAllScores();
    ASSERT_EQ(scores.size(), 4u);
    std::vector<RankingRow*> rows;
    for (size_t i = 0; i < scores.size(); ++i) {
        RankingRow* row = RankingRow::create(static_cast<int>(i + 1), scores[i]);
        ASSERT_NE(row, nullptr);
        // Rows are 110 apart, at y = 600, 490, 380 and 270, so they do not hide each other's
        // photos.
        row->setPosition(engine::Vec2(512, 600 - 110.0f * static_cast<float>(i)));
        scene()->addChild(row);
        rows.push_back(row);
    }
    ASSERT_TRUE(photosArrived(scene()));
    deliverJavaCallbacks();

    const engine::RefPtr<engine::Image> shot = capture("ranking-rows");
    ASSERT_TRUE(shot);
    // Bo (18,250) first with the peer's photo; the own line (2,400) third, marked.
    EXPECT_EQ(scores[0].playerId, "bo");
    EXPECT_TRUE(scores[2].isLocalPlayer);
    // Only Bo and Ana, the first two rows, have a photo address.
    for (size_t i : {size_t{0}, size_t{1}}) {
        // The photo's position is relative to its row, while pixelAt expects a window point.
        const engine::Vec2 at = rows[i]->convertToWorldSpace(photoOf(rows[i])->getPosition());
        EXPECT_EQ(pixelAt(*shot, at.x, at.y), kPeerRed) << "row " << i << " shows its downloaded photo";
    }
}

TEST_F(ScoreRowsCaptureTest, AScoreBeatenRowWithItsPhoto) {
    setJavaSetting("skerrin.gameServices.friends", "ana:Ana:5230:" + peer().url("/png/64x64"));
    // The record carries no photo address. The id "ana" is what leads the photo node to the
    // address in the setting above.
    ScoreBeatenRow* row = ScoreBeatenRow::create(
        UserScore(UserScoreType::GameServices, "ana", "Ana", false, 5230), engine::Size());
    row->setPosition(engine::Vec2(512, 384));
    row->setScale(2.0f);
    scene()->addChild(row);
    ASSERT_TRUE(photosArrived(scene()));
    const engine::RefPtr<engine::Image> shot = capture("score-beaten-row");
    ASSERT_TRUE(shot);
    auto* photo = dynamic_cast<UserPhotoNode*>(row->getChildByTag(ScoreBeatenRow::kPhotoTag));
    // The conversion includes the row's scale of 2, so the point is still the photo's position on
    // the screen.
    const engine::Vec2 at = row->convertToWorldSpace(photo->getPosition());
    EXPECT_EQ(pixelAt(*shot, at.x, at.y), kPeerRed);
}

} // namespace
