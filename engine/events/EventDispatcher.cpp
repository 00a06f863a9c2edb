#include "engine/events/EventDispatcher.h"

namespace engine {

void EventDispatcher::pauseListenersForNode(Node*, bool) {}
void EventDispatcher::resumeListenersForNode(Node*, bool) {}
void EventDispatcher::removeListenersForNode(Node*, bool) {}

} // namespace engine
