/*
 * Draws recorded frames with OpenGL ES 2.0, in a headless EGL context or an SDL window, and reads
 * the result back. The base class walks a frame's entries and calls the hooks here; quads,
 * geometry and placeholders gather in one batch of vertices until some state changes, while draws
 * with their own program or data go out singly. The screen is itself a texture in a framebuffer,
 * copied to the window if there is one. GL copies of textures are cached by key, filled at their
 * first draw or a few rows a frame ahead of it, and evicted at the end of frames. Two rules hold
 * it together: the backend's context is current before GL is called, and the batch is flushed
 * before anything its waiting vertices depend on is changed.
 */
#include "engine/render/GlBackend.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <tuple>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderProgramCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAccess.h"

namespace engine {

namespace {

// Counted in rendered frames, not in time: eviction runs from frameFinished, so a game that
// renders nothing drops nothing.
constexpr uint64_t kEvictAfterFrames = 600; // uploads and programs unused this long are dropped
constexpr int kEvictionsPerFrame = 2;       // uploads dropped at most a frame
// Render targets whose render texture died are kept, storage and all, for the next target of
// their size (a scene's blur and capture, made again by the next scene), up to this many
// bytes; one unused this long is dropped.
constexpr size_t kSpareTargetBytes = 16u << 20;
constexpr uint64_t kSpareTargetFrames = 3600;
constexpr GLuint kPosition = kVertexAttribPosition;
constexpr GLuint kColor = kVertexAttribColor;
constexpr GLuint kTexCoord = kVertexAttribTexCoord;

// Twenty bytes: four floats, then four colour bytes. uploadVertices describes this layout to GL by
// offset and stride, so a field added or moved here must be matched there and in the literal
// vertex tables below.
struct GlVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

GlVertex glVertex(const Vertex& v) {
    return GlVertex{v.position.x, v.position.y, v.texCoord.x, v.texCoord.y,
                    v.color.r,    v.color.g,    v.color.b,    v.color.a};
}

// There is no default label, so a compiler that warns of unhandled enum values points here when a
// factor is added. A value outside the enum ends in GL_ONE.
GLenum factorOf(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcColor:
        return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstColor:
        return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

// Points of a target `w` x `h` pixels to clip space, column-major.
void projectionFor(int w, int h, float out[16]) {
    // For a target 800 wide, out[0] is 2/800 and out[12] is -1: x = 0 lands on -1, 400 on 0 and
    // 800 on 1. The y axis works alike and points up. The max with 1 keeps an empty size from
    // dividing by zero.
    std::fill(out, out + 16, 0.0f);
    out[0] = 2.0f / static_cast<float>(std::max(1, w));
    out[5] = 2.0f / static_cast<float>(std::max(1, h));
    out[10] = 1.0f;
    out[12] = -1.0f;
    out[13] = -1.0f;
    out[15] = 1.0f;
}

// Loaded once and kept: epoxy calls into these, and stops the process when one is missing,
// so their presence is checked before any EGL or GL call.
bool librariesPresent(std::string* why) {
    // The static is initialised by the first call, so the outcome, good or bad, holds for the
    // whole process. The handles are dropped without dlclose, which keeps the libraries loaded.
    static const bool present = [] {
        return dlopen("libEGL.so.1", RTLD_LAZY | RTLD_GLOBAL) != nullptr &&
               dlopen("libGLESv2.so.2", RTLD_LAZY | RTLD_GLOBAL) != nullptr;
    }();
    if (!present) *why = "libEGL.so.1 or libGLESv2.so.2 is not installed";
    return present;
}

// Matches whole names in a space-separated list. "EGL_KHR_image" is not found in
// "EGL_KHR_image_base", since the character after the match is '_' and neither a space nor the
// end. A null list, which eglQueryString returns on failure, counts as having no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

// One display for the process, never terminated: contexts of several backends share it,
// and terminating it would end theirs.
EGLDisplay headlessDisplay(std::string* why) {
    // The first call's outcome is kept, with its error text, so a later call after a failure
    // reports the same reason without trying again. No lock guards these statics: calls must come
    // from one thread at a time.
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // Asked without a display, EGL lists its client extensions, or returns null where it has
        // no such list; the null then leads to the default display below.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") &&
            hasExtension(clientExtensions, "EGL_EXT_platform_base")) {
            display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        }
        // Reached with no display when the surfaceless platform is absent or gave none.
        if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            char text[64];
            std::snprintf(text, sizeof text, "no EGL display (error 0x%04X)", eglGetError());
            failure = text;
            // Undone so that the test after this block, and those of later calls, see a failure: a
            // display that did not initialise is of no use to the callers.
            display = EGL_NO_DISPLAY;
        }
    }
    if (display == EGL_NO_DISPLAY) *why = failure;
    return display;
}

} // namespace

// Holds one of two kinds of context. With `sdl` set, SDL made the context and the EGL fields keep
// their defaults; otherwise the EGL fields are in use, and `surface` stays EGL_NO_SURFACE where
// the display allows a context without one. makeCurrent, storageMaker and destroy choose their
// path by `sdl`.
struct GlBackend::Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    SDL_GLContext sdl = nullptr;
    bool ownsVideo = false;
};

// What GL made of one ShaderProgram. A failure is kept here as well, so a broken program is
// compiled and logged once rather than at every draw.
struct GlBackend::Compiled {
    GLuint program = 0;
    bool failed = false;
    GLint mvp = -1, texture = -1;
    std::vector<GLint> locations; // the ShaderProgram's uniform locations to GL's; -2 not looked up
    uint64_t lastUsed = 0;
};

// Vertices waiting to go out in one draw call, with the GL state they share. That state is only
// written down here; flush applies it.
struct GlBackend::Batch {
    std::vector<GlVertex> vertices;
    GLenum mode = GL_TRIANGLES;
    Compiled* program = nullptr;
    GLuint texture = 0;
    BlendFunc blend;
    bool scissorOn = false;
    GLint scissor[4] = {0, 0, 0, 0};
    float lineWidth = 1.0f;
    // The scissor of the entry being drawn, set by setScissor.
    bool nextScissorOn = false;
    GLint nextScissor[4] = {0, 0, 0, 0};
    std::vector<GlVertex> own;   // an unbatched draw's vertices
    std::vector<uint8_t> upload; // its vertices and extra attributes, packed

    // True when a draw with this state may join the vertices waiting.
    bool continues(GLenum m, const Compiled* p, GLuint t, const BlendFunc& bl, float w) const {
        // The rectangles are compared only when the scissor is on for both. With it off, a
        // rectangle left from an earlier entry does not split the batch.
        return mode == m && program == p && texture == t && blend == bl && lineWidth == w &&
               scissorOn == nextScissorOn && (!scissorOn || std::equal(scissor, scissor + 4, nextScissor));
    }
    // After a flush: the state of the draws that follow.
    void start(GLenum m, Compiled* p, GLuint t, const BlendFunc& bl, float w) {
        // The vertices are not cleared here, so the caller must flush first; any still waiting
        // would be drawn with the new state.
        mode = m;
        program = p;
        texture = t;
        blend = bl;
        lineWidth = w;
        scissorOn = nextScissorOn;
        std::copy(nextScissor, nextScissor + 4, scissor);
    }
};

// Makes the storage of textures on a thread of its own, in a context that shares the backend's
// textures: the driver's allocation and clearing of it cost the game thread nothing. Jobs are
// made in turn; a texture is not touched by the game thread until its job is done.
struct GlBackend::StorageMaker {
    struct Job {
        uint64_t id;
        GLuint texture;
        int width, height;
    };
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    std::thread thread;
    // Guards jobs, made, next and stopping. The display and context are set before the thread
    // starts and only read after that, so they need no lock.
    std::mutex mutex;
    std::condition_variable wake, done;
    std::deque<Job> jobs;
    // Jobs are taken in the order they were queued, so a single number tells which are finished:
    // with made at 3, jobs 1 to 3 are done. Ids start at 1, which leaves 0 free to mean "no job"
    // in Uploaded::making.
    uint64_t made = 0; // jobs up to this one are done
    uint64_t next = 1;
    bool stopping = false;

    ~StorageMaker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set under the lock, so that the thread cannot test its wait condition just before
            // the change and then sleep through the notification.
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join(); // the jobs queued are made first
        // Comes after the join: by then main has let go of the context, and no thread is using it.
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    }
    // Queues the storage of `texture` and returns at once with the job's id, to be given to isMade
    // or waitFor. Until that job is done the texture must not be bound, filled or deleted by the
    // caller.
    uint64_t make(GLuint texture, int width, int height) {
        uint64_t id = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            id = next++;
            jobs.push_back(Job{id, texture, width, height});
        }
        wake.notify_one();
        return id;
    }
    bool isMade(uint64_t id) {
        std::lock_guard<std::mutex> lock(mutex);
        return made >= id;
    }
    bool isIdle() {
        std::lock_guard<std::mutex> lock(mutex);
        // With four jobs queued so far next is 5, and the maker is idle once made reaches 4.
        // Before the first job made is 0 and next is 1, which is idle too.
        return made + 1 == next;
    }
    void waitFor(uint64_t id) {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [&] { return made >= id; });
    }
    void main() {
        // When this fails the loop still runs and counts each job as made, so a waitFor on the
        // game thread returns instead of blocking for good.
        const bool current = eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
        for (;;) {
            Job job{};
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                // The wait ends with an empty queue only when stopping is set. A stop with jobs
                // left goes on taking them until the queue is empty.
                if (jobs.empty()) break;
                job = jobs.front();
                jobs.pop_front();
            }
            if (current) {
                // Done with the mutex released: make and isMade on the game thread do not wait
                // while the driver allocates.
                glBindTexture(GL_TEXTURE_2D, job.texture);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, job.width, job.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             nullptr);
                glBindTexture(GL_TEXTURE_2D, 0);
                glFinish(); // whole before the game thread's context uses it
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Published after glFinish. Set any earlier, the game thread could write rows into
                // storage that is not there yet.
                made = job.id;
            }
            done.notify_all();
        }
        // A context that is still current on a thread is only marked by eglDestroyContext;
        // releasing it here lets the destructor really end it.
        if (current) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
};

