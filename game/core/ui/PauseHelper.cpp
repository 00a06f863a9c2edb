/*
 * Walks a node tree depth first to pause or resume it; a null node is ignored, so callers need no
 * test.
 */
#include "core/ui/PauseHelper.h"

#include "engine/scene/Node.h"

void PauseHelper::pauseRecursive(engine::Node* node) {
    if (!node) return;
    node->pause();
    for (engine::Node* child : node->getChildren())
        pauseRecursive(child);
}

void PauseHelper::resumeRecursive(engine::Node* node) {
    if (!node) return;
    node->resume();
    for (engine::Node* child : node->getChildren())
        resumeRecursive(child);
}
