// The player photo of a score entry: what it shows on entering the scene, the download through
// the game-services manager from a loopback peer, the photo cache, the node's lifetime during a
// download and the address rule.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "bridge/online/OnlineTestSupport.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "online/UserPhotoNode.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Checks what a player's photo node shows and how long it lives while its picture is fetched. On
// entering the scene the node uses a cached texture stored under the player id if there is one.
// Otherwise it asks the Java side for an address and starts an HTTP request, with a spinner until
// the answer comes. Success stores the texture and shows it; a failure shows the default picture
// and stores nothing. The texture cache and the HTTP client are shared between nodes, so tests
// clear or count them around each step.
class UserPhotoNodeTest : public OnlineBridgeTest {
protected:
    static engine::TextureCache* textures() { return engine::Director::getInstance()->getTextureCache(); }

    // A friend "p1" of the desktop game services with that photo address.
    void friendWithPhoto(const std::string& url) {
        setJavaSetting("skerrin.gameServices.friends", "p1:Pia:300:" + url);
    }

    // Null before the node enters the scene and while the spinner is its only child, so callers
    // must check the result unless the download has ended.
    static engine::Sprite* picture(UserPhotoNode* node) {
        return dynamic_cast<engine::Sprite*>(node->getChildByTag(UserPhotoNode::kPictureTag));
    }
    static bool showsDefault(UserPhotoNode* node) {
        engine::Sprite* shown = picture(node);
        return shown &&
               shown->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                              UserPhotoNode::kDefaultPhoto);
    }
    // Requires a cached texture first; otherwise a sprite without a texture would equal a missing
    // cache entry, null with null.
    static bool showsCachedPhoto(UserPhotoNode* node, const std::string& id) {
        engine::Sprite* shown = picture(node);
        return shown && textures()->getTextureForKey(id) &&
               shown->getTexture() == textures()->getTextureForKey(id);
    }
    // Takes the log and so empties it: a second question about the same call would get false.
    bool askedJavaForPhoto(const std::string& id) {
        const std::vector<std::string> calls = takeJavaCalls();
        return std::find(calls.begin(), calls.end(), "getPlayerPhoto(" + id + ")") != calls.end();
    }
};

TEST_F(UserPhotoNodeTest, WhatANodeShows) {
    enum class Shows { Default, Photo };
    struct Case {
        const char* what;
        UserScoreType type;
        const char* id;
        std::string url; // the friend's photo address
        Shows shows;
        bool asksJava;
        bool requests; // an HTTP request is sent
        int logLines;
    };
    const std::string png = peer().url("/png/128x96");
    // The cases differ in how far the node gets: no question to Java, a question but no request,
    // or a request that succeeds or fails. A missing address is normal and logs nothing, while a
    // failed download or a refused address logs exactly one line.
    const Case cases[] = {
        {"the own best never asks", UserScoreType::Local, "p1", png, Shows::Default, false, false, 0},
        {"an entry without a player id", UserScoreType::GameServices, "", png, Shows::Default, false, false,
         0},
        {"a player without a photo address", UserScoreType::GameServices, "p1", "", Shows::Default, true,
         false, 0},
        {"a PNG", UserScoreType::GameServices, "p1", png, Shows::Photo, true, true, 0},
        {"a body that is no picture", UserScoreType::GameServices, "p1", peer().url("/ok"), Shows::Default,
         true, true, 1},
        {"an empty body", UserScoreType::GameServices, "p1", peer().url("/body/0"), Shows::Default, true,
         true, 1},
        {"a 404", UserScoreType::GameServices, "p1", peer().url("/status/404"), Shows::Default, true, true,
         1},
        {"a peer that never answers", UserScoreType::GameServices, "p1", peer().url("/hang"), Shows::Default,
         true, true, 1},
        {"a refused port", UserScoreType::GameServices, "p1",
         "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/png/8x8", Shows::Default, true, true,
         1},
        {"plain http to another host is never asked", UserScoreType::GameServices, "p1",
         "http://192.0.2.7/photo.png?token=s3cret", Shows::Default, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the id "p1". With the PNG case's texture still cached, the next case
        // would show that photo at once and send no request.
        textures()->removeTextureForKey("p1");
        friendWithPhoto(c.url);
        takeJavaCalls();
        clearLog();
        UserPhotoNode* node = UserPhotoNode::create(UserScore(c.type, c.id, "Pia", false, 300), 64.0f);
        EXPECT_EQ(node->getChildrenCount(), 0u) << "nothing before it enters";
        scene()->addChild(node);
        // Counted before any frame runs, which shows that the request starts while the node is
        // being added.
        EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), c.requests ? 1u : 0u);
        EXPECT_EQ(node->isDownloading(), c.requests);
        EXPECT_EQ(askedJavaForPhoto(c.id), c.asksJava);
        // The wait of 10 seconds outlasts the client's total time-out of 1.5 seconds set in SetUp,
        // so the peer that never answers ends as a failed download. Cases without a request pass
        // at once.
        ASSERT_TRUE(stepUntil([&] { return !node->isDownloading(); }, kDownloadWait));
        EXPECT_EQ(node->getChildrenCount(), 1u) << "the picture alone, the spinner gone";
        if (c.shows == Shows::Photo) {
            EXPECT_TRUE(showsCachedPhoto(node, "p1"));
            // The picture is stretched to a square, each axis by itself: 64 / 128 = 0.5 across and
            // 64 / 96, about 0.67, up.
            EXPECT_FLOAT_EQ(picture(node)->getScaleX(), 0.5f);
            EXPECT_FLOAT_EQ(picture(node)->getScaleY(), 64.0f / 96.0f);
        } else {
            EXPECT_TRUE(showsDefault(node));
            EXPECT_EQ(textures()->getTextureForKey("p1"), nullptr) << "a failure stores nothing";
            EXPECT_FLOAT_EQ(picture(node)->getScaleX(), 1.0f); // the 64-point default picture
        }
        EXPECT_EQ(logLines().size(), static_cast<size_t>(c.logLines));
        // The last case's address carries a token in its query, which the line about the refusal
        // must not repeat.
        for (const std::string& line : logLines())
            EXPECT_THAT(line, Not(HasSubstr("s3cret")));
        node->removeFromParent();
    }
}