// Touches no GL. Until createOffscreen or createWindow succeeds _ready is false, and frames and
// reads do nothing. The upload allowance starts full, as after a finished frame.
GlBackend::GlBackend() : _batch(new Batch()), _aheadLeft(kUploadAheadBytesPerFrame) {}

GlBackend::~GlBackend() {
    destroy();
}

// --- Contexts ---------------------------------------------------------------------

bool GlBackend::createOffscreen(int width, int height) {
    // A context that exists marks the backend as created. The failure paths below go through
    // destroy, which resets it, so another attempt is possible after a failed one.
    if (_context) {
        log("GlBackend: already created, createOffscreen refused");
        return false;
    }
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        log("GlBackend: off-screen size %dx%d refused", width, height);
        return false;
    }
    std::string why;
    EGLDisplay display = EGL_NO_DISPLAY;
    if (librariesPresent(&why)) display = headlessDisplay(&why);
    if (display == EGL_NO_DISPLAY) {
        log("GlBackend: no OpenGL ES context: %s", why.c_str());
        return false;
    }
    // Stored in the member before the steps that can fail, so that destroy can release whichever
    // of them succeeded.
    _context.reset(new Context());
    Context& c = *_context;
    c.display = display;
    eglBindAPI(EGL_OPENGL_ES_API);
    // With this extension a context can be current without any surface. That is enough here,
    // because drawing goes to framebuffer objects.
    const bool surfaceless =
        hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // The 0 has to be given: left out, EGL_SURFACE_TYPE defaults to window support, and a headless
    // display may have no such config.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
                                       surfaceless ? 0 : EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    if (eglChooseConfig(display, configAttributes, &config, 1, &configs) && configs > 0)
        c.context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    // Kept for storageMaker, whose shared context is made from the same config.
    c.config = config;
    if (c.context != EGL_NO_CONTEXT && !surfaceless) {
        // One pixel is enough: the surface exists only to make the context current, and the
        // picture goes into _screen's own framebuffer.
        const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        c.surface = eglCreatePbufferSurface(display, config, pbuffer);
    }
    if (c.context == EGL_NO_CONTEXT || (!surfaceless && c.surface == EGL_NO_SURFACE) ||
        !eglMakeCurrent(display, c.surface, c.surface, c.context)) {
        log("GlBackend: no OpenGL ES 2.0 context (EGL error 0x%04X)", eglGetError());
        destroy();
        return false;
    }
    return setUp(width, height);
}

bool GlBackend::createWindow(const std::string& title, int width, int height) {
    if (_context) {
        log("GlBackend: already created, createWindow refused");
        return false;
    }
    if (width <= 0 || height <= 0) {
        log("GlBackend: window size %dx%d refused", width, height);
        return false;
    }
    std::string why;
    if (!librariesPresent(&why)) {
        log("GlBackend: no OpenGL ES window: %s", why.c_str());
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("GlBackend: no video: %s", SDL_GetError());
        return false;
    }
    _context.reset(new Context());
    // Pairs the successful SDL_InitSubSystem with an SDL_QuitSubSystem in destroy. SDL counts
    // these calls, so video started elsewhere in the program stays up.
    _context->ownsVideo = true;
    // Set before the window is created, since SDL chooses the window's pixel format and later its
    // context from these attributes.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL);
    if (_window) _context->sdl = SDL_GL_CreateContext(_window);
    if (!_context->sdl || SDL_GL_MakeCurrent(_window, _context->sdl) != 0) {
        // Logged before destroy, whose own SDL calls could replace the error text.
        log("GlBackend: window \"%s\" %dx%d has no OpenGL ES context: %s", title.c_str(), width, height,
            SDL_GetError());
        destroy();
        return false;
    }
    SDL_GL_SetSwapInterval(1); // where the display has a refresh to wait for
    return setUp(width, height);
}

// Several backends can live on one thread, each with its context, so the entry points that call GL
// go through here first. The current context is compared before switching, because a switch costs
// a flush in the driver.
bool GlBackend::makeCurrent() {
    if (!_context) return false;
    Context& c = *_context;
    if (c.sdl) {
        if (SDL_GL_GetCurrentContext() == c.sdl) return true;
        return SDL_GL_MakeCurrent(_window, c.sdl) == 0;
    }
    if (eglGetCurrentContext() == c.context) return true;
    return eglMakeCurrent(c.display, c.surface, c.surface, c.context) == EGL_TRUE;
}

// Runs with the new context current and makes what the drawing code relies on: the vertex buffer,
// the white pixel and the screen. On failure it destroys everything, so the caller need only pass
// the result on.
bool GlBackend::setUp(int width, int height) {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    _rendererName = name ? name : "";
    _width = width;
    _height = height;
    // GL ES 2.0 promises at least eight; drawWithOwnProgram skips extra attributes at locations
    // this GPU does not have.
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &_maxAttributes);
    glGenBuffers(1, &_buffer);
    // Bound for draws without a texture. Multiplying by white changes nothing, so they can share
    // the textured programs and one batch state.
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minification filter reads mipmaps, and a texture that has none is incomplete
    // and samples as black. A plain filter makes this one usable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A window's frames are drawn into this texture too, so reading pixels back does not depend on
    // what the window's buffers hold after a swap.
    if (!makeTarget(_screen, width, height)) {
        log("GlBackend: the %dx%d screen could not be made", width, height);
        destroy();
        return false;
    }
    // Read only by the window's copy, pixel for pixel.
    setSampling(_screen.texture, true, false, &_screen.nearest, &_screen.repeat);
    // Comes after the screen, the white pixel and the buffer, all of which it draws with.
    warmUp();
    // Set last: other methods take _ready to mean that everything above exists.
    _ready = true;
    log("GlBackend: OpenGL ES on %s, %dx%d %s", _rendererName.c_str(), width, height,
        _window ? "window" : "off-screen");
    return true;
}

