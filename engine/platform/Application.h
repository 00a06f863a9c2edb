#pragma once
// Base of the game's application class. The game makes one instance (it registers itself
// on construction); the host drives it through launch(), enterBackground() and
// enterForeground().
#include <functional>

namespace engine {

enum class LanguageType { English, French, Italian, German, Spanish, Portuguese, Other };

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual bool didFinishLaunching() { return true; }
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
    virtual void initContextAttributes() {}

    // The registered application, or a built-in default one when the game made none, so
    // language lookups never meet a null.
    static Application* getInstance();

    // The device language; the host or a test sets it (English until then).
    LanguageType getCurrentLanguage() const;
    static void setCurrentLanguage(LanguageType language);

    // Calls the quit hook, or exits the process when none is set.
    void quit(int code);
    static void setQuitHook(std::function<void(int code)> hook);

    // Host: the context attributes, then the launch callback; its result is returned.
    bool launch();
    void enterBackground();
    void enterForeground();
};

} // namespace engine
