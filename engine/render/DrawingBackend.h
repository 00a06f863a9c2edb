#pragma once
// What every backend that rasterises the recorded frame shares: the order it draws the
// entries in, render-target spans, and the deferred drawing of headless screens that
// nobody reads. A subclass (SDL's renderer, OpenGL ES) supplies the drawing itself
// through the hooks below; pixels then depend only on the frame's entries.
//
// Points are pixels, y up. Render targets are stored bottom-up (row 0 is y = 0): a
// sprite over a render texture needs flipping to show upright.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/RenderBackend.h"

namespace engine {

struct DrawEntry;
struct RecordedFrame;
class Texture;
class ShaderProgram;

class DrawingBackend : public RenderBackend {
public:
    ~DrawingBackend() override;
    DrawingBackend(const DrawingBackend&) = delete;
    DrawingBackend& operator=(const DrawingBackend&) = delete;

    virtual bool isReady() const = 0;
    virtual bool isOffscreen() const = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;

    // Off-screen only: a frame leaves the screen undrawn until its pixels are read
    // (savePng, readPixels, a capture), which then draws the last frame's screen from
    // its record. Render targets a frame draws are drawn with it (later frames may show
    // them: a backdrop rendered once), except a target cleared and redrawn every frame,
    // which is drawn only with the screen that shows it; its entries are kept (their
    // textures and programs retained) until a later frame clears it again, and drawn then
    // if anything shows it before (a pause's blur of the last frame). The pixels read are
    // those of drawing every frame. A frame whose order of drawing matters (a target
    // shown before the frame draws it again, a target drawn from another) is drawn whole.
    void setDrawScreenOnlyWhenRead(bool on);
    bool getDrawScreenOnlyWhenRead() const { return _drawScreenWhenRead; }
    // Frames whose screen was drawn, and those left undrawn (tests, statistics).
    uint64_t getScreensDrawn() const { return _screensDrawn; }
    uint64_t getScreensSkipped() const { return _screensSkipped; }

    void renderFrame(const RecordedFrame& frame) override;
    void renderOutsideFrame(const RecordedFrame& frame, size_t first) override;
    // Clears the screen and draws the entries from `first` on (0: also the render
    // targets drawn before the frame, for a one-off capture of a recorded frame).
    void renderFrom(const RecordedFrame& frame, size_t first);
    bool hasPixels() const override { return isReady(); }
    void flushDeferred() override { drawKeptSpans(); }

    // The whole last frame, RGBA rows top-down; empty when not ready.
    virtual std::vector<uint8_t> readPixels() = 0;
    // The last frame's pixel at (x, y) in points (y up); black outside.
    virtual Color4B readPixel(int x, int y) = 0;
    bool savePng(const std::string& path) override; // the last rendered frame
    bool readFramePixels(FramePixels& pixels) override;

protected:
    DrawingBackend();

    // Hooks, called only while isReady().
    virtual void prepareFrame() {}                       // before a frame's entries are looked at
    virtual void beginScreen() = 0;                      // the screen bound: clear it to black
    virtual void presentScreen() {}                      // a window shows the screen just drawn
    virtual bool openTarget(const DrawEntry& begin) = 0; // made at its size; false: not drawn
    virtual void bindTarget(uint32_t id) = 0;            // 0 is the screen
    virtual void clearTarget(const Color4F& color) = 0;  // the whole bound target
    virtual void drawItem(const DrawEntry& entry) = 0;   // quad, placeholder or geometry
    virtual void finishEntries() {}                      // a run of entries ends
    virtual void frameFinished() {}                      // once per frame, drawn or not
    // A frame whose screen is left undrawn: what its screen entries (from `first` on) show is
    // held as a drawn frame would hold it (a backend's copies of textures made, a part a frame).
    virtual void screenLeftUndrawn(const RecordedFrame& frame, size_t first) {
        (void)frame;
        (void)first;
    }
    virtual bool readsTexture(const DrawEntry& entry) const; // entry samples its texture key
    void selectTarget(uint32_t id);
    uint32_t getCurrentTarget() const { return _currentTarget; }
    uint64_t getFrameCount() const { return _frames; }
    void drawUndrawnScreen(); // before the screen's pixels are read

private:
    enum class Pass { Everything, TargetsOnly, ScreenOnly };
    void drawEntries(const RecordedFrame& frame, size_t first, Pass pass);
    void drawScreen(const RecordedFrame& frame, size_t first, Pass pass);
    bool screenNeedsTargetsInOrder(const RecordedFrame& frame) const;
    struct TargetUse;
    TargetUse& useOf(uint32_t id, std::string_view key);
    void keepSkippedSpans(const RecordedFrame& frame);
    bool frameNeedsKeptSpans(const RecordedFrame& frame) const;
    void drawKeptSpans();
    void dropKeptSpans();

    uint32_t _currentTarget = 0;
    std::vector<uint32_t> _targetStack; // scratch, reused
    uint64_t _frames = 0;
    bool _drawScreenWhenRead = false;
    // The frame whose screen is not drawn yet: its record, checked to be unchanged.
    const RecordedFrame* _undrawn = nullptr;
    size_t _undrawnStart = 0, _undrawnSize = 0;
    uint64_t _undrawnNumber = 0;
    bool _warnedLostScreen = false;
    uint64_t _screensDrawn = 0, _screensSkipped = 0;
    struct TargetUse {
        uint32_t id = 0;
        std::string key;
        uint64_t lastCleared = 0; // the frame of its last cleared draw in a frame
    };
    std::vector<TargetUse> _targetUses;
    struct SkippedSpan {
        size_t begin; // its TargetBegin entry
        uint32_t id;
    };
    std::vector<SkippedSpan> _skippedSpans; // the spans the undrawn frame left undrawn
    bool _deferSpans = false;               // inside renderFrame's targets pass
    // Copies of the spans the last undrawn frame skipped, and the textures they show.
    std::unique_ptr<RecordedFrame> _kept;
    std::vector<uint32_t> _keptIds;
    std::vector<std::string> _keptKeys; // their textures' keys
    std::vector<Texture*> _keptTextures;
    std::vector<ShaderProgram*> _keptPrograms;
    struct TargetSeen {
        std::string_view key;
        size_t index; // last TargetBegin
    };
    mutable std::vector<TargetSeen> _targetsSeen; // scratch, reused
};

} // namespace engine