void GlBackend::warmUp() {
    // A driver's first compile and first draw set up its compiler and rasteriser: on a CPU
    // (llvmpipe) tens of milliseconds. Paid here, at start-up, not by the first frame that
    // draws (a scene's build).
    static const char* const kVertex = "attribute vec4 a_position;\n"
                                       "void main() { gl_Position = a_position; }\n";
    static const char* const kFragment = "precision mediump float;\n"
                                         "uniform sampler2D u_texture;\n"
                                         "void main() { gl_FragColor = texture2D(u_texture, vec2(0.5)); }\n";
    GLuint stages[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    const char* sources[2] = {kVertex, kFragment};
    GLuint program = glCreateProgram();
    for (int i = 0; i < 2; ++i) {
        glShaderSource(stages[i], 1, &sources[i], nullptr);
        glCompileShader(stages[i]);
        glAttachShader(program, stages[i]);
    }
    // A binding takes effect at the next link, so it has to come before glLinkProgram.
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // A program that does not link costs nothing but the head start: the drawing is skipped and
    // set-up goes on.
    if (linked == GL_TRUE) {
        glBindFramebuffer(GL_FRAMEBUFFER, _screen.framebuffer);
        glViewport(0, 0, _width, _height);
        glUseProgram(program);
        glBindTexture(GL_TEXTURE_2D, _white);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // A triangle in the bottom-left corner with sides of 0.01 in clip space. On a screen 800
        // wide that is 0.01 / 2 * 800 = 4 pixels, enough to run the rasteriser.
        const GLfloat corner[6] = {-1.0f, -1.0f, -0.99f, -1.0f, -1.0f, -0.99f};
        glBindBuffer(GL_ARRAY_BUFFER, _buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corner, corner, GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDisableVertexAttribArray(0);
        // Makes the driver carry out the work now; a draw merely queued could be paid for by the
        // first frame after all.
        glFinish();
        glUseProgram(0);
        // Wipes the triangle, so the screen starts black.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDeleteProgram(program);
    glDeleteShader(stages[0]);
    glDeleteShader(stages[1]);
}

// Draws one small triangle for each usual draw state of each cached program, so that the driver
// builds what it needs for the pairing of program, blending and textures before a frame does.
// Returns the number of triangles drawn; 0 when not ready or when the scratch target could not be
// made.
int GlBackend::warmUpDrawStates() {
    if (!_ready || !makeCurrent()) return 0;
    flush();
    // makeTarget leaves this target's framebuffer bound, so the triangles land there and not in
    // the screen or a render target.
    Target scratch;
    if (!makeTarget(scratch, 4, 4)) return 0;
    glViewport(0, 0, 4, 4);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // One white texture per shape and sampling the states ask for.
    std::map<std::tuple<int, int, bool, bool>, GLuint> textures;
    auto textureOf = [&](const ShaderProgram::UnitSampling& u) {
        // A reference into the map: a fresh entry is 0, which means not made yet, and
        // glGenTextures below writes the name straight into it.
        GLuint& t = textures[{u.width, u.height, u.nearest, u.repeat}];
        if (t) return t;
        // Between 1 and 64 pixels a side: a state recorded at 2048 x 1024 is stood in for by 64 x
        // 64, which saves filling megabytes with white.
        const int w = std::clamp(u.width, 1, 64), h = std::clamp(u.height, 1, 64);
        const std::vector<uint8_t> white(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        const GLint filter = u.nearest ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = u.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return t;
    };
    const GlVertex corner[3] = {
        {0, 0, 0, 0, 255, 255, 255, 255}, {1, 0, 1, 0, 255, 255, 255, 255}, {0, 1, 0, 1, 255, 255, 255, 255}};
    int drawn = 0;
    for (ShaderProgram* program : ShaderProgramCache::getInstance()->getPrograms()) {
        if (program->getUsualDrawStates().empty()) continue;
        Compiled* c = compiled(program);
        if (!c || c != _programs[program->getId()].get()) continue; // it fell back: drawn as that one
        // The attributes beyond the three of every vertex, laid out after them as a draw lays
        // its extra attributes out: one float array each, of the declared size.
        std::vector<std::pair<GLuint, GLint>> extra;
        GLint count = 0;
        // Counts the attributes the linked program really uses; one that is declared but unused
        // may be missing.
        glGetProgramiv(c->program, GL_ACTIVE_ATTRIBUTES, &count);
        for (GLint i = 0; i < count; ++i) {
            char name[64] = {0};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveAttrib(c->program, static_cast<GLuint>(i), sizeof name - 1, nullptr, &size, &type,
                              name);
            // The loop index is not a location: GL numbers active attributes in an order of its
            // own, so the location is asked for by name.
            const GLint at = glGetAttribLocation(c->program, name);
            if (at < 0 || at >= _maxAttributes || at == static_cast<GLint>(kPosition) ||
                at == static_cast<GLint>(kColor) || at == static_cast<GLint>(kTexCoord))
                continue;
            // Types other than the three vectors count as one float.
            const GLint components = type == GL_FLOAT_VEC2   ? 2
                                     : type == GL_FLOAT_VEC3 ? 3
                                     : type == GL_FLOAT_VEC4 ? 4
                                                             : 1;
            extra.emplace_back(static_cast<GLuint>(at), components);
        }
        // Room for three vertices with up to four floats for each extra attribute, filled with
        // zeros. With one vec2 attribute that is 60 + 48 = 108 bytes, of which the attribute reads
        // the 24 after the corner.
        std::vector<uint8_t> upload(sizeof corner + extra.size() * 3 * 4 * sizeof(float), 0);
        std::memcpy(upload.data(), corner, sizeof corner);
        for (const ShaderProgram::DrawState& state : program->getUsualDrawStates()) {
            // The scratch target's size is passed in, because _viewWidth and _viewHeight still
            // describe the target bound before.
            applyDrawState(*c, state.blend, false, nullptr, 4, 4);
            // Its samplers on the units its draws give them (the program's own int uniforms).
            for (int location = 0; location < program->getUniformCount(); ++location) {
                // Set after applyDrawState, since glUniform writes to the program in use.
                const ShaderProgram::UniformValue value = program->getUniformValue(location);
                if (value.type != ShaderProgram::UniformValue::Type::Int) continue;
                const GLint at = glGetUniformLocation(c->program, program->getUniformName(location).c_str());
                if (at >= 0) glUniform1i(at, value.i);
            }
            for (size_t unit = 0; unit < state.units.size() && unit < 8; ++unit) {
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                glBindTexture(GL_TEXTURE_2D, textureOf(state.units[unit]));
            }
            if (state.units.empty()) glBindTexture(GL_TEXTURE_2D, _white);
            uploadVertices(upload.data(), upload.size());
            size_t offset = sizeof corner;
            for (const auto& [location, components] : extra) {
                glEnableVertexAttribArray(location);
                glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0,
                                      reinterpret_cast<const void*>(offset));
                offset += 3 * static_cast<size_t>(components) * sizeof(float);
            }
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++drawn;
            // An array left enabled would still be read from the buffer by later draws, whose data
            // is not laid out for it.
            for (const auto& [location, components] : extra)
                glDisableVertexAttribArray(location);
            // Starts at 1: unit 0 is bound anew by each draw, while the others would keep a
            // texture that is about to be deleted.
            for (size_t unit = 1; unit < state.units.size() && unit < 8; ++unit) {
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                glBindTexture(GL_TEXTURE_2D, 0);
            }
            glActiveTexture(GL_TEXTURE0);
        }
    }
    glFinish();
    for (auto& [shape, texture] : textures)
        glDeleteTextures(1, &texture);
    dropTarget(scratch);
    glUseProgram(0);
    // Brings back the framebuffer and view size of the target that was being drawn into before the
    // scratch one.
    selectTarget(getCurrentTarget());
    return drawn;
}

// Also serves as the clean-up of a half-made context, so each step allows for objects that do not
// exist. GL objects are deleted while the context can still be current; the tables are emptied in
// either case. A second call finds nothing left to do.
void GlBackend::destroy() {
    _maker.reset(); // its jobs made: none of the textures below is in its hands
    _makerTried = false;
    if (_context && makeCurrent()) {
        for (auto& [key, u] : _textures)
            glDeleteTextures(1, &u.texture);
        for (auto& [id, t] : _targets) {
            glDeleteFramebuffers(1, &t.framebuffer);
            glDeleteTextures(1, &t.texture);
        }
        for (Target& t : _spareTargets)
            dropTarget(t);
        for (auto& [id, c] : _programs)
            if (c->program) glDeleteProgram(c->program);
        if (_screen.framebuffer) glDeleteFramebuffers(1, &_screen.framebuffer);
        if (_screen.texture) glDeleteTextures(1, &_screen.texture);
        if (_white) glDeleteTextures(1, &_white);
        if (_buffer) glDeleteBuffers(1, &_buffer);
    }
    _textures.clear();
    _prepared.clear();
    _targets.clear();
    _spareTargets.clear();
    _programs.clear();
    _screen = Target();
    _white = 0;
    _buffer = 0;
    _ready = false;
    if (_context) {
        Context& c = *_context;
        if (c.sdl) {
            // The context is released before it is deleted, then the window goes, and then SDL's
            // video. _context is reset last because ownsVideo is read from it.
            SDL_GL_MakeCurrent(_window, nullptr);
            SDL_GL_DeleteContext(c.sdl);
        } else if (c.display != EGL_NO_DISPLAY) {
            eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (c.surface != EGL_NO_SURFACE) eglDestroySurface(c.display, c.surface);
            if (c.context != EGL_NO_CONTEXT) eglDestroyContext(c.display, c.context);
        }
    }
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (_context && _context->ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _context.reset();
}

// --- Frames -----------------------------------------------------------------------

void GlBackend::renderFrame(const RecordedFrame& frame) {
    // The base class calls the hooks without knowing of contexts, so this one is made current once
    // for the whole frame. A frame that comes before set-up is dropped.
    if (_ready && makeCurrent()) DrawingBackend::renderFrame(frame);
}

void GlBackend::renderOutsideFrame(const RecordedFrame& frame, size_t first) {
    if (_ready && makeCurrent()) DrawingBackend::renderOutsideFrame(frame, first);
}

void GlBackend::flushDeferred() {
    if (_ready && makeCurrent()) DrawingBackend::flushDeferred();
}

void GlBackend::prepareFrame() {
    // Looked up by name once a frame: the cache's reset makes new built-ins.
    _fallbackSource = builtin(ShaderProgramCache::kPositionTextureColor);
    // Entries are painted in their recorded order, so depth plays no part. With culling off,
    // winding does not matter: a mirrored quad or every second triangle of an unrolled strip still
    // shows.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
}

void GlBackend::beginScreen() {
    // glClear obeys the scissor. One left on by the last batch would leave the rest of the screen
    // with the previous picture.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlBackend::presentScreen() {
    // Needed without a window as well: draws still in the batch belong to the screen, and would
    // otherwise be missing from it.
    flush();
    if (!_window) return;
    // The screen's texture, copied whole onto the window.
    Compiled* copy = compiled(builtin(ShaderProgramCache::kPositionTexture));
    if (!copy) return;
    int w = _width, h = _height;
    // On a high-density display the drawable has more pixels than the window has points. The copy
    // is then stretched to it, with the screen's nearest sampling.
    SDL_GL_GetDrawableSize(_window, &w, &h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    const GLint whole[4] = {0, 0, w, h};
    // A view of 1 x 1 turns the projection into a map from the unit square to the whole window,
    // which is why the quad below uses corners of 0 and 1. kDisable copies without blending, so
    // the alpha left in the screen does not darken it.
    applyDrawState(*copy, kDisable, false, whole, 1, 1);
    glBindTexture(GL_TEXTURE_2D, _screen.texture);
    // Bottom-left, bottom-right, top-left, top-right, as a strip. Position and texture coordinates
    // agree because the screen is stored bottom-up, as GL's window is.
    const GlVertex quad[4] = {{0, 0, 0, 0, 255, 255, 255, 255},
                              {1, 0, 1, 0, 255, 255, 255, 255},
                              {0, 1, 0, 1, 255, 255, 255, 255},
                              {1, 1, 1, 1, 255, 255, 255, 255}};
    uploadVertices(quad, sizeof quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    SDL_GL_SwapWindow(_window);
    selectTarget(getCurrentTarget());
}

void GlBackend::frameFinished() {
    _lastDrawCalls = _drawCalls;
    _drawCalls = 0;
    // Textures asked for in advance get what the frame's own early uploads left of the allowance.
    // It is refilled after that, so one frame's uploads cannot draw on the next frame's share.
    uploadPrepared();
    _aheadLeft = kUploadAheadBytesPerFrame;
    evictUnused();
}

// Headless, the screen nobody reads is not drawn; its textures are held all the same, as a
// window's drawn frame holds them: kept from eviction, and uploaded a part a frame, so that
// the frame that reads the screen (a capture) does not make them all.
void GlBackend::screenLeftUndrawn(const RecordedFrame& frame, size_t first) {
    const Texture* last = nullptr;
    auto hold = [&](const Texture* texture, std::string_view key) {
        // Neighbouring sprites often share a sheet; remembering the last texture saves looking it
        // up for each of them.
        if (!texture || texture == last) return;
        last = texture;
        // A render target's picture already lives in GL, so there are no pixels to upload.
        if (isTargetKey(key)) return;
        const TextureFacts facts = textureFacts(texture);
        auto found = _textures.find(facts.key);
        // A copy that is whole and up to date only has its age reset. Anything else goes to
        // uploadAhead, as long as this frame has allowance left.
        if (found != _textures.end() && found->second.rows >= facts.height &&
            found->second.stamp.isOf(texture, facts)) {
            found->second.lastUsed = getFrameCount();
            return;
        }
        if (_aheadLeft > 0) uploadAhead(texture);
    };
    for (size_t i = first; i < frame.entries.size(); ++i) {
        const DrawEntry& e = frame.entries[i];
        // Only the markers are passed over; the entries between them are held like the rest.
        if (e.kind == DrawKind::TargetBegin || e.kind == DrawKind::TargetEnd) continue;
        hold(e.texture, e.textureKey);
        for (const BoundTexture& unit : e.textures)
            hold(unit.texture, unit.key);
    }
}

// --- Targets ----------------------------------------------------------------------

GlBackend::Target* GlBackend::makeTarget(Target& t, int width, int height, bool fromSpares) {
    // Three outcomes: a target already of this size is returned with its picture untouched; one
    // without a texture may take over a spare; otherwise storage is made, under the old names when
    // only the size changed. The last two leave the target's framebuffer bound and cleared, so the
    // caller has to select its own target again.
    if (t.texture && t.width == width && t.height == height) return &t;
    if (!t.texture && fromSpares) {
        // A released target of this size: its storage is made already (made anew, the driver
        // maps and clears every page of it).
        auto spare = std::find_if(_spareTargets.begin(), _spareTargets.end(),
                                  [&](const Target& s) { return s.width == width && s.height == height; });
        if (spare != _spareTargets.end()) {
            // The spare's sampling flags move with its texture, so they still describe the
            // parameters GL holds.
            t = std::move(*spare);
            _spareTargets.erase(spare);
            t.key.clear();
            glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
            glDisable(GL_SCISSOR_TEST);
            // The spare still shows the picture of its former owner.
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            ++_targetsReused;
            return &t;
        }
    }
    if (!t.texture) glGenTextures(1, &t.texture);
    if (!t.framebuffer) glGenFramebuffers(1, &t.framebuffer);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Matches the parameters just written. setSampling trusts these flags and skips the GL calls
    // when they agree.
    t.nearest = false;
    t.repeat = false;
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        // Both names go and the target is reset, so that a later attempt starts from nothing
        // instead of finding a texture that cannot be drawn into.
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.texture);
        t = Target();
        return nullptr;
    }
    // A new render target starts transparent, as a fresh render texture does.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Recorded once the storage is known to work, since the test at the top takes a matching size
    // as proof of it.
    t.width = width;
    t.height = height;
    return &t;
}

bool GlBackend::openTarget(const DrawEntry& e) {
    // Vertices waiting belong to the framebuffer bound now, and makeTarget may bind another.
    flush();
    Target& t = _targets[e.targetId];
    // The fraction is cut off: a size of 100.7 gives 100 pixels.
    const int w = static_cast<int>(e.targetSize.width), h = static_cast<int>(e.targetSize.height);
    if (!makeTarget(t, w, h)) {
        log("GlBackend: render target %u (%dx%d) could not be made", e.targetId, w, h);
        // The lookup above put an empty entry in the table; it is taken out again so that
        // bindTarget and textureFor do not find it.
        _targets.erase(e.targetId);
        selectTarget(getCurrentTarget());
        return false;
    }
    // textureFor recognises a render target by this key, so it is renewed whenever the target is
    // opened.
    t.key = e.textureKey;
    selectTarget(getCurrentTarget()); // making it bound its framebuffer
    return true;
}

void GlBackend::bindTarget(uint32_t id) {
    // Has to come before the view size below changes: flush builds its projection from _viewWidth
    // and _viewHeight, and would place the old target's vertices by the new target's size.
    flush();
    const Target* t = &_screen;
    if (id != 0) {
        auto it = _targets.find(id);
        // An unknown id leaves the current framebuffer bound.
        if (it == _targets.end()) return;
        t = &it->second;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
    glViewport(0, 0, t->width, t->height);
    _viewWidth = t->width;
    _viewHeight = t->height;
}

void GlBackend::clearTarget(const Color4F& c) {
    // Draws recorded before the clear must reach the target before it, or they would appear on top
    // of the cleared picture.
    flush();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
    _batch->scissorOn = false;
}

void GlBackend::releaseRenderTarget(uint32_t id) {
    auto it = _targets.find(id);
    if (it == _targets.end() || !makeCurrent()) return;
    // The screen takes over if the released target is the one being drawn into; otherwise later
    // draws would land in storage that now waits for another owner.
    if (getCurrentTarget() == id) selectTarget(0);
    flush(); // a batch may still read it
    Target spare = std::move(it->second);
    _targets.erase(it);
    keepSpare(std::move(spare));
}

// Makes storage in advance and puts it among the spares, where the next openTarget for a new
// target of this size finds it.
void GlBackend::prepareTargetStorage(int width, int height) {
    if (!_ready || width <= 0 || height <= 0 || width > 16384 || height > 16384 || !makeCurrent()) return;
    flush();
    Target t;
    // The false matters: allowed to use spares, makeTarget would take an existing one and
    // keepSpare would put it straight back, with nothing gained. Two calls therefore leave two
    // spares.
    if (makeTarget(t, width, height, false)) keepSpare(std::move(t));
    selectTarget(getCurrentTarget());
}

// Spares are kept in the order they were released, so the front is the oldest. A 1024 x 1024
// target takes 4 MiB: four fill the 16 MiB allowed and a fifth pushes out the first. A single
// target above the limit pushes out all of them, itself included.
void GlBackend::keepSpare(Target&& spare) {
    spare.key.clear();
    spare.lastUsed = getFrameCount();
    _spareTargets.push_back(std::move(spare));
    auto bytes = [](const Target& t) {
        return static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4;
    };
    size_t held = 0;
    for (const Target& t : _spareTargets)
        held += bytes(t);
    while (held > kSpareTargetBytes && !_spareTargets.empty()) { // the oldest go first
        held -= bytes(_spareTargets.front());
        dropTarget(_spareTargets.front());
        _spareTargets.erase(_spareTargets.begin());
    }
}

// Resetting the target drops its names, so a second call deletes nothing: GL ignores the name 0.
void GlBackend::dropTarget(Target& t) {
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.texture);
    t = Target();
}

// --- Textures ---------------------------------------------------------------------

void GlBackend::setSampling(GLuint texture, bool nearest, bool repeat, bool* nowNearest, bool* nowRepeat) {
    // The two flags mirror what GL holds for this texture, so a draw that samples it as before
    // costs no GL call and does not split the batch.
    if (*nowNearest == nearest && *nowRepeat == repeat) return;
    flush(); // the draws waiting sample it as it was
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    *nowNearest = nearest;
    *nowRepeat = repeat;
}

// The GL texture that shows `texture` (or the render target under `key`); the white pixel
// for a draw with no texture. `drawable` is false when the texture has nothing to show:
// no pixels, or the target being drawn into.
GLuint GlBackend::textureFor(const Texture* texture, std::string_view key, bool* drawable) {
    *drawable = true;
    if (!texture && key.empty()) return _white;
    TextureFacts facts = textureFacts(texture);
    if (!key.empty()) {
        for (auto& [id, t] : _targets) {
            if (t.key != key) continue;
            // A texture cannot be read while it is drawn into. The search ends here and goes on to
            // the texture's own pixels; if there are none, the draw is dropped.
            if (id == getCurrentTarget()) break;
            setSampling(t.texture, facts.nearest, facts.repeat, &t.nearest, &t.repeat);
            return t.texture;
        }
    }
    // releaseCopied gave these pixels up after copying them. While the GL copy is whole and still
    // of this texture, it serves without them.
    if (texture && !facts.pixels && facts.released) {
        // Its pixels live only in the copy made here; gone (forgotten), they are read again.
        auto copy = _textures.find(facts.key);
        if (copy != _textures.end() && copy->second.stamp.isOf(texture, facts) &&
            copy->second.rows >= facts.height) {
            setSampling(copy->second.texture, facts.nearest, facts.repeat, &copy->second.nearest,
                        &copy->second.repeat);
            copy->second.lastUsed = getFrameCount();
            return copy->second.texture;
        }
        // The facts are taken again because the pixel pointer has changed.
        if (texture->restorePixels()) facts = textureFacts(texture);
    }
    if (!texture || !facts.pixels || facts.width <= 0 || facts.height <= 0) {
        *drawable = false;
        return 0;
    }
    std::string_view name = facts.key.empty() ? std::string_view(key) : facts.key;
    auto found = _textures.find(name); // no string made per draw
    if (found == _textures.end()) found = _textures.emplace(std::string(name), Uploaded()).first;
    Uploaded& u = found->second;
    // The worker may still be making this copy's storage. The draw needs it now, so this can
    // block.
    finishMaking(u);
    // The key is the same but the stamp differs: another texture took the key, or this one changed
    // its picture.
    const bool stale = u.texture && !u.stamp.isOf(texture, facts);
    if (!u.texture || stale) {
        flush(); // a batch may still show the old picture
        if (!u.texture) glGenTextures(1, &u.texture);
        glBindTexture(GL_TEXTURE_2D, u.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Storage and pixels in one go, also when an outdated copy was only partly filled.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, facts.width, facts.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     facts.pixels);
        u.stamp.set(texture, facts);
        u.rows = facts.height;
        u.nearest = !facts.nearest; // forces the parameters below
        u.only = u.orphan = false;
        ++_uploads;
    } else if (u.rows < facts.height) {
        // uploadAhead has filled rows 0 to u.rows - 1. With 300 of 1024 rows there, the other 724
        // are written now, because this draw may show any of them.
        flush();
        uploadRows(u, facts, facts.height - u.rows); // the rest of a copy begun ahead
    }
    setSampling(u.texture, facts.nearest, facts.repeat, &u.nearest, &u.repeat);
    u.lastUsed = getFrameCount();
    // Comes after the last use of facts.pixels, since a release may free them. From the next draw
    // on, the branch for released textures above finds this copy.
    releaseCopied(u, texture, facts);
    return u.texture;
}

bool GlBackend::isTargetKey(std::string_view key) const {
    // A target's key may be empty as well, so an empty key is turned away before the search could
    // match it.
    if (key.empty()) return false;
    for (const auto& [id, t] : _targets)
        if (t.key == key) return true;
    return false;
}

// Writes the next rows from the top of the data. u.rows is both the number done and the index of
// the next one: for a texture 512 wide a row is 2048 bytes, so with 100 rows done the data starts
// at byte 204800. The storage must exist already.
void GlBackend::uploadRows(Uploaded& u, const TextureFacts& facts, int rows) {
    rows = std::min(rows, facts.height - u.rows);
    if (rows <= 0) return;
    const size_t rowBytes = static_cast<size_t>(facts.width) * 4;
    glBindTexture(GL_TEXTURE_2D, u.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, u.rows, facts.width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    facts.pixels + rowBytes * static_cast<size_t>(u.rows));
    u.rows += rows;
}

// Brings a texture's GL copy a step closer to complete. Whole tells the caller to stop asking,
// either because it is done or because nothing can be done ahead; Making means the worker has its
// storage; Later means this frame can do no more for it.
GlBackend::Ahead GlBackend::uploadAhead(const Texture* texture) {
    const TextureFacts facts = textureFacts(texture);
    if (!facts.pixels || facts.width <= 0 || facts.height <= 0 || facts.key.empty()) return Ahead::Whole;
    const size_t rowBytes = static_cast<size_t>(facts.width) * 4;
    auto found = _textures.find(facts.key);
    const bool make = found == _textures.end() || !found->second.stamp.isOf(texture, facts);
    const size_t bytes = rowBytes * static_cast<size_t>(facts.height);
    // Storage made by the worker is not charged to this frame's allowance. Made here, it is
    // charged as if all its bytes were uploaded.
    StorageMaker* maker = make ? storageMaker() : nullptr;
    if (make && !maker) {
        // Too much for one frame without a worker. Whole takes it off the queue, and its first
        // draw makes it.
        if (bytes > kLargestMadeAhead) return Ahead::Whole;
        // Waits only when part of the allowance is already spent. With 1 MiB left, a 1024 x 1024
        // texture (4 MiB) is put off; at the start of a frame it goes ahead even if it exceeds the
        // allowance, or it would be put off for good.
        if (bytes > _aheadLeft && _aheadLeft < kUploadAheadBytesPerFrame) return Ahead::Later;
    }
    flush();
    if (found == _textures.end()) found = _textures.emplace(std::string(facts.key), Uploaded()).first;
    Uploaded& u = found->second;
    if (make) {
        finishMaking(u); // of a picture this one replaces
        if (maker) {
            // A name of its own: the draws of the old picture may still be waiting for the GPU.
            if (u.texture) glDeleteTextures(1, &u.texture);
            glGenTextures(1, &u.texture);
            u.making = maker->make(u.texture, facts.width, facts.height);
        } else {
            // The counter is unsigned, so at most what is left is taken off; a plain subtraction
            // would wrap to a huge allowance.
            _aheadLeft -= std::min(_aheadLeft, bytes);
            if (!u.texture) glGenTextures(1, &u.texture);
            glBindTexture(GL_TEXTURE_2D, u.texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, facts.width, facts.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
        }
        // The copy counts as this picture's from here on, although it has no rows yet. A draw that
        // comes early then sees too few rows in textureFor and fills in the rest, instead of
        // making the texture again.
        u.stamp.set(texture, facts);
        u.rows = 0;
        u.nearest = !facts.nearest; // its first draw sets the parameters
        u.only = u.orphan = false;
        ++_uploads;
    }
    u.lastUsed = getFrameCount();
    if (u.making) {
        // Its rows from the frame after the one that asked, once the storage is there.
        if (make || !_maker->isMade(u.making)) return Ahead::Making;
        u.making = 0;
    }
    // The driver holds the textures' lock while it makes a storage: rows written meanwhile
    // would wait for it.
    if (_maker && !_maker->isIdle()) return Ahead::Later;
    const int before = u.rows;
    // At least one row, so that a row wider than the allowance still gets through. At 4096 pixels
    // a row is 16384 bytes: 100000 bytes left give six rows, 10000 give one.
    if (_aheadLeft > 0) uploadRows(u, facts, static_cast<int>(std::max<size_t>(1, _aheadLeft / rowBytes)));
    // Charges the rows really written, which may be fewer than asked for at the end of the
    // picture.
    _aheadLeft -= std::min(_aheadLeft, rowBytes * static_cast<size_t>(u.rows - before));
    u.lastUsed = getFrameCount();
    releaseCopied(u, texture, facts);
    return u.rows >= facts.height ? Ahead::Whole : Ahead::Later;
}

// A whole copy of a texture read from a file: its pixels need not be held twice.
void GlBackend::releaseCopied(Uploaded& u, const Texture* texture, const TextureFacts& facts) {
    // The copy must be complete first, because afterwards it is the one place that holds the
    // picture until the pixels are restored.
    if (!_releasesCopiedPixels || u.only || !facts.pixels || u.rows < facts.height) return;
    // The texture may refuse; its pixels then stay, and the copy can be evicted by age like
    // others.
    if (!texture->releasePixels()) return;
    u.stamp.pixels = nullptr; // what textureFacts reports from now on
    // Exempts the copy from eviction by age in evictUnused, for as long as its texture lives.
    u.only = true;
}

// Starts the worker at its first use. An attempt that failed is remembered, so callers get null at
// once and make the storage themselves; destroy clears that memory for the next context.
GlBackend::StorageMaker* GlBackend::storageMaker() {
    if (_maker || _makerTried) return _maker.get();
    _makerTried = true;
    // Off-screen EGL without a surface only: a window's context is SDL's, bound to its window.
    if (!_context || _context->sdl || _context->surface != EGL_NO_SURFACE || !_context->config)
        return nullptr;
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // Passing the backend's context as the one to share with makes texture names common to both,
    // so the worker can fill in a name generated on the game thread.
    EGLContext shared = eglCreateContext(_context->display, _context->config, _context->context, attributes);
    if (shared == EGL_NO_CONTEXT) {
        log("GlBackend: no context to make textures ahead in (EGL error 0x%04X): the frames make them",
            eglGetError());
        return nullptr;
    }
    _maker.reset(new StorageMaker());
    // Both are set before the thread starts, as main reads them without the lock.
    _maker->display = _context->display;
    _maker->context = shared;
    StorageMaker* maker = _maker.get();
    // The raw pointer stays valid because the maker's destructor joins the thread before the
    // object goes away.
    _maker->thread = std::thread([maker] { maker->main(); });
    return maker;
}

// Returns with the storage there and the texture free to use or delete, blocking the game thread
// if the worker is behind. Copies with no job pending pass straight through.
void GlBackend::finishMaking(Uploaded& u) {
    if (!u.making) return;
    if (!_maker->isMade(u.making)) {
        logTiming("GlBackend: waiting for the storage of a texture made ahead");
        _maker->waitFor(u.making);
    }
    u.making = 0;
}

void GlBackend::waitForStorageMadeAhead() {
    if (!_maker) return;
    uint64_t last = 0;
    // Jobs finish in order, so waiting for the highest id covers the earlier ones. The ids stay in
    // the entries; uploadAhead or finishMaking clears them later.
    for (auto& [key, u] : _textures)
        last = std::max(last, u.making);
    if (last) _maker->waitFor(last);
}

void GlBackend::prepareTexture(const std::string& key) {
    // A key already in the queue keeps its place, so asking again each frame does no harm. The
    // upload itself happens at the end of frames.
    if (key.empty() || std::find(_prepared.begin(), _prepared.end(), key) != _prepared.end()) return;
    _prepared.push_back(key);
}

void GlBackend::uploadPrepared() {
    // The cache is fetched only when something is queued, so most frames do not reach for the
    // Director at all.
    TextureCache* cache = _prepared.empty() ? nullptr : Director::getInstance()->getTextureCache();
    // In turn; one whose storage is being made lets the next ones start theirs.
    for (auto it = _prepared.begin(); cache && it != _prepared.end() && _aheadLeft > 0;) {
        // The key is looked up anew each frame, because the texture may have gone since it was
        // asked for; such a key leaves the queue as if it were done.
        const Texture* texture = cache->getTextureForKey(*it);
        const Ahead ahead = texture ? uploadAhead(texture) : Ahead::Whole;
        // Stopping keeps the order of the requests: a smaller texture further back does not
        // overtake the one being filled.
        if (ahead == Ahead::Later) break; // the rest in later frames
        it = ahead == Ahead::Whole ? _prepared.erase(it) : it + 1;
    }
}

void GlBackend::forgetTexture(const std::string& key) {
    auto it = _textures.find(key);
    if (it == _textures.end() || !makeCurrent()) return;
    // The name must not be deleted while the worker may be binding it.
    finishMaking(it->second);
    // The batch holds the GL name, and vertices still waiting may need the picture.
    flush();
    glDeleteTextures(1, &it->second.texture);
    _textures.erase(it);
}

void GlBackend::textureDestroyed(const void* owner, const std::string& key) {
    auto it = _textures.find(key);
    // A newer texture may have taken the key by now; its copy must outlive the old one.
    if (it == _textures.end() || it->second.stamp.owner != owner) return;
    it->second.stamp.owner = nullptr; // another texture at the same address is not this one
    // Only marked, with no GL call, so a texture may die while another context is current.
    // evictUnused deletes the copy later.
    it->second.orphan = true;
}

void GlBackend::evictUnused() {
    const uint64_t now = getFrameCount();
    // A scene's sheets all go stale (or die in a purge) in the same frame: a few a frame, so
    // that no frame frees them all. A copy that is its texture's only one stays while it lives.
    int evicted = 0;
    // With fifty sheets dying together, two a frame take 25 frames. An orphan goes whatever its
    // age; a live texture's copy has to be unused for more than 600 frames and must not be its
    // only one.
    for (auto it = _textures.begin(); it != _textures.end() && evicted < kEvictionsPerFrame;) {
        const Uploaded& u = it->second;
        if (u.making && !_maker->isMade(u.making)) {
            ++it; // its storage is in the maker's hands: a later frame's
        } else if (u.orphan || (!u.only && now - u.lastUsed > kEvictAfterFrames)) {
            glDeleteTextures(1, &it->second.texture);
            it = _textures.erase(it);
            ++evicted;
        } else {
            ++it;
        }
    }
    // A spare target unused long enough is dropped, one a frame.
    for (auto it = _spareTargets.begin(); it != _spareTargets.end(); ++it) {
        if (now - it->lastUsed > kSpareTargetFrames) {
            dropTarget(*it);
            _spareTargets.erase(it);
            // One erase ends the loop, which keeps the cost of a frame low and also avoids using
            // the iterator the erase made invalid.
            break;
        }
    }
    // A program the shader cache still holds stays compiled (with what the driver made for its
    // draws): a pause's blur, drawn once in a while, finds it ready.
    for (auto it = _programs.begin(); it != _programs.end();) {
        if (now - it->second->lastUsed > kEvictAfterFrames &&
            !ShaderProgramCache::getInstance()->holdsProgram(it->first)) {
            if (it->second->program) glDeleteProgram(it->second->program);
            it = _programs.erase(it);
        } else {
            ++it;
        }
    }
}

// --- Programs ---------------------------------------------------------------------

bool GlBackend::compile(Compiled& c, const ShaderProgram& program) {
    // Returns the compiled shader, or 0 after logging and deleting it.
    auto stage = [&](GLenum type, const std::string& source, const char* what) -> GLuint {
        GLuint shader = glCreateShader(type);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok == GL_TRUE) return shader;
        char info[1024] = {0};
        glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
        logError("GlBackend: program %s: the %s shader does not compile (drawn as texture x colour): %s",
                 program.getName().c_str(), what, info);
        glDeleteShader(shader);
        return 0;
    };
    GLuint vertex = stage(GL_VERTEX_SHADER, program.getVertexSource(), "vertex");
    // The fragment stage is not tried when the vertex stage failed, so one 0 below stands for
    // either failure.
    GLuint fragment = vertex ? stage(GL_FRAGMENT_SHADER, program.getFragmentSource(), "fragment") : 0;
    if (!fragment) {
        if (vertex) glDeleteShader(vertex);
        return false;
    }
    c.program = glCreateProgram();
    glAttachShader(c.program, vertex);
    glAttachShader(c.program, fragment);
    // Must come before linking to take effect. The locations recorded in the entries' extra
    // attributes then hold for the GL program as well.
    for (const auto& [name, location] : program.getAttribLocations())
        glBindAttribLocation(c.program, static_cast<GLuint>(location), name.c_str());
    glLinkProgram(c.program);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(c.program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[1024] = {0};
        glGetProgramInfoLog(c.program, sizeof info - 1, nullptr, info);
        logError("GlBackend: program %s does not link (drawn as texture x colour): %s",
                 program.getName().c_str(), info);
        glDeleteProgram(c.program);
        c.program = 0;
        return false;
    }
    // Either is -1 when the shader does not use that uniform, and applyDrawState then leaves it
    // alone.
    c.mvp = glGetUniformLocation(c.program, ShaderProgram::kUniformMVP);
    c.texture = glGetUniformLocation(c.program, "u_texture");
    return true;
}

// Finds or compiles the GL program for `program`, and gives the fallback for null or for one that
// failed. The result may therefore belong to another program, which callers that set uniforms have
// to check.
GlBackend::Compiled* GlBackend::compiled(const ShaderProgram* program) {
    if (!program) return fallbackProgram();
    auto it = _programs.find(program->getId());
    if (it == _programs.end()) {
        flush();
        auto made = std::make_unique<Compiled>();
        made->failed = !compile(*made, *program);
        it = _programs.emplace(program->getId(), std::move(made)).first;
    }
    Compiled* c = it->second.get();
    c->lastUsed = getFrameCount();
    if (!c->failed) return c;
    // When the fallback itself is what failed there is nothing left to try. Null ends what would
    // otherwise be an endless recursion through fallbackProgram.
    return program == _fallbackSource ? nullptr : fallbackProgram();
}

GlBackend::Compiled* GlBackend::fallbackProgram() {
    // Covers draws that come before prepareFrame has looked it up.
    if (!_fallbackSource) _fallbackSource = builtin(ShaderProgramCache::kPositionTextureColor);
    return _fallbackSource ? compiled(_fallbackSource) : nullptr;
}

const ShaderProgram* GlBackend::builtin(const char* name) {
    return ShaderProgramCache::getInstance()->getProgram(name);
}

// --- Drawing ----------------------------------------------------------------------

void GlBackend::applyBlend(const BlendFunc& blend) {
    // (one, zero) replaces: without blending the rasteriser does not read what lies beneath.
    if (blend == kDisable) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(factorOf(blend.source), factorOf(blend.destination));
}

// Sets everything a draw call needs except textures and vertices. A view size of 0 or less means
// the bound target's size; presentScreen and warmUpDrawStates pass their own.
void GlBackend::applyDrawState(const Compiled& c, const BlendFunc& blend, bool scissorOn,
                               const GLint* scissor, int viewWidth, int viewHeight) {
    if (scissorOn) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    applyBlend(blend);
    glUseProgram(c.program);
    float mvp[16];
    // Sent at every draw, because uniforms stay with the program: one last used on a target of
    // another size would still hold that target's projection.
    projectionFor(viewWidth > 0 ? viewWidth : _viewWidth, viewHeight > 0 ? viewHeight : _viewHeight, mvp);
    if (c.mvp >= 0) glUniformMatrix4fv(c.mvp, 1, GL_FALSE, mvp);
    if (c.texture >= 0) glUniform1i(c.texture, 0);
}

// The data starts with GlVertex records and may be followed by extra attributes, which the caller
// describes itself. A whole new buffer is specified each time, so the driver need not wait for
// earlier draws that still read the old contents.
void GlBackend::uploadVertices(const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kTexCoord);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), nullptr);
    // With a stride of 20 bytes the position is at 0, the texture coordinates at 8 and the colour
    // at 16.
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          reinterpret_cast<const void*>(offsetof(GlVertex, u)));
    // GL_TRUE scales the bytes to the range 0 to 1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex),
                          reinterpret_cast<const void*>(offsetof(GlVertex, r)));
}

