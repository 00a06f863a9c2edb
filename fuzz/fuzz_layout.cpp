// Layout files on arbitrary bytes: parse, build the tree, take it apart again.
#include <cstddef>
#include <cstdint>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/LayoutReader.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LayoutReader* reader = [] {
        engine::setLogToStderr(false);
        // A window, so relative values have something to be fractions of.
        auto* view = engine::GLView::create("fuzz");
        view->setFrameSize(480, 320);
        engine::Director::getInstance()->setView(view);
        // The real sheets and fonts, so that sprites, labels and menu items get built from
        // the fuzzed names, texts and widths rather than all falling back to empty nodes.
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(SKERRIN_ASSETS_DIR);
        files->addResourceRoot(SKERRIN_GENERATED_ASSETS_DIR);
        files->setSearchPaths({"sprites/SD", "fonts/SD"});
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("form.plist");
        auto* r = engine::LayoutReader::create();
        r->retain();
        r->setResolutionScale(2.0f);
        return r;
    }();
    engine::Node* root = reader->readNodeGraphFromData(data, size, "fuzz.ccbi");
    if (root) {
        // Walk what came out so a broken tree shows up under the sanitizer.
        size_t count = 0;
        for (engine::Node* child : root->getChildren())
            count += child->getChildrenCount() + 1;
        (void)root->getBoundingBox();
        (void)count;
    }
    engine::Director::getInstance()->drainAutoreleasePool();
    return 0;
}
