/*
 * Drives a renderer without a director or a scene and checks what it records. Commands are queued
 * between beginFrame() and endFrame(); the latter sorts them by global z, executes them and leaves
 * a record of entries, immediate calls and totals, which attached backends receive. The tests
 * cover sorting, batches, render targets, scissors, custom commands, refused input and the life of
 * the recorded text and storage. Most queue commands by hand and compare the record entry by
 * entry; getLastFrame() refers to the renderer's own record, which the next frame rewrites.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"

using namespace engine;

namespace {

// Collects log lines for the test's lifetime and keeps stderr quiet.
struct LogCapture {
    std::vector<std::string> lines;
    // The sink holds a pointer to this object, so a capture must stay where it was built for as
    // long as it is installed.
    LogCapture() {
        setLogToStderr(false);
        setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    // Takes the sink away before `lines` is destroyed; a line logged later would otherwise be
    // written into a dead vector.
    ~LogCapture() {
        setLogSink(nullptr);
        setLogToStderr(true);
    }
};

// Builds a quad in window points, with no transform. The command holds a view of `name` and not a
// copy, so the caller's text must live until the frame has been executed.
QuadCommand quadAt(const Rect& r, float z, std::string_view name, Color4B color = Color4B::WHITE) {
    QuadCommand q;
    q.quad = Quad::fromRect(Mat4::IDENTITY, r, color);
    q.globalZ = z;
    q.source.type = "Test";
    q.source.name = name;
    return q;
}

// Lists names in drawing order, leaving out target begins and ends and the geometry of custom
// commands, which would otherwise add entries to the expected lists.
std::vector<std::string> drawnNames(const RecordedFrame& frame) {
    std::vector<std::string> names;
    for (const DrawEntry& e : frame.entries) {
        if (e.kind == DrawKind::Quad || e.kind == DrawKind::Placeholder) names.emplace_back(e.sourceName);
    }
    return names;
}

// Notes how often the renderer hands over a frame and how many entries the latest one had.
struct CountingBackend : RenderBackend {
    int frames = 0;
    size_t lastEntries = 0;
    void renderFrame(const RecordedFrame& frame) override {
        ++frames;
        lastEntries = frame.entries.size();
    }
};

} // namespace

TEST(Renderer, GlobalZSortIsStableAndKeepsArrivalForEqualZ) {
    struct Case {
        std::vector<std::pair<float, const char*>> queued;
        std::vector<std::string> expected;
    };
    // In the third case e at z 0 comes first, then b and d at 1, then a and c at 2, each pair in
    // the order it was queued.
    const Case cases[] = {
        {{{0, "a"}, {0, "b"}, {0, "c"}}, {"a", "b", "c"}},
        {{{1, "a"}, {0, "b"}, {-1, "c"}}, {"c", "b", "a"}},
        {{{2, "a"}, {1, "b"}, {2, "c"}, {1, "d"}, {0, "e"}}, {"e", "b", "d", "a", "c"}},
        {{{-5, "a"}, {-5, "b"}, {10, "c"}, {-5, "d"}}, {"a", "b", "d", "c"}},
    };
    // One renderer serves all the cases, so a command left over from one would show up in the
    // names of the next.
    Renderer renderer;
    for (const Case& c : cases) {
        renderer.beginFrame();
        for (const auto& [z, name] : c.queued)
            renderer.addQuad(quadAt(Rect(0, 0, 1, 1), z, name));
        renderer.endFrame();
        EXPECT_EQ(drawnNames(renderer.getLastFrame()), c.expected);
    }
}

TEST(Renderer, QuadEntryKeepsVerticesBlendProgramAndSource) {
    Renderer renderer;
    ShaderProgram* program = ShaderProgram::createWithSources("v", "f");
    // Holds the program through the checks; the release and the drain at the end of the test let
    // it go.
    program->retain();
    Mat4 t = Mat4::translation(100, 50);
    QuadCommand q;
    // The corners are transformed when the quad is built: a 20 by 10 rectangle moved by (100, 50)
    // spans x from 100 to 120 and y from 50 to 60.
    q.quad = Quad::fromRect(t, Rect(0, 0, 20, 10), Color4B(10, 20, 30, 40), TexRect{0.25f, 0.0f, 0.5f, 1.0f});
    q.blend = kAdditive;
    q.program = program;
    q.globalZ = 3;
    std::string frameName = "enemy01.png";
    q.source = DrawSource{"Sprite", 7, "boss", frameName};
    renderer.beginFrame();
    renderer.addQuad(q);
    frameName = "changed after queueing"; // the recorded frame must not see this
    renderer.endFrame();

    const RecordedFrame& frame = renderer.getLastFrame();
    ASSERT_EQ(frame.entries.size(), 1u);
    const DrawEntry& e = frame.entries[0];
    EXPECT_EQ(e.kind, DrawKind::Quad);
    // The corners run bottom left, bottom right, top left, top right. That is the order of a
    // triangle strip, not a walk around the outline.
    ASSERT_EQ(e.vertices.size(), 4u);
    EXPECT_EQ(e.vertices[0].position, Vec2(100, 50)); // bl
    EXPECT_EQ(e.vertices[1].position, Vec2(120, 50)); // br
    EXPECT_EQ(e.vertices[2].position, Vec2(100, 60)); // tl
    EXPECT_EQ(e.vertices[3].position, Vec2(120, 60)); // tr
    // The texture's v runs against the window's y: the bottom corners take the larger v, 1, and
    // the top ones 0.
    EXPECT_EQ(e.vertices[0].texCoord, Vec2(0.25f, 1.0f));
    EXPECT_EQ(e.vertices[3].texCoord, Vec2(0.5f, 0.0f));
    EXPECT_EQ(e.vertices[2].color, Color4B(10, 20, 30, 40));
    EXPECT_EQ(e.blend, kAdditive);
    EXPECT_EQ(e.program, program);
    EXPECT_EQ(e.globalZ, 3);
    EXPECT_EQ(e.sourceType, "Sprite");
    EXPECT_EQ(e.sourceTag, 7);
    EXPECT_EQ(e.sourceName, "boss");
    EXPECT_EQ(e.target, 0u);
    EXPECT_FALSE(e.scissorEnabled);
    EXPECT_EQ(e.getBounds(), Rect(100, 50, 20, 10));
    program->release();
    AutoreleasePool::getInstance().drain(); // no director here: drain by hand
}

// A batch records what one addQuad per quad would: the same entries, in the same place among
// the other commands of its global z, and the same hash.
TEST(Renderer, QuadBatchRecordsWhatOneAddQuadPerQuadRecords) {
    // Declared outside the lambdas because the commands refer to this text until their frame has
    // ended.
    const std::string detail = "spark.png";
    auto batchCommand = [&](float z) {
        QuadCommand q = quadAt(Rect(0, 0, 1, 1), z, "sparks");
        q.source.detail = detail;
        q.blend = kAdditive;
        return q;
    };
    // Each index gives another place and colour, so a swapped or missing quad changes both the
    // bounds and the hash. For i = 3 the rectangle starts at (3, 6) and the red is 30.
    auto cornersOf = [](int i) {
        return Quad::fromRect(Mat4::IDENTITY, Rect(static_cast<float>(i), 2.0f * static_cast<float>(i), 3, 4),
                              Color4B(static_cast<uint8_t>(10 * i), 20, 30, 255));
    };
    struct Frame {
        std::vector<std::string> names;
        uint64_t hash;
        std::vector<Rect> bounds;
    };
    // Queues the same scene either as one batch or quad by quad. "above" is queued first and
    // "below" last, so the sparks have to be sorted among the other commands.
    auto record = [&](bool batched) {
        Renderer renderer;
        Frame out;
        // The corners are shifted by the frame number: the second frame uses 1 to 5 where the
        // first used 0 to 4, so corners left in reused storage would show in the bounds.
        for (int frame = 0; frame < 2; ++frame) { // the second reuses the storage of the first
            renderer.beginFrame();
            renderer.addQuad(quadAt(Rect(0, 0, 1, 1), 1, "above"));
            renderer.addQuad(quadAt(Rect(0, 0, 1, 1), 0, "before"));
            const QuadCommand q = batchCommand(0);
            if (batched) {
                // A batch of no quads gives no storage to fill and adds no entry.
                EXPECT_EQ(renderer.addQuads(q, 0), nullptr);
                // One command supplies the blend, z and source for all five; the caller writes the
                // corners through the returned pointer before the frame is executed.
                Quad* quads = renderer.addQuads(q, 5);
                for (int i = 0; quads && i < 5; ++i)
                    quads[i] = cornersOf(i + frame);
            } else {
                for (int i = 0; i < 5; ++i) {
                    QuadCommand one = q;
                    one.quad = cornersOf(i + frame);
                    renderer.addQuad(one);
                }
            }
            renderer.addQuad(quadAt(Rect(0, 0, 1, 1), 0, "after"));
            renderer.addQuad(quadAt(Rect(0, 0, 1, 1), -1, "below"));
            renderer.endFrame();
        }
        const RecordedFrame& frame = renderer.getLastFrame();
        out.names = drawnNames(frame);
        // The hash covers the whole frame, so it can catch a difference between the two ways that
        // the separate checks do not look at.
        out.hash = frame.hash();
        for (const DrawEntry& e : frame.entries) {
            out.bounds.push_back(e.getBounds());
            if (e.sourceName == "sparks") {
                EXPECT_EQ(e.sourceDetail, detail);
                EXPECT_EQ(e.blend, kAdditive);
                EXPECT_EQ(e.vertices.size(), 4u);
            }
        }
        // Four single quads and five sparks: a batch counts one draw call per quad, just as single
        // quads do.
        EXPECT_EQ(frame.drawCalls, 9);
        return out;
    };
    const Frame single = record(false), batched = record(true);
    EXPECT_EQ(batched.names, (std::vector<std::string>{"below", "before", "sparks", "sparks", "sparks",
                                                       "sparks", "sparks", "after", "above"}));
    EXPECT_EQ(batched.names, single.names);
    EXPECT_EQ(batched.bounds, single.bounds);
    EXPECT_EQ(batched.hash, single.hash);
}

// Entries from one node keep its text once; a custom command in between may change that
// text, and the entries after it record what it then holds.
TEST(Renderer, EntriesAfterACustomCommandRecordTheTextAsItChanged) {
    Renderer renderer;
    std::string name = "before";
    CustomCommand rename;
    rename.init(0);
    // "before" and "after!" both have six characters, so the string keeps its buffer and the views
    // in the queued commands stay valid.
    rename.func = [&] { name.replace(0, name.size(), "after!"); }; // in place, same length
    QuadCommand q = quadAt(Rect(0, 0, 1, 1), 0, "");
    q.source.name = name;
    renderer.beginFrame();
    renderer.addQuad(q);
    // The batch takes its corners from the returned storage, so even a batch of one has to be
    // filled.
    renderer.addQuads(q, 1)[0] = q.quad;
    renderer.addCommand(&rename);
    // Queued before the rename has run, but its text is read when execution reaches it, after the
    // rename. The two entries ahead of the command have recorded "before" by then.
    renderer.addQuad(q);
    renderer.endFrame();
    EXPECT_EQ(drawnNames(renderer.getLastFrame()), (std::vector<std::string>{"before", "before", "after!"}));
}

TEST(Renderer, FindAndCountBySourceTypeAndDetail) {
    Renderer renderer;
    renderer.beginFrame();
    const char* frames[] = {"coin.png", "coin.png", "gem.png"};
    for (const char* f : frames) {
        QuadCommand q = quadAt(Rect(0, 0, 1, 1), 0, "");
        q.source.type = "Sprite";
        q.source.detail = f;
        renderer.addQuad(q);
    }
    // A placeholder stands in the record under the same source type as the sprites, with the
    // missing frame's name as its detail, so the same searches find it.
    PlaceholderCommand p;
    p.quad = Quad::fromRect(Mat4::IDENTITY, Rect(5, 5, 30, 40), Color4B::WHITE);
    p.label = "missingFrame.png";
    p.source = DrawSource{"Sprite", -1, "", "missingFrame.png"};
    renderer.addPlaceholder(p);
    renderer.endFrame();

    const RecordedFrame& frame = renderer.getLastFrame();
    // Without a detail the count takes every entry of the type: three quads and the placeholder.
    // With one, both have to match.
    EXPECT_EQ(frame.count("Sprite"), 4u);
    EXPECT_EQ(frame.count("Sprite", "coin.png"), 2u);
    EXPECT_EQ(frame.count("Label"), 0u);
    EXPECT_EQ(frame.find("Label"), nullptr);
    const DrawEntry* placeholder = frame.find("Sprite", "missingFrame.png");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->kind, DrawKind::Placeholder);
    EXPECT_EQ(placeholder->label, "missingFrame.png");
    EXPECT_EQ(placeholder->getBounds(), Rect(5, 5, 30, 40));
    EXPECT_EQ(frame.drawCalls, 4);
    // Four vertices for each of the four entries; the placeholder counts as a quad.
    EXPECT_EQ(frame.drawnVertices, 16);
}

TEST(Renderer, RenderTargetSpansSortOnTheirOwnAndTagTheirEntries) {
    Renderer renderer;
    renderer.beginFrame();
    renderer.addQuad(quadAt(Rect(0, 0, 1, 1), 5, "screenHigh"));
    // The span splits the frame into three parts that are sorted separately: the quads before it,
    // those inside and those after it.
    renderer.beginRenderTarget(RenderTargetInfo{3, 64, 32, "rt#3"}, true, Color4F(0, 0, 1, 1));
    renderer.addQuad(quadAt(Rect(0, 0, 1, 1), 1, "inTargetZ1"));
    renderer.addQuad(quadAt(Rect(0, 0, 1, 1), -1, "inTargetZm1"));
    renderer.endRenderTarget();
    renderer.addQuad(quadAt(Rect(0, 0, 1, 1), 0, "screenLow"));
    renderer.endFrame();

    const RecordedFrame& frame = renderer.getLastFrame();
    struct Expected {
        DrawKind kind;
        const char* name;
        uint32_t target;
    };
    // "screenHigh" at z 5 still comes before "screenLow" at z 0, because the span lies between
    // them; inside it, -1 comes before 1. The begin and end entries carry target 0, the one around
    // the span, and name their own target in targetId.
    const Expected expected[] = {
        {DrawKind::Quad, "screenHigh", 0}, {DrawKind::TargetBegin, "", 0}, {DrawKind::Quad, "inTargetZm1", 3},
        {DrawKind::Quad, "inTargetZ1", 3}, {DrawKind::TargetEnd, "", 0},   {DrawKind::Quad, "screenLow", 0},
    };
    ASSERT_EQ(frame.entries.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frame.entries[i].kind, expected[i].kind);
        EXPECT_EQ(frame.entries[i].sourceName, expected[i].name);
        EXPECT_EQ(frame.entries[i].target, expected[i].target);
    }
    const DrawEntry& begin = frame.entries[1];
    EXPECT_EQ(begin.targetId, 3u);
    EXPECT_EQ(begin.targetSize, Size(64, 32));
    // The begin entry gives the name from the target info as its texture key, so it can be matched
    // with quads that draw the target's texture.
    EXPECT_EQ(begin.textureKey, "rt#3");
    EXPECT_TRUE(begin.clear);
    EXPECT_EQ(begin.clearColor, Color4F(0, 0, 1, 1));
    EXPECT_EQ(frame.entries[4].targetId, 3u);
}

TEST(Renderer, UnbalancedTargetsAndScissorsAreRepairedWithALogLine) {
    LogCapture logs;
    Renderer renderer;
    renderer.beginFrame();
    // An end and a pop with nothing open are dropped: each costs a log line and leaves no entry.
    renderer.endRenderTarget();
    renderer.popScissor();
    renderer.beginRenderTarget(RenderTargetInfo{1, 8, 8, "rt"}, false, Color4F());
    renderer.addQuad(quadAt(Rect(0, 0, 1, 1), 0, "inside"));
    // The target is still open here, so endFrame() adds the missing end entry and logs the third
    // line.
    renderer.endFrame();

    const RecordedFrame& frame = renderer.getLastFrame();
    ASSERT_EQ(frame.entries.size(), 3u);
    EXPECT_EQ(frame.entries[0].kind, DrawKind::TargetBegin);
    EXPECT_EQ(frame.entries[1].target, 1u);
    EXPECT_EQ(frame.entries[2].kind, DrawKind::TargetEnd);
    EXPECT_EQ(logs.lines.size(), 3u);

    // The next frame starts on the screen again.
    renderer.beginFrame();
    renderer.addQuad(quadAt(Rect(0, 0, 1, 1), 0, "after"));
    renderer.endFrame();
    EXPECT_EQ(renderer.getLastFrame().entries[0].target, 0u);
}

TEST(Renderer, ScissorAppliesToEntriesBetweenPushAndPopAndNestsByIntersection) {
    Renderer renderer;
    renderer.beginFrame();
    renderer.addQuad(quadAt(Rect(0, 0, 10, 10), 0, "before"));
    renderer.pushScissor(Rect(0, 0, 100, 100));
    renderer.addQuad(quadAt(Rect(0, 0, 10, 10), 0, "outer"));
    // A nested scissor can only narrow the outer one: 0 to 100 crossed with 50 to 150 leaves 50 to
    // 100 on both axes, the rectangle (50, 50, 50, 50) expected below.
    renderer.pushScissor(Rect(50, 50, 100, 100));
    renderer.addQuad(quadAt(Rect(60, 60, 10, 10), 0, "inner"));
    // The pop brings back the outer rectangle; it does not switch the scissor off while another is
    // on the stack.
    renderer.popScissor();
    renderer.addQuad(quadAt(Rect(0, 0, 10, 10), 0, "outerAgain"));
    renderer.popScissor();
    renderer.addQuad(quadAt(Rect(0, 0, 10, 10), 0, "after"));
    renderer.endFrame();

    struct Expected {
        const char* name;
        bool enabled;
        Rect rect;
    };
    // An entry drawn without a scissor records the zero rectangle, which does not mean that it is
    // clipped to nothing; the flag has to be read first.
    const Expected expected[] = {
        {"before", false, Rect::ZERO},         {"outer", true, Rect(0, 0, 100, 100)},
        {"inner", true, Rect(50, 50, 50, 50)}, {"outerAgain", true, Rect(0, 0, 100, 100)},
        {"after", false, Rect::ZERO},
    };
    const RecordedFrame& frame = renderer.getLastFrame();
    ASSERT_EQ(frame.entries.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(frame.entries[i].sourceName, expected[i].name);
        EXPECT_EQ(frame.entries[i].scissorEnabled, expected[i].enabled);
        EXPECT_EQ(frame.entries[i].scissor, expected[i].rect);
        EXPECT_FALSE(frame.entries[i].isClippedAway());
    }
}

TEST(Renderer, ClippedAwayWhenTheScissorHasNoAreaOrMissesTheEntry) {
    struct Case {
        Rect scissor;
        Rect quad;
        bool clippedAway;
    };
    // The scissor at (10, 0) shares just the line x = 10 with the quad, which is no area; the one
    // at (9, 9) overlaps it by 1 by 1, which is enough to keep it.
    const Case cases[] = {
        {Rect(0, 0, 0, 0), Rect(0, 0, 10, 10), true},  {Rect(5, 5, 0, 20), Rect(0, 0, 10, 10), true},
        {Rect(5, 5, 20, 0), Rect(0, 0, 10, 10), true}, {Rect(20, 20, 5, 5), Rect(0, 0, 10, 10), true},
        {Rect(10, 0, 5, 5), Rect(0, 0, 10, 10), true}, // touching edge only
        {Rect(9, 9, 5, 5), Rect(0, 0, 10, 10), false}, {Rect(0, 0, 100, 100), Rect(0, 0, 10, 10), false},
    };
    Renderer renderer;
    for (const Case& c : cases) {
        renderer.beginFrame();
        renderer.pushScissor(c.scissor);
        renderer.addQuad(quadAt(c.quad, 0, "q"));
        renderer.popScissor();
        renderer.endFrame();
        // A clipped-away quad still gets its entry. Being clipped is worked out from the entry's
        // scissor and bounds, not by dropping it from the record.
        ASSERT_EQ(renderer.getLastFrame().entries.size(), 1u);
        EXPECT_EQ(renderer.getLastFrame().entries[0].isClippedAway(), c.clippedAway)
            << c.scissor.origin.x << "," << c.scissor.origin.y << " " << c.scissor.size.width << "x"
            << c.scissor.size.height;
    }
}

TEST(Renderer, ScissorSwitchedFromACustomCommandAppliesUntilSwitchedOffAndNotIntoTheNextFrame) {
    Renderer renderer;
    CustomCommand on, off;
    on.init(0);
    // Setting the rectangle and switching the scissor on are separate steps. Both act as the
    // command is executed, on the entries recorded after it.
    on.func = [&] {
        renderer.setScissorRect(Rect(1, 2, 3, 4));
        renderer.setScissorEnabled(true);
    };
    off.init(0);
    off.func = [&] { renderer.setScissorEnabled(false); };

    renderer.beginFrame();
    renderer.addCommand(&on);
    renderer.addQuad(quadAt(Rect(0, 0, 10, 10), 0, "clipped"));
    renderer.addCommand(&off);
    renderer.addQuad(quadAt(Rect(0, 0, 10, 10), 0, "free"));
    // The same command object may be queued more than once in a frame; it is called once for each
    // place in the queue.
    renderer.addCommand(&on); // left on at the end of the frame
    renderer.endFrame();
    const RecordedFrame& frame = renderer.getLastFrame();
    ASSERT_EQ(frame.entries.size(), 2u);
    EXPECT_TRUE(frame.entries[0].scissorEnabled);
    EXPECT_EQ(frame.entries[0].scissor, Rect(1, 2, 3, 4));
    EXPECT_FALSE(frame.entries[1].scissorEnabled);
    // The last command left the scissor on, and the end of the frame switched it off, so a
    // forgotten switch does not clip the next frame.
    EXPECT_FALSE(renderer.isScissorEnabled());

    renderer.beginFrame();
    renderer.addQuad(quadAt(Rect(0, 0, 10, 10), 0, "nextFrame"));
    renderer.endFrame();
    EXPECT_FALSE(renderer.getLastFrame().entries[0].scissorEnabled);
}

TEST(Renderer, CustomCommandCallsAreRecordedInOrderWithCopiedVertexData) {
    Renderer renderer;
    ShaderProgram* program = ShaderProgram::createWithSources("v", "f");
    program->retain();

    // Interleaved vertices: position, four colour bytes, then texture coordinates. The attribute
    // calls below pass the size of the whole struct as the stride and the first vertex's member as
    // the start.
    struct V {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    CustomCommand cmd;
    // The transform given here is applied to the positions of everything the command draws, so the
    // vertices below are in the command's own space.
    cmd.init(2.0f, Mat4::translation(10, 20), 0);
    cmd.source.type = "Sea";
    cmd.func = [&] {
        // The array is local to the callback. The attribute calls take pointers into it, and
        // drawArrays() copies what they point to, so nothing needs it after the return.
        V verts[3] = {
            {0, 0, 255, 0, 0, 255, 0, 1}, {4, 0, 0, 255, 0, 128, 1, 1}, {0, 4, 0, 0, 255, 64, 0, 0}};
        program->use();
        renderer.setBlendFunc(BlendFactor::One, BlendFactor::One);
        renderer.setLineWidth(3.0f);
        renderer.enableVertexAttributes(kVertexAttribFlagPosColorTex);
        renderer.setVertexAttribute(kVertexAttribPosition, 2, VertexType::Float, false, sizeof(V),
                                    &verts[0].x);
        renderer.setVertexAttribute(kVertexAttribColor, 4, VertexType::UnsignedByte, true, sizeof(V),
                                    &verts[0].r);
        renderer.setVertexAttribute(kVertexAttribTexCoord, 2, VertexType::Float, false, sizeof(V),
                                    &verts[0].u);
        renderer.drawArrays(Primitive::Triangles, 0, 3);
        verts[0].x = 999; // the recorded copy must keep what was drawn
        // Starts at vertex 1 and takes two, so the strip runs through (4, 0) and (0, 4) and does
        // not touch the vertex changed above.
        renderer.drawArrays(Primitive::LineStrip, 1, 2);
        EXPECT_EQ(renderer.getError(), 0);
        // Adds to the frame's totals by hand, without an entry, for drawing that the renderer does
        // not see itself.
        renderer.addDrawCalls(1, 3);
    };

    renderer.beginFrame();
    renderer.addCommand(&cmd);
    renderer.endFrame();

    const RecordedFrame& frame = renderer.getLastFrame();
    // The use of the program is not in this list; it shows up as the program of the entries drawn
    // with it.
    const CallType expectedCalls[] = {
        CallType::SetBlendFunc,       CallType::SetLineWidth,       CallType::EnableVertexAttributes,
        CallType::SetVertexAttribute, CallType::SetVertexAttribute, CallType::SetVertexAttribute,
        CallType::DrawArrays,         CallType::DrawArrays,         CallType::AddDrawCalls};
    ASSERT_EQ(frame.calls.size(), std::size(expectedCalls));
    for (size_t i = 0; i < std::size(expectedCalls); ++i) {
        EXPECT_EQ(frame.calls[i].type, expectedCalls[i]) << i;
        // Ties each call to the custom command that made it; this frame has one, with index 0.
        EXPECT_EQ(frame.calls[i].command, 0);
    }
    EXPECT_EQ(frame.calls[0].blend, (BlendFunc{BlendFactor::One, BlendFactor::One}));
    EXPECT_EQ(frame.calls[1].value, 3.0f);
    EXPECT_EQ(frame.calls[2].ints[0], static_cast<int>(kVertexAttribFlagPosColorTex));
    // Call 4 is the second of the three attribute calls, the colour: its integers begin with the
    // location and the component count.
    EXPECT_EQ(frame.calls[4].ints[0], kVertexAttribColor);
    EXPECT_EQ(frame.calls[4].ints[1], 4);
    EXPECT_EQ(frame.calls[4].vertexType, VertexType::UnsignedByte);

    ASSERT_EQ(frame.entries.size(), 2u);
    // A draw call holds the index of the entry it produced: calls 6 and 7 made entries 0 and 1.
    ASSERT_EQ(frame.calls[6].entry, 0);
    ASSERT_EQ(frame.calls[7].entry, 1);
    const DrawEntry& tri = frame.entries[0];
    EXPECT_EQ(tri.kind, DrawKind::Geometry);
    EXPECT_EQ(tri.primitive, Primitive::Triangles);
    ASSERT_EQ(tri.vertices.size(), 3u);
    EXPECT_EQ(tri.vertices[0].position, Vec2(10, 20)); // init transform applied
    EXPECT_EQ(tri.vertices[1].position, Vec2(14, 20));
    EXPECT_EQ(tri.vertices[2].position, Vec2(10, 24));
    EXPECT_EQ(tri.vertices[0].color, Color4B(255, 0, 0, 255));
    // The colour bytes come back as they were given, 128 included, although the attribute was set
    // as normalized.
    EXPECT_EQ(tri.vertices[1].color, Color4B(0, 255, 0, 128));
    EXPECT_EQ(tri.vertices[2].texCoord, Vec2(0, 0));
    EXPECT_EQ(tri.blend, (BlendFunc{BlendFactor::One, BlendFactor::One}));
    EXPECT_EQ(tri.lineWidth, 3.0f);
    EXPECT_EQ(tri.program, program);
    EXPECT_EQ(tri.globalZ, 2.0f);
    EXPECT_EQ(tri.sourceType, "Sea");

    const DrawEntry& line = frame.entries[1];
    EXPECT_EQ(line.primitive, Primitive::LineStrip);
    ASSERT_EQ(line.vertices.size(), 2u);
    EXPECT_EQ(line.vertices[0].position, Vec2(14, 20));
    EXPECT_EQ(frame.customCommands, 1);
    // Two drawArrays() calls and the one added by hand; the vertices are 3 + 2 + 3 = 8.
    EXPECT_EQ(frame.drawCalls, 3);
    EXPECT_EQ(frame.drawnVertices, 8);
    EXPECT_EQ(ShaderProgram::getCurrent(), nullptr); // the program in use ends with the command
    program->release();
    AutoreleasePool::getInstance().drain(); // no director here: drain by hand
}

TEST(Renderer, CustomCommandsSortWithQuadsAndStartFromCleanState) {
    Renderer renderer;
    float xy[6] = {0, 0, 1, 0, 0, 1};
    CustomCommand first, second;
    first.init(1);
    // Sets state and draws nothing, so it leaves a call in the record but no entry.
    first.func = [&] { renderer.setBlendFunc(kAdditive); };
    second.init(1);
    second.func = [&] {
        renderer.enableVertexAttributes(kVertexAttribFlagPosition);
        // A stride of 0 means tightly packed, as in OpenGL: the next position follows two floats
        // further on.
        renderer.setVertexAttribute(kVertexAttribPosition, 2, VertexType::Float, false, 0, xy);
        renderer.drawArrays(Primitive::Triangles, 0, 3);
    };
    renderer.beginFrame();
    renderer.addCommand(&first);
    renderer.addQuad(quadAt(Rect(0, 0, 1, 1), 0, "below"));
    renderer.addCommand(&second); // same z as `first`, queued later: runs after it
    renderer.endFrame();
    const RecordedFrame& frame = renderer.getLastFrame();
    ASSERT_EQ(frame.entries.size(), 2u);
    EXPECT_EQ(frame.entries[0].sourceName, "below");
    EXPECT_EQ(frame.entries[1].kind, DrawKind::Geometry);
    // The blend the earlier command set does not leak into the next; an unset colour is white.
    EXPECT_EQ(frame.entries[1].blend, kAlphaNonPremultiplied);
    EXPECT_EQ(frame.entries[1].vertices[0].color, Color4B::WHITE);
    // One call from the first command and three from the second. Command indices count custom
    // commands alone, so the quad drawn before them does not shift the numbers.
    ASSERT_EQ(frame.calls.size(), 4u);
    EXPECT_EQ(frame.calls[0].type, CallType::SetBlendFunc);
    EXPECT_EQ(frame.calls[0].command, 0);
    EXPECT_EQ(frame.calls[3].command, 1);
}

TEST(Renderer, BadImmediateCallsAreRefusedWithoutCrashing) {
    LogCapture logs;
    Renderer renderer;
    renderer.drawArrays(Primitive::Triangles, 0, 3); // outside a custom command
    renderer.setBlendFunc(kAdditive);
    EXPECT_EQ(logs.lines.size(), 1u); // one line, not one per call

    float xy[6] = {0, 0, 1, 0, 0, 1};
    CustomCommand cmd;
    cmd.init(0);
    // Each bad call is refused on its own and the callback goes on, so the valid draw at its end
    // still works in spite of all those before it.
    cmd.func = [&] {
        renderer.drawArrays(Primitive::Triangles, 0, 3);                     // no positions enabled
        renderer.setVertexAttribute(16, 2, VertexType::Float, false, 0, xy); // locations run 0..15
        // A location within range, but an attribute cannot have seven components.
        renderer.setVertexAttribute(0, 7, VertexType::Float, false, 0, xy);
        renderer.enableVertexAttributes(kVertexAttribFlagPosition);
        renderer.setVertexAttribute(0, 2, VertexType::Float, false, 0, xy);
        // The positions are set by now, so it is the negative start that makes this one fail; the
        // next asks for no vertices at all.
        renderer.drawArrays(Primitive::Triangles, -1, 3);
        renderer.drawArrays(Primitive::Triangles, 0, 0);
        renderer.drawArrays(Primitive::Triangles, 0, 3);
    };
    renderer.beginFrame();
    renderer.addCommand(&cmd);
    renderer.addCommand(nullptr);
    renderer.endFrame();
    // The null command is passed over, and the last draw is the one that leaves an entry.
    EXPECT_EQ(renderer.getLastFrame().entries.size(), 1u);
    // The line from outside the command and four more. The frame has six refused inputs, counting
    // the null command, so not every refusal has a line of its own.
    EXPECT_EQ(logs.lines.size(), 5u);
}

TEST(Renderer, AttachedBackendsGetEachExecutedFrame) {
    Renderer renderer;
    CountingBackend backend;
    renderer.attachBackend(&backend);
    renderer.attachBackend(&backend); // once only
    renderer.beginFrame();
    renderer.addQuad(quadAt(Rect(0, 0, 1, 1), 0, "q"));
    renderer.endFrame();
    // Attaching the backend twice did not make it receive the frame twice.
    EXPECT_EQ(backend.frames, 1);
    EXPECT_EQ(backend.lastEntries, 1u);

    // The renderer holds the backend by pointer, so it has to be detached before it is destroyed.
    // The empty frame that follows no longer reaches it.
    renderer.detachBackend(&backend);
    renderer.beginFrame();
    renderer.endFrame();
    EXPECT_EQ(backend.frames, 1);
}

TEST(Renderer, SteadyFramesReuseTheRecordedStorage) {
    Renderer renderer;
    // Both runs queue the same fifty quads, so the second needs no more room than the first had.
    auto frame = [&] {
        renderer.beginFrame();
        for (int i = 0; i < 50; ++i) {
            QuadCommand q = quadAt(Rect(0, 0, 1, 1), 0, "a sprite name longer than sso");
            q.source.detail = "a frame name that is also longer than sso.png";
            renderer.addQuad(q);
        }
        renderer.endFrame();
    };
    frame();
    const RecordedFrame& f = renderer.getLastFrame();
    // The addresses are kept as plain pointers across the second frame, with entry 10 as the
    // sample. The reference `f` goes on naming the same record, which by then holds the new frame.
    const Vertex* vertices = f.entries[10].vertices.data();
    const char* name = f.entries[10].sourceName.data();
    frame();
    // Equal addresses show that the second frame wrote into the vertex and text storage of the
    // first instead of allocating its own.
    EXPECT_EQ(f.entries[10].vertices.data(), vertices);
    EXPECT_EQ(f.entries[10].sourceName.data(), name);
    EXPECT_EQ(f.entries.size(), 50u);
    // Frames are numbered from 1.
    EXPECT_EQ(f.frameNumber, 2u);
}

TEST(Renderer, TargetSpansQueuedBetweenFramesRunAtTheirEndAndLeadTheNextRecord) {
    LogCapture logs;
    Renderer renderer;
    CountingBackend backend;
    renderer.attachBackend(&backend);
    renderer.beginFrame();
    // Ends the first frame, so that what follows is queued outside a frame while the backend has
    // already been given one.
    renderer.endFrame();

    // Between frames: a render target span runs when its outermost end is queued.
    renderer.beginRenderTarget(RenderTargetInfo{2, 8, 8, "blurH"}, true, Color4F());
    renderer.beginRenderTarget(RenderTargetInfo{3, 4, 4, "inner"}, false, Color4F());
    renderer.addQuad(quadAt(Rect(0, 0, 1, 1), 0, "innerQuad"));
    renderer.endRenderTarget();
    // Two begins, a quad and the inner end. Closing the inner target does not start the work,
    // since the outer one is still open.
    EXPECT_EQ(renderer.getQueuedCommandCount(), 4u); // still open: nothing ran yet
    renderer.addQuad(quadAt(Rect(0, 0, 1, 1), 0, "outerQuad"));
    renderer.endRenderTarget();
    // The outer end ran the whole span and emptied the queue. The backend's frame count stays at
    // 1, because a span run between frames is not handed over as a frame.
    EXPECT_EQ(renderer.getQueuedCommandCount(), 0u);
    EXPECT_EQ(backend.frames, 1);

    // Stray commands between frames are dropped at the next frame, with a log line.
    renderer.addQuad(quadAt(Rect(0, 0, 1, 1), 0, "stray"));
    renderer.beginFrame();
    renderer.addQuad(quadAt(Rect(0, 0, 1, 1), 0, "inFrame"));
    renderer.endFrame();
    EXPECT_EQ(logs.lines.size(), 1u);

    const RecordedFrame& frame = renderer.getLastFrame();
    // The span's quads lead the record and the stray one is absent. A backend thus finds in one
    // record both what was drawn between frames and the frame itself.
    EXPECT_EQ(drawnNames(frame), (std::vector<std::string>{"innerQuad", "outerQuad", "inFrame"}));
    // frameStart is the index of the first entry that belongs to the frame proper; those before it
    // come from the span.
    ASSERT_EQ(frame.frameStart, 6u); // two begins, two ends, two quads before the frame's own
    EXPECT_EQ(frame.entries[2].target, 3u);
    // After the inner end at index 3 the drawing returns to the outer target, 2, and not to the
    // screen.
    EXPECT_EQ(frame.entries[4].target, 2u);
    EXPECT_EQ(frame.entries[6].target, 0u);
    EXPECT_EQ(backend.frames, 2);

    // The following frame holds only its own entries.
    renderer.beginFrame();
    renderer.endFrame();
    EXPECT_EQ(renderer.getLastFrame().entries.size(), 0u);
    EXPECT_EQ(renderer.getLastFrame().frameStart, 0u);
    renderer.detachBackend(&backend);
}

// The record holds its own copies of the text its entries were given: the nodes' strings may
// change or go once the frame has ended, however much text the frame has (past one block,
// and a text longer than a block), and a copy into another record outlives this one's reuse.
TEST(Renderer, RecordedTextOutlivesTheSourcesAndTheNextFrameReplacesIt) {
    Renderer renderer;
    // Together the 3000 names come to about 74,000 characters, and this one text adds 20,000 more,
    // which covers both the many small texts and the single large one.
    const std::string longDetail(20000, 'x');
    // The frame number is part of the name, so text left over from the first frame cannot pass for
    // that of the second.
    auto nameOf = [](int frame, int i) {
        return "frame" + std::to_string(frame) + " sprite number " + std::to_string(i);
    };
    RecordedFrame kept;
    // Frame 0 fills the record and three of its entries are copied out; frame 1 then overwrites
    // the record, which is what the copies have to survive.
    for (int n = 0; n < 2; ++n) {
        std::vector<std::string> names;
        for (int i = 0; i < 3000; ++i)
            names.push_back(nameOf(n, i));
        renderer.beginFrame();
        for (int i = 0; i < 3000; ++i) {
            QuadCommand q = quadAt(Rect(0, 0, 1, 1), 0, names[static_cast<size_t>(i)]);
            // One entry in the middle gets the long detail, so the entries around it show whether
            // their own text stayed intact.
            if (i == 1500) q.source.detail = longDetail;
            renderer.addQuad(q);
        }
        renderer.endFrame();
        // Overwrites the characters in place before the strings are destroyed, so an entry still
        // pointing at them would read question marks and fail the comparison below.
        for (std::string& name : names)
            name.assign(name.size(), '?'); // the nodes' strings changed after the frame
        names.clear();
        const RecordedFrame& frame = renderer.getLastFrame();
        ASSERT_EQ(frame.entries.size(), 3000u);
        for (int i = 0; i < 3000; ++i) {
            const DrawEntry& e = frame.entries[static_cast<size_t>(i)];
            ASSERT_EQ(e.sourceName, nameOf(n, i));
            ASSERT_EQ(e.sourceType, "Test");
            ASSERT_EQ(e.sourceDetail, i == 1500 ? std::string_view(longDetail) : std::string_view());
        }
        if (n == 0) {
            kept.addCopyOf(frame.entries[1500]);
            kept.addCopyOf(frame.entries[2998]);
            // The second argument is the source entry copied just before this one; text that both
            // have in common is taken from that copy instead of being stored again.
            kept.addCopyOf(frame.entries[2999], &frame.entries[2998]); // a run: what they share, once
        }
    }
    ASSERT_EQ(kept.entries.size(), 3u);
    // Checked after the second frame, when the renderer's record already holds the names of frame
    // 1.
    EXPECT_EQ(kept.entries[0].sourceName, nameOf(0, 1500));
    EXPECT_EQ(kept.entries[0].sourceDetail, longDetail);
    EXPECT_EQ(kept.entries[1].sourceName, nameOf(0, 2998));
    EXPECT_EQ(kept.entries[2].sourceName, nameOf(0, 2999));
    EXPECT_EQ(kept.entries[2].sourceType, "Test");
    // Comparing addresses rather than text shows that "Test" is stored once for the two entries.
    EXPECT_EQ(kept.entries[2].sourceType.data(), kept.entries[1].sourceType.data());
}