void GlBackend::setScissor(const DrawEntry& e) {
    Batch& b = *_batch;
    // Only noted in the batch. GL's scissor changes when something is drawn, and vertices already
    // waiting keep theirs.
    b.nextScissorOn = e.scissorEnabled;
    if (!e.scissorEnabled) return;
    // Rounds the edges and takes the size from them, so rectangles that touch stay in contact.
    // From 10.4 to 20.6 gives 10 to 21, 11 wide, and a neighbour that starts at 20.6 starts at 21
    // too.
    const long x0 = std::lround(e.scissor.getMinX()), x1 = std::lround(e.scissor.getMaxX());
    const long y0 = std::lround(e.scissor.getMinY()), y1 = std::lround(e.scissor.getMaxY());
    b.nextScissor[0] = static_cast<GLint>(x0);
    b.nextScissor[1] = static_cast<GLint>(y0);
    // An inside-out rectangle becomes an empty one, which draws nothing; glScissor rejects a
    // negative size with an error.
    b.nextScissor[2] = static_cast<GLint>(std::max(0L, x1 - x0));
    b.nextScissor[3] = static_cast<GLint>(std::max(0L, y1 - y0));
}

void GlBackend::drawItem(const DrawEntry& e) {
    // First, because both the batched and the single draws below read the scissor it leaves in the
    // batch.
    setScissor(e);
    if (e.kind == DrawKind::Placeholder) {
        drawPlaceholder(e);
        return;
    }
    // The batch has no place for uniforms, extra texture units or attributes, so an entry with any
    // of them cannot share a draw call, even when its program is a built-in one.
    const bool own = (e.program && !e.program->isBuiltin()) || !e.uniforms.empty() || !e.textures.empty() ||
                     !e.attributes.empty();
    if (own) {
        drawWithOwnProgram(e);
    } else if (e.kind == DrawKind::Quad) {
        drawQuad(e);
    } else {
        drawGeometry(e);
    }
}

