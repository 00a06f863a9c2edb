#include "HostBackend.h"

#include "engine/base/Log.h"
#include "engine/render/GlBackend.h"
#include "engine/render/SdlBackend.h"

namespace host {

namespace {

template <typename Backend> std::unique_ptr<engine::DrawingBackend> open(const HostOptions& o) {
    auto backend = std::make_unique<Backend>();
    const bool made = o.headless ? backend->createOffscreen(o.width, o.height)
                                 : backend->createWindow("skerrin", o.width, o.height);
    if (!made) return nullptr;
    return backend;
}

} // namespace

std::unique_ptr<engine::DrawingBackend> openBackend(const HostOptions& options) {
    if (options.renderer == HostRenderer::Gl) {
        if (auto gl = open<engine::GlBackend>(options)) {
            // The host's only drawing backend: a sheet's pixels are not kept beside its copy.
            static_cast<engine::GlBackend*>(gl.get())->setReleasesCopiedPixels(true);
            return gl;
        }
        engine::logWarning("skerrin: no OpenGL ES context could be made; drawing with the software renderer");
    }
    return open<engine::SdlBackend>(options);
}

} // namespace host
