/*
 * Checks screen captures from request to callback: which frame's pixels are saved, where the file
 * goes, how failures are reported and what is left on disk. A test draws flat boxes in a small
 * scene, asks for a capture, steps a frame and reads the written PNG back to compare single
 * pixels. The request only queues work; the game thread reads the pixels during a step, a writer
 * encodes and stores them, and the callback comes back on the game thread. Further tests cover the
 * scene's lifetime, the texture cache, resets and reuse of the read storage.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "RenderTestSupport.h"
#include "common/ChildProcess.h"
#include "common/EngineFixture.h"
#include "common/FileContents.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SdlBackend.h"
#include "engine/scene/Scene.h"

using namespace engine;
using rendertest::FlatNode;

namespace {

constexpr Color4B kRed(255, 0, 0, 255);
constexpr Color4B kBlue(0, 0, 255, 255);

// What a capture's callback reported. The call count starts at zero, so a missing callback and a
// repeated one can both be told from the single call expected.
struct Report {
    int calls = 0;
    bool ok = false;
    std::string path;
};

class ScreenCaptureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::getInstance()->setWritablePath(tempDir());
        // Read back instead of reusing tempDir(), because the tests append file names straight to
        // it and compare the result with the path the callback gets.
        writable = FileUtils::getInstance()->getWritablePath();
        view()->setFrameSize(320, 240); // small pictures keep the PNG work quick
        scene = Scene::create();
        scene->addChild(FlatNode::create(Rect(20, 20, 100, 50), kRed, "red"));
        scene->addChild(FlatNode::create(Rect(200, 150, 50, 50), kBlue, "blue"));
        Director::getInstance()->runWithScene(scene);
    }

    // The returned callback refers to the report instead of copying it, so the report must outlive
    // the capture.
    CaptureCallback reportTo(Report& r) {
        return [&r](bool ok, const std::string& path) {
            ++r.calls;
            r.ok = ok;
            r.path = path;
        };
    }

    // Pixel of a written PNG at (x, y) in points, y up.
    static Color4B pixelOf(const Image& image, int x, int y) {
        // Rows are stored top first with four bytes per pixel, so y is turned over. In the 320 by
        // 240 picture the point (70, 45) lies in row 240 - 1 - 45 = 194, at byte (194 * 320 + 70)
        // * 4 = 248600. The point must lie inside the picture, as nothing here checks it.
        const uint8_t* p = image.getData() + ((image.getHeight() - 1 - y) * image.getWidth() + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }

    std::string writable;
    Scene* scene = nullptr;
};

// A scene that tells when it dies by setting a flag owned by the test, which makes it visible who
// still holds it.
class ProbeScene : public Scene {
public:
    static ProbeScene* create(bool* destroyed) {
        return createRef(new (std::nothrow) ProbeScene(), [&](ProbeScene* s) {
            // The pointer is set before init() because the destructor writes through it without a
            // null check, even if init() fails and the scene is thrown away. The flag has to
            // outlive the scene.
            s->_destroyed = destroyed;
            return s->init();
        });
    }
    ~ProbeScene() override { *_destroyed = true; }

private:
    bool* _destroyed = nullptr;
};

} // namespace

TEST_F(ScreenCaptureTest, WritesThatFramesPixelsWithoutAnSdlBackendAndCallsBackAfterRendering) {
    Report r;
    captureScreen(reportTo(r), "screenshot.png");
    EXPECT_EQ(r.calls, 0); // never inside the call
    step();
    ASSERT_EQ(r.calls, 1);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.path, writable + "screenshot.png");

    Image image;
    ASSERT_TRUE(image.initWithFile(r.path));
    EXPECT_EQ(image.getWidth(), 320);
    EXPECT_EQ(image.getHeight(), 240);
    struct Probe {
        int x, y;
        Color4B expected;
    };
    // Two of the black points guard against an upside-down picture. Turned over, y = 45 becomes
    // 194, so (225, 45) would show the blue box, which spans 150 to 200; likewise (70, 175)
    // becomes y = 64 and would show the red one.
    const Probe probes[] = {{70, 45, kRed},
                            {21, 21, kRed},
                            {225, 175, kBlue},
                            {10, 10, Color4B(0, 0, 0, 255)},
                            {225, 45, Color4B(0, 0, 0, 255)},
                            {70, 175, Color4B(0, 0, 0, 255)}};
    for (const Probe& p : probes)
        EXPECT_EQ(pixelOf(image, p.x, p.y), p.expected) << p.x << "," << p.y;

    step();
    EXPECT_EQ(r.calls, 1); // once only
    EXPECT_FALSE(std::filesystem::exists(r.path + ".part"));
}

TEST_F(ScreenCaptureTest, AnAttachedSdlBackendGivesThePicture) {
    SdlBackend backend;
    ASSERT_TRUE(backend.createOffscreen(320, 240));
    Director::getInstance()->getRenderer()->attachBackend(&backend);
    Report r;
    captureScreen(reportTo(r), "fromBackend.png");
    step();
    // Detached before the assertions that follow: a failed ASSERT returns from the test, and the
    // renderer would be left with a pointer to a destroyed local.
    Director::getInstance()->getRenderer()->detachBackend(&backend);
    ASSERT_TRUE(r.ok);
    Image image;
    ASSERT_TRUE(image.initWithFile(r.path));
    EXPECT_EQ(pixelOf(image, 70, 45), kRed);
    EXPECT_EQ(pixelOf(image, 225, 175), kBlue);
}

TEST_F(ScreenCaptureTest, PathsAndFailures) {
    std::string absolute = tempDir() + "/elsewhere.png";
    struct Case {
        std::string name;
        bool ok;
        std::string path;
    };
    // A bare name goes under the writable folder and an absolute one is used as it stands. Names
    // that climb out of the folder, name a missing folder or are empty fail, yet the callback
    // still gets the joined path, with its dots left in.
    const Case cases[] = {
        {"shot.png", true, writable + "shot.png"},
        {absolute, true, absolute},
        {"../escape.png", false, writable + "../escape.png"},
        {"a/../../escape.png", false, writable + "a/../../escape.png"},
        {"missingFolder/shot.png", false, writable + "missingFolder/shot.png"},
        {"", false, writable},
    };
    for (const Case& c : cases) {
        Report r;
        captureScreen(reportTo(r), c.name);
        step();
        ASSERT_EQ(r.calls, 1) << c.name;
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.path, c.path) << c.name;
        // Asks for a regular file and not mere existence, because the path for the empty name is
        // the writable folder itself, which does exist.
        EXPECT_EQ(std::filesystem::is_regular_file(c.path), c.ok) << c.name;
    }
    // Both climbing names would end up at this one place, beside the temporary folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(tempDir()).parent_path() / "escape.png"));
}

// The game's end-of-run capture cut short by a file-size limit (a full disk alike), in a child
// process with SIGXFSZ ignored as the host does: it calls back false with one log line, and the
// picture written before stays whole, with no temporary left beside it.
TEST_F(ScreenCaptureTest, CaptureCutShortFailsWithOneLineAndKeepsTheOldPicture) {
    const std::string path = writable + "screenshot.png";
    // The stream closes at the end of the statement, so the old content is on disk before the
    // child starts.
    std::ofstream(path) << "old";
    const std::optional<int> status = testsupport::runInChild(
        [&] {
            int lines = 0;
            engine::setLogSink([&lines](const std::string&) { ++lines; });
            Report r;
            captureScreen(reportTo(r), "screenshot.png");
            step();
            // Test results recorded in the child would not reach the parent, so the outcome
            // travels as exit bits: 0 when both conditions hold, 3 when neither does.
            return (r.calls == 1 && !r.ok ? 0 : 1) | (lines == 1 ? 0 : 2);
        },
        64); // the PNG's first chunks are more
    ASSERT_TRUE(status);
    // The exit code is meaningful only if the child ended normally, so this is asserted before it
    // is read.
    ASSERT_TRUE(WIFEXITED(*status)) << "killed by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0) << "bits: 1 not called back false, 2 not one log line";
    EXPECT_EQ(testsupport::readFile(path), "old");
    // The prefix ends in a dot, so it matches a temporary named after the picture but not
    // screenshot.png itself.
    for (const auto& e : std::filesystem::directory_iterator(writable))
        EXPECT_EQ(e.path().filename().string().rfind("screenshot.png.", 0), std::string::npos) << e.path();
}

TEST_F(ScreenCaptureTest, TheTestSwitchMakesCapturesFailAndResetClearsIt) {
    // The switch stays on across captures until something clears it, and reset() must do so or
    // later tests would inherit failing captures.
    ScreenCapture::getInstance()->setFailCaptures(true);
    Report r;
    captureScreen(reportTo(r), "shot.png");
    step();
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.path, writable + "shot.png");
    EXPECT_FALSE(std::filesystem::exists(r.path));
    Director::getInstance()->reset();
    EXPECT_FALSE(ScreenCapture::getInstance()->getFailCaptures());
}

TEST_F(ScreenCaptureTest, SeveralCapturesOfOneFrameAndOneAskedFromACallbackWaitsAFrame) {
    Report a, b, later;
    captureScreen(reportTo(a), "a.png");
    // This callback asks for another capture while the frame's captures are being answered. The
    // new one must wait for the next step, since serving it at once could go on without end if
    // each callback asked again.
    captureScreen(
        [&](bool ok, const std::string& path) {
            reportTo(b)(ok, path);
            captureScreen(reportTo(later), "later.png");
        },
        "b.png");
    step();
    EXPECT_TRUE(a.ok);
    EXPECT_TRUE(b.ok);
    EXPECT_EQ(later.calls, 0);
    step();
    EXPECT_EQ(later.calls, 1);
    EXPECT_TRUE(later.ok);
}

TEST_F(ScreenCaptureTest, HoldsTheSceneItWasAskedInUntilItCallsBack) {
    bool destroyed = false;
    Director::getInstance()->runWithScene(ProbeScene::create(&destroyed));
    // Makes the probe scene the running one before the capture is asked for, so that it is the
    // scene being held.
    step();
    Report r;
    bool aliveInCallback = false;
    captureScreen(
        [&](bool ok, const std::string& path) {
            // The flag is sampled inside the callback because the scene may die straight
            // afterwards: by the end of the same step it has to be gone, which shows that the
            // capture's hold was the last one.
            aliveInCallback = !destroyed;
            reportTo(r)(ok, path);
        },
        "held.png");
    Director::getInstance()->replaceScene(Scene::create());
    step(); // the swap lets go of the old scene before the frame; the capture still holds it
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(aliveInCallback);
    EXPECT_TRUE(destroyed);
}

TEST_F(ScreenCaptureTest, DropsTheTextureCachedUnderTheWrittenPath) {
    Report first;
    captureScreen(reportTo(first), "share.png");
    step();
    ASSERT_TRUE(first.ok);
    TextureCache* cache = Director::getInstance()->getTextureCache();
    // Loads the written picture so that a texture is cached under its path. If the second capture
    // left that entry in place, a later load by the same path would get the old picture.
    ASSERT_NE(cache->addImage(first.path), nullptr);
    ASSERT_NE(cache->getTextureForKey(first.path), nullptr);

    Report second;
    captureScreen(reportTo(second), "share.png");
    step();
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(cache->getTextureForKey(first.path), nullptr);
}

// The report is still in scope after the reset, so a capture that survived would be counted in the
// following step.
TEST_F(ScreenCaptureTest, ResetDropsPendingCapturesWithoutCallingThem) {
    Report r;
    captureScreen(reportTo(r), "never.png");
    EXPECT_EQ(ScreenCapture::getInstance()->getPendingCount(), 1u);
    Director::getInstance()->reset();
    EXPECT_EQ(ScreenCapture::getInstance()->getPendingCount(), 0u);
    step();
    EXPECT_EQ(r.calls, 0);
}

// With the GL backend (whose driver's threads are not for the thread sanitizer's runs).
class ScreenCaptureGlTest : public ScreenCaptureTest {};

// With a GL backend attached the writer makes the storage of the read ahead and each capture
// hands it on to the next: every picture is its own frame's, top row first and opaque, however
// the storage was last used.
TEST_F(ScreenCaptureGlTest, TheReadGoesIntoStorageMadeAheadAndEachPictureIsItsOwnFrames) {
    GlBackend gl;
    // Not every machine can give an OpenGL ES context, so the test is skipped there instead of
    // failing.
    if (!gl.createOffscreen(320, 240)) GTEST_SKIP() << "no OpenGL ES context; the log says why";
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->attachBackend(&gl);
    ScreenCapture* capture = ScreenCapture::getInstance();
    const size_t bytes = 320u * 240u * 4u;
    // The storage is made by the writer and not within the attach call, so frames are stepped
    // until it is ready. Its size is 320 * 240 * 4 = 307200 bytes, one full frame.
    EXPECT_TRUE(stepUntil([&] { return capture->getStorageReadyBytes() == bytes; }));

    struct Shot {
        const char* file;
        Rect red;
        uint8_t alpha; // of the red box: what blending leaves in the screen's alpha
    };
    // The second box has another place and alpha from the first, so the two pictures differ
    // although they share the same storage.
    const Shot shots[] = {{"first.png", Rect(20, 20, 100, 50), 255},
                          {"second.png", Rect(150, 100, 60, 30), 128}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        scene->removeAllChildren();
        scene->addChild(FlatNode::create(shot.red, Color4B(255, 0, 0, shot.alpha), "red"));
        Report r;
        captureScreen(reportTo(r), shot.file);
        step();
        ASSERT_TRUE(r.ok);
        Image image;
        ASSERT_TRUE(image.initWithFile(r.path));
        // The middle of the box, away from its edges: (70, 45) for the first shot and (180, 115)
        // for the second.
        const Vec2 inside = shot.red.origin + Vec2(shot.red.size.width / 2, shot.red.size.height / 2);
        const Color4B red = pixelOf(image, static_cast<int>(inside.x), static_cast<int>(inside.y));
        // Red blended over black leaves 255 * alpha / 255, so about 128 for the half-clear box;
        // the tolerance of 1 allows for rounding. The saved alpha must be 255 all the same,
        // whatever blending left on the screen.
        EXPECT_NEAR(red.r, shot.alpha, 1);
        EXPECT_EQ(red.a, 255);
        // Five points past the right edge, and below past the top edge, the picture must be opaque
        // black, so a box drawn too large or out of place is noticed.
        EXPECT_EQ(pixelOf(image, static_cast<int>(shot.red.getMaxX()) + 5, static_cast<int>(inside.y)),
                  Color4B(0, 0, 0, 255));
        EXPECT_EQ(pixelOf(image, static_cast<int>(inside.x), static_cast<int>(shot.red.getMaxY()) + 5),
                  Color4B(0, 0, 0, 255));
        EXPECT_EQ(capture->getStorageReadyBytes(), bytes) << "given back for the next capture";
    }
    renderer->detachBackend(&gl);
}

// The game thread reads the frame's pixels; the writer encodes and writes them. Held, the writer
// leaves the capture in progress: the steps go on, the file is not there yet, and what it finally
// shows is the frame that was read, not a later one. The callback comes on the game thread.
TEST_F(ScreenCaptureTest, TheGameThreadReadsThePixelsAndTheWriterWritesTheFileWhole) {
    ScreenCapture* capture = ScreenCapture::getInstance();
    // Holding the writer makes the half-done state certain; otherwise the file might be finished
    // before the checks below could see it in progress.
    capture->setWritesHeld(true);
    Report r;
    std::thread::id calledOn;
    captureScreen(
        [&](bool ok, const std::string& path) {
            // The thread is noted here and compared with the test's own later, since a callback
            // made directly by the writer would otherwise pass unnoticed.
            calledOn = std::this_thread::get_id();
            reportTo(r)(ok, path);
        },
        "read.png");
    step();
    EXPECT_EQ(capture->getWritesInProgress(), 1u);
    EXPECT_EQ(r.calls, 0);
    EXPECT_FALSE(std::filesystem::exists(writable + "read.png"));
    scene->removeAllChildren(); // the next frames are black
    step();
    EXPECT_EQ(r.calls, 0);

    capture->setWritesHeld(false);
    // When this returns the released write has finished and its callback has run, without another
    // frame being stepped.
    capture->deliverWrites();
    ASSERT_EQ(r.calls, 1);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(capture->getWritesInProgress(), 0u);
    Image image;
    ASSERT_TRUE(image.initWithFile(r.path));
    // The colours are those of the frame that was read, although the boxes were removed and a
    // black frame was stepped before the file was written.
    EXPECT_EQ(pixelOf(image, 70, 45), kRed);
    EXPECT_EQ(pixelOf(image, 225, 175), kBlue);
    for (const auto& e : std::filesystem::directory_iterator(writable))
        EXPECT_EQ(e.path().filename().string().rfind("read.png.", 0), std::string::npos) << e.path();
}