void GlBackend::finishEntries() {
    flush();
}

void GlBackend::drawQuad(const DrawEntry& e) {
    if (e.vertices.size() < 4) return;
    bool drawable = true;
    // The texture and the program are fetched before the batch is compared, because fetching
    // either can flush or change the texture's sampling.
    const GLuint texture = textureFor(e.texture, e.textureKey, &drawable);
    if (!drawable) return;
    Compiled* program = compiled(e.program);
    if (!program) return;
    const BlendFunc blend = e.blend;
    Batch& b = *_batch;
    if (!b.continues(GL_TRIANGLES, program, texture, blend, 1.0f)) {
        flush();
        b.start(GL_TRIANGLES, program, texture, blend, 1.0f);
    }
    const GlVertex bl = glVertex(e.vertices[0]), br = glVertex(e.vertices[1]), tl = glVertex(e.vertices[2]),
                   tr = glVertex(e.vertices[3]);
    // Two triangles with the diagonal's corners repeated: six vertices instead of four, so that
    // any number of quads can join in one call, which strips could not.
    b.vertices.insert(b.vertices.end(), {bl, br, tl, tl, br, tr});
}

void GlBackend::drawGeometry(const DrawEntry& e) {
    const size_t n = e.vertices.size();
    const bool lines = e.primitive == Primitive::Lines || e.primitive == Primitive::LineStrip;
    // Too few vertices for a single line or triangle.
    if (n < (lines ? 2u : 3u)) return;
    bool drawable = true;
    const GLuint texture = textureFor(e.texture, e.textureKey, &drawable);
    if (!drawable) return;
    Compiled* program = compiled(e.program);
    if (!program) return;
    const GLenum mode = lines ? GL_LINES : GL_TRIANGLES;
    // Fixed at 1 for triangles, so that a recorded width they do not use cannot split the batch.
    const float width = lines ? e.lineWidth : 1.0f;
    Batch& b = *_batch;
    if (!b.continues(mode, program, texture, e.blend, width)) {
        flush();
        b.start(mode, program, texture, e.blend, width);
    }
    switch (e.primitive) {
    case Primitive::Triangles:
        // Vertices beyond the last full triangle are ignored: of seven, six are drawn.
        for (size_t i = 0; i + 2 < n; i += 3)
            b.vertices.insert(b.vertices.end(), {glVertex(e.vertices[i]), glVertex(e.vertices[i + 1]),
                                                 glVertex(e.vertices[i + 2])});
        break;
    case Primitive::TriangleStrip:
        // Strips are unrolled so that they can join a batch: five vertices make three triangles,
        // nine vertices. The winding alternates, which is harmless with culling off.
        for (size_t i = 0; i + 2 < n; ++i)
            b.vertices.insert(b.vertices.end(), {glVertex(e.vertices[i]), glVertex(e.vertices[i + 1]),
                                                 glVertex(e.vertices[i + 2])});
        break;
    case Primitive::Lines:
        for (size_t i = 0; i + 1 < n; i += 2)
            b.vertices.insert(b.vertices.end(), {glVertex(e.vertices[i]), glVertex(e.vertices[i + 1])});
        break;
    case Primitive::LineStrip:
        // Each inner point ends one segment and starts the next: four points give three segments,
        // six vertices.
        for (size_t i = 0; i + 1 < n; ++i)
            b.vertices.insert(b.vertices.end(), {glVertex(e.vertices[i]), glVertex(e.vertices[i + 1])});
        break;
    }
}

