#include "core/ui/LayoutReaderHelper.h"

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Vector.h"
#include "engine/platform/LayoutReader.h"
#include "engine/scene/Node.h"

namespace {
constexpr float kReferenceScale = 2.0f; // the reference screen's; the launch sets the real one first
float gLayoutScale = kReferenceScale;
} // namespace

void LayoutReaderHelper::initWithScaleFactor(float scale) {
    static const bool hooked = [] {
        engine::Director::getInstance()->addCacheHooks("layoutReaderHelper", nullptr,
                                                       [] { gLayoutScale = kReferenceScale; });
        return true;
    }();
    (void)hooked;
    gLayoutScale = scale;
}

float LayoutReaderHelper::getScaleFactor() {
    return gLayoutScale;
}

bool LayoutReaderHelper::readNodeFromFile(const std::string& file, engine::Node* node) {
    if (!node) {
        engine::log("LayoutReaderHelper: no node to read %s into", file.c_str());
        return false;
    }
    // No owner and no bindings: the screens wire their own buttons after reading.
    engine::LayoutReader* reader = engine::LayoutReader::create();
    if (!reader) {
        engine::log("LayoutReaderHelper: no layout reader for %s", file.c_str());
        return false;
    }
    reader->setResolutionScale(gLayoutScale);
    engine::Node* root = reader->readNodeGraphFromFile(file);
    if (!root) {
        engine::log("LayoutReaderHelper: can not find %s", file.c_str());
        return false;
    }
    engine::RefPtr<engine::Node> holdRoot(root);

    node->setContentSize(root->getContentSize());
    node->setAnchorPoint(root->getAnchorPoint());

    const engine::Vector<engine::Node*> children = root->getChildren(); // each held while it moves
    for (engine::Node* child : children) {
        // Without clean-up: actions and schedules the layout gave the child survive the move.
        root->removeChild(child, false);
        node->addChild(child, child->getLocalZOrder(), child->getTag());
    }
    root->cleanup();
    return true;
}
