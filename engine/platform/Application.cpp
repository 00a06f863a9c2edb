/*
 * Keeps the registered application, the device language and the quit hook in process-wide statics,
 * and forwards the host's launch, background and foreground calls to the game's virtual callbacks.
 */
#include "engine/platform/Application.h"

#include <cstdlib>

namespace engine {

namespace {
Application* gInstance = nullptr;
LanguageType gLanguage = LanguageType::English;

// A function-local static exists from its first use, so a hook may be set even during static
// initialization.
std::function<void(int)>& quitHook() {
    static std::function<void(int)> hook;
    return hook;
}

// Stands in when the game made no application, so the statics always answer.
class DefaultApplication : public Application {};
} // namespace

Application::Application() {
    gInstance = this;
}

Application::~Application() {
    // Only the registered instance clears the pointer; destroying an older one leaves a newer one
    // in place.
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::getInstance() {
    if (gInstance) return gInstance;
    // Built once, on the first call that finds nothing registered; an application made later still
    // wins.
    static DefaultApplication* fallback = [] {
        Application* previous = gInstance;
        auto* app = new DefaultApplication();
        gInstance = previous; // the fallback never takes the registered place
        return app;
    }();
    return fallback;
}

LanguageType Application::getCurrentLanguage() const {
    return gLanguage;
}

void Application::setCurrentLanguage(LanguageType language) {
    gLanguage = language;
}

void Application::quit(int code) {
    if (quitHook()) {
        quitHook()(code);
        return;
    }
    std::exit(code);
}

void Application::setQuitHook(std::function<void(int code)> hook) {
    quitHook() = std::move(hook);
}

bool Application::launch() {
    initContextAttributes();
    return didFinishLaunching();
}

void Application::enterBackground() {
    didEnterBackground();
}

void Application::enterForeground() {
    willEnterForeground();
}

} // namespace engine