void GlBackend::drawPlaceholder(const DrawEntry& e) {
    if (e.vertices.size() < 4) return;
    Compiled* program = fallbackProgram();
    if (!program) return;
    const Color4B base = placeholderColor(e.label);
    const Color4B& tint = e.vertices[0].color;
    // The tint scales the label's colour: 200 with a tint of 128 gives 200 * 128 / 255 = 100. The
    // edge below takes a third of that, 33.
    const Color4B fill(static_cast<uint8_t>(base.r * tint.r / 255),
                       static_cast<uint8_t>(base.g * tint.g / 255),
                       static_cast<uint8_t>(base.b * tint.b / 255), tint.a);
    const Color4B edge(static_cast<uint8_t>(fill.r / 3), static_cast<uint8_t>(fill.g / 3),
                       static_cast<uint8_t>(fill.b / 3), tint.a);
    Batch& b = *_batch;
    // Switches the batch between triangles and lines, flushing in between, which keeps the fill,
    // outline and label in that order.
    auto begin = [&](GLenum mode) {
        if (b.continues(mode, program, _white, kAlphaNonPremultiplied, 1.0f)) return;
        flush();
        b.start(mode, program, _white, kAlphaNonPremultiplied, 1.0f);
    };
    auto at = [](const Vec2& p, const Color4B& c) {
        // The middle of the white texture, so the vertex colour alone decides the result.
        return GlVertex{p.x, p.y, 0.5f, 0.5f, c.r, c.g, c.b, c.a};
    };
    const Vec2 bl = e.vertices[0].position, br = e.vertices[1].position, tl = e.vertices[2].position,
               tr = e.vertices[3].position;
    begin(GL_TRIANGLES);
    b.vertices.insert(b.vertices.end(),
                      {at(bl, fill), at(br, fill), at(tl, fill), at(tl, fill), at(br, fill), at(tr, fill)});
    // The outline as one-pixel lines through the centres of the pixels right of and below
    // each corner, where the software backend draws it.
    begin(GL_LINES);
    const Vec2 half(0.5f, -0.5f);
    // The first corner is repeated at the end, so that four segments close the outline.
    const Vec2 corners[5] = {bl + half, br + half, tr + half, tl + half, bl + half};
    for (int k = 0; k < 4; ++k)
        b.vertices.insert(b.vertices.end(), {at(corners[k], edge), at(corners[k + 1], edge)});
    // The label from the top-left corner, one small quad per lit pixel of the 3x5 font.
    const Rect box = e.getBounds();
    // The smallest box with a label, 8 x 9, holds a margin of two pixels and one glyph.
    if (box.size.width < 8 || box.size.height < 9) return;
    begin(GL_TRIANGLES);
    const Color4B ink(255, 255, 255, tint.a);
    // Snapped to whole pixels, so that each unit quad of the label covers exactly one pixel.
    const float x = std::floor(box.getMinX() + 2), top = std::floor(box.getMaxY() - 2);
    // A glyph takes three columns and one of space. A box 50 wide has 46 / 4 = 11 places; the
    // characters beyond them are left out.
    const int fit = static_cast<int>(box.size.width - 4) / 4;
    for (int i = 0; i < static_cast<int>(e.label.size()) && i < fit; ++i) {
        const uint16_t bits = glyphFor(e.label[static_cast<size_t>(i)]);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Fifteen bits, row by row from the top left: row 0, column 0 is bit 4 * 3 + 2 =
                // 14, and row 4, column 2 is bit 0.
                if (!(bits & (1u << ((4 - row) * 3 + (2 - col))))) continue;
                const float px = x + static_cast<float>(i * 4 + col);
                const float py = top - static_cast<float>(row) - 1.0f;
                const Vec2 p0(px, py), p1(px + 1, py), p2(px, py + 1), p3(px + 1, py + 1);
                b.vertices.insert(b.vertices.end(), {at(p0, ink), at(p1, ink), at(p2, ink), at(p2, ink),
                                                     at(p1, ink), at(p3, ink)});
            }
        }
    }
}

