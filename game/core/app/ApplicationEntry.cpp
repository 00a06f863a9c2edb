/*
 * Makes the one application object on the first call; if the allocation fails the pointer stays
 * null, so a later call tries again.
 */
#include "core/app/ApplicationEntry.h"

#include <new>

#include "core/app/GameApplication.h"
#include "engine/base/Log.h"

namespace {
GameApplication* gApplication = nullptr; // kept for the whole process
} // namespace

extern "C" void applicationInit(void* /*jniEnvironment*/) {
    engine::logDebug("main: applicationInit");
    if (gApplication) return;
    gApplication = new (std::nothrow) GameApplication();
}