TEST_F(UserPhotoNodeTest, ACachedPhotoShowsAtOnceAndADownloadedOneServesEveryLaterNode) {
    friendWithPhoto(peer().url("/png/40x40"));
    UserPhotoNode* first =
        UserPhotoNode::create(UserScore(UserScoreType::GameServices, "p1", "Pia", false, 1), 0.0f);
    scene()->addChild(first);
    ASSERT_TRUE(stepUntil([&] { return !first->isDownloading(); }, kDownloadWait));
    ASSERT_TRUE(showsCachedPhoto(first, "p1"));
    EXPECT_FLOAT_EQ(picture(first)->getScaleX(), 1.0f) << "a size of 0 keeps the picture's own size";

    // Drops the first node's question to Java, so that the check after the loop speaks for the
    // later nodes alone.
    takeJavaCalls();
    for (int i = 0; i < 2; ++i) {
        UserPhotoNode* later =
            UserPhotoNode::create(UserScore(UserScoreType::GameServices, "p1", "Pia", false, 1), 32);
        scene()->addChild(later);
        EXPECT_FALSE(later->isDownloading());
        EXPECT_TRUE(showsCachedPhoto(later, "p1"));
        // The cache keeps the picture at its own size and each node scales it for itself: 32 / 40
        // = 0.8 here, while the first node shows the same texture at 1.
        EXPECT_FLOAT_EQ(picture(later)->getScaleX(), 32.0f / 40.0f);
    }
    EXPECT_FALSE(askedJavaForPhoto("p1"));
    EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(UserPhotoNodeTest, ANodeRemovedDuringTheDownloadLivesUntilItsAnswer) {
    friendWithPhoto(peer().url("/delay/200"));
    engine::RefPtr<UserPhotoNode> node(
        UserPhotoNode::create(UserScore(UserScoreType::GameServices, "p1", "Pia", false, 1), 64.0f));
    scene()->addChild(node.get());
    EXPECT_EQ(node->getChildrenCount(), 1u) << "the spinner";
    EXPECT_EQ(picture(node.get()), nullptr);
    node->removeFromParent();
    // Releases the reference that create() left in the autorelease pool. Without this the count
    // below would be one too high.
    engine::Director::getInstance()->drainAutoreleasePool();
    EXPECT_EQ(node->getReferenceCount(), 2u) << "this test's and the download's";
    // The node is outside the scene now, yet it still handles the answer, because the pending
    // download holds a reference to it.
    ASSERT_TRUE(stepUntil([&] { return !node->isDownloading(); }, kDownloadWait));
    // One more frame lets the finished request release its reference before the count is read.
    step();
    EXPECT_EQ(node->getReferenceCount(), 1u) << "the download let it go after its answer";
    EXPECT_TRUE(showsDefault(node.get())); // the delayed body is text
}

TEST_F(UserPhotoNodeTest, EnteringAgainAddsNothing) {
    friendWithPhoto(peer().url("/delay/100"));
    UserPhotoNode* node =
        UserPhotoNode::create(UserScore(UserScoreType::GameServices, "p1", "Pia", false, 1), 64.0f);
    // Keeps the node alive while it is out of the scene, whatever else still refers to it.
    engine::RefPtr<UserPhotoNode> held(node);
    scene()->addChild(node);
    node->removeFromParent();
    // Entering a second time while loading must neither add a spinner nor send another request;
    // the first answer serves both entries.
    scene()->addChild(node); // a row added again during the download
    EXPECT_EQ(node->getChildrenCount(), 1u) << "one spinner";
    EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 1u) << "one request";
    ASSERT_TRUE(stepUntil([&] { return !node->isDownloading(); }, kDownloadWait));
    // The other half of the rule: with the picture already showing, entering again keeps that one
    // child. This holds after a failure too, so the default picture starts no new attempt.
    node->removeFromParent();
    scene()->addChild(node); // and again once the picture shows
    EXPECT_EQ(node->getChildrenCount(), 1u);
    EXPECT_FALSE(node->isDownloading());
    EXPECT_TRUE(showsDefault(node));
}

TEST_F(UserPhotoNodeTest, AResetDuringADownloadLetsTheNodeGo) {
    friendWithPhoto(peer().url("/delay/500"));
    engine::RefPtr<UserPhotoNode> node(
        UserPhotoNode::create(UserScore(UserScoreType::GameServices, "p1", "Pia", false, 1), 64.0f));
    scene()->addChild(node.get());
    node->removeFromParent();
    engine::Director::getInstance()->drainAutoreleasePool();
    // The reset must release what the pending request holds, not just forget the request. The
    // count then falls from 2 to 1; otherwise the node would never be freed.
    engine::HttpClient::getInstance()->reset(); // no answer will come
    EXPECT_EQ(node->getReferenceCount(), 1u) << "only this test holds it now";
}

} // namespace