// Sends the waiting vertices in one draw call and empties the batch. The batch's state is kept, so
// a following draw with the same state goes on collecting without a new start. Calling it with
// nothing waiting changes no GL state, which makes it cheap to call as a precaution.
void GlBackend::flush() {
    Batch& b = *_batch;
    if (b.vertices.empty() || !b.program) {
        b.vertices.clear();
        return;
    }
    applyDrawState(*b.program, b.blend, b.scissorOn, b.scissor);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    uploadVertices(b.vertices.data(), b.vertices.size() * sizeof(GlVertex));
    if (b.mode == GL_LINES) glLineWidth(b.lineWidth);
    glDrawArrays(b.mode, 0, static_cast<GLsizei>(b.vertices.size()));
    // The width belongs to the context, not to the draw, so it is put back to 1 for those that do
    // not set it.
    if (b.mode == GL_LINES && b.lineWidth != 1.0f) glLineWidth(1.0f);
    ++_drawCalls;
    b.vertices.clear();
}

// A draw with a program of the game's, or with uniforms, attributes or texture units of its
// own: one draw call with exactly what it recorded.
void GlBackend::drawWithOwnProgram(const DrawEntry& e) {
    // Entries show in the order recorded, so the ones waiting in the batch have to be drawn before
    // this one.
    flush();
    const size_t n = e.vertices.size();
    if (n == 0 || (e.kind == DrawKind::Quad && n < 4)) return;
    bool drawable = true;
    const GLuint texture = textureFor(e.texture, e.textureKey, &drawable);
    if (!drawable) return;
    Compiled* c = compiled(e.program);
    if (!c) return;
    auto own = e.program ? _programs.find(e.program->getId()) : _programs.end();
    // True when the program to be used is not the entry's own. The recorded uniform locations mean
    // nothing to the fallback, so they are left out then.
    const bool fellBack = own == _programs.end() || c != own->second.get();
    Batch& b = *_batch;

    applyDrawState(*c, e.blend, b.nextScissorOn, b.nextScissor);
    if (!fellBack) {
        for (const RecordedUniform& u : e.uniforms) {
            if (u.location < 0) continue;
            // Grown on demand, with -2 for the places in between, so each name is looked up in GL
            // once per program.
            if (c->locations.size() <= static_cast<size_t>(u.location))
                c->locations.resize(static_cast<size_t>(u.location) + 1, -2);
            GLint& at = c->locations[static_cast<size_t>(u.location)];
            if (at == -2) {
                const std::string name = e.program->getUniformName(u.location);
                // The matrix has just been set by applyDrawState for the bound target; -1 keeps a
                // recorded value from overwriting it. GL also answers -1 for a uniform the shader
                // does not use.
                at = name == ShaderProgram::kUniformMVP ? -1 : glGetUniformLocation(c->program, name.c_str());
            }
            if (at < 0) continue;
            using Type = ShaderProgram::UniformValue::Type;
            switch (u.value.type) {
            case Type::Int:
                glUniform1i(at, u.value.i);
                break;
            case Type::Float:
                glUniform1f(at, u.value.f[0]);
                break;
            case Type::Vec2:
                glUniform2f(at, u.value.f[0], u.value.f[1]);
                break;
            case Type::Vec3:
                glUniform3f(at, u.value.f[0], u.value.f[1], u.value.f[2]);
                break;
            case Type::Vec4:
                glUniform4f(at, u.value.f[0], u.value.f[1], u.value.f[2], u.value.f[3]);
                break;
            case Type::None:
                break;
            }
        }
    }
    for (const BoundTexture& unit : e.textures) {
        // Unit 0 belongs to the entry's main texture, bound after this loop; units 1 to 7 are
        // served here.
        if (unit.unit <= 0 || unit.unit >= 8) continue;
        bool shows = true;
        GLuint other = textureFor(unit.texture, unit.key, &shows);
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit.unit));
        // A second texture with nothing to show is replaced by white, and the draw still takes
        // place. A missing main texture, by contrast, drops the draw above.
        glBindTexture(GL_TEXTURE_2D, shows ? other : _white);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);

    // Vertices as they came (a quad as a strip: bl, br, tl, tr), then each extra attribute.
    b.own.clear();
    for (const Vertex& v : e.vertices)
        b.own.push_back(glVertex(v));
    // Vertices first, then each attribute as a block of its own. A quad with one vec2 attribute
    // takes 4 * 20 = 80 bytes and then 4 * 2 * 4 = 32, so the buffer holds 112 and the attribute
    // starts at 80.
    size_t bytes = b.own.size() * sizeof(GlVertex);
    size_t extraBytes = 0;
    for (const ExtraAttribute& a : e.attributes)
        extraBytes += a.values.size() * sizeof(float);
    b.upload.resize(bytes + extraBytes);
    std::memcpy(b.upload.data(), b.own.data(), bytes);
    size_t offset = bytes;
    for (const ExtraAttribute& a : e.attributes) {
        std::memcpy(b.upload.data() + offset, a.values.data(), a.values.size() * sizeof(float));
        offset += a.values.size() * sizeof(float);
    }
    uploadVertices(b.upload.data(), b.upload.size());
    offset = bytes;
    for (const ExtraAttribute& a : e.attributes) {
        const size_t at = offset;
        // Moved on before the test below, so that skipping an attribute does not shift the ones
        // after it.
        offset += a.values.size() * sizeof(float);
        if (a.location >= _maxAttributes) continue; // beyond what this GPU has: the shader reads 0
        const GLuint location = static_cast<GLuint>(a.location);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, a.components, GL_FLOAT, GL_FALSE, 0,
                              reinterpret_cast<const void*>(at));
    }
    GLenum mode = GL_TRIANGLE_STRIP;
    GLsizei count = static_cast<GLsizei>(n);
    if (e.kind == DrawKind::Geometry) {
        switch (e.primitive) {
        case Primitive::Triangles:
            mode = GL_TRIANGLES;
            break;
        case Primitive::TriangleStrip:
            mode = GL_TRIANGLE_STRIP;
            break;
        case Primitive::Lines:
            mode = GL_LINES;
            break;
        case Primitive::LineStrip:
            mode = GL_LINE_STRIP;
            break;
        }
    } else {
        // A quad is its first four vertices, even if the entry holds more.
        count = 4;
    }
    const bool lines = mode == GL_LINES || mode == GL_LINE_STRIP;
    if (lines) glLineWidth(e.lineWidth);
    glDrawArrays(mode, 0, count);
    if (lines && e.lineWidth != 1.0f) glLineWidth(1.0f);
    ++_drawCalls;
    // Undoes exactly the arrays enabled above; one left on would make later batched draws read
    // past their own data.
    for (const ExtraAttribute& a : e.attributes)
        if (a.location < _maxAttributes) glDisableVertexAttribArray(static_cast<GLuint>(a.location));
    for (const BoundTexture& unit : e.textures) {
        if (unit.unit <= 0 || unit.unit >= 8) continue;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit.unit));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
}

// --- Reading back -----------------------------------------------------------------

std::vector<uint8_t> GlBackend::readPixels() {
    FramePixels pixels;
    // A failed read gives an empty vector, which sets it apart from a black picture.
    if (!readFramePixels(pixels)) return {};
    // readFramePixels leaves the rows bottom-up; they are put in the promised top-down order here,
    // on the calling thread.
    pixels.normalize();
    return std::move(pixels.rgba);
}

bool GlBackend::readFramePixels(FramePixels& pixels) {
    // Cleared before anything can fail, so a refused read does not leave the size of an earlier
    // picture.
    pixels.width = pixels.height = 0;
    if (!_ready || !makeCurrent()) {
        pixels.rgba.clear();
        return false;
    }
    // The last frame may have left its screen undrawn; it is drawn now, before its pixels are
    // read.
    drawUndrawnScreen();
    flush();
    // Into the storage of an earlier read when it has the size: a fresh one costs the game
    // thread a page fault every 4 KiB.
    pixels.rgba.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, _screen.framebuffer);
    // RGBA rows are multiples of four bytes at any width, so this alignment adds no padding and
    // the buffer size above is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
    selectTarget(getCurrentTarget());
    pixels.width = _width;
    pixels.height = _height;
    pixels.bottomUp = true; // turned by the reader, off the game thread
    pixels.opaque = true;   // a screen shows no alpha: what blending left there is not part of it
    return true;
}

Color4B GlBackend::readPixel(int x, int y) {
    // The bounds are tested first: glReadPixels leaves pixels outside the framebuffer undefined,
    // and this call promises black.
    if (!_ready || x < 0 || y < 0 || x >= _width || y >= _height || !makeCurrent())
        return Color4B(0, 0, 0, 255);
    drawUndrawnScreen();
    flush();
    uint8_t p[4] = {0, 0, 0, 255};
    glBindFramebuffer(GL_FRAMEBUFFER, _screen.framebuffer);
    // Both the caller and GL count y from the bottom, so the row needs no turning.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    selectTarget(getCurrentTarget());
    return Color4B(p[0], p[1], p[2], 255);
}

} // namespace engine
