#pragma once
// The rating-prompt counter: how many prompt-eligible run ends were counted for this version of
// the application, and whether the player rated it. Kept in the engine's key-value store; a new
// version of the application starts both again. Game thread only.
#include <string>

class RateManager {
public:
    static constexpr int kEventsBeforePrompt = 6; // the 7th counted event is the first due

    // The first call starts the counters again when the stored version is not the current one.
    static RateManager* getInstance();
    // Forgets the instance so the next getInstance() checks the version again (host and tests).
    static void destroyInstance();

    // Counts one event; true when more than six were counted before it and the version is not rated.
    bool addRateItEventCount();
    bool isCurrentVersionRated() const;
    // The player closed the prompt: counting starts again from 0.
    void resetRateItEventCount();
    // The player chose to rate: the version counts as rated at once, then the store's dialog.
    void openRateDialog();

    RateManager(const RateManager&) = delete;
    RateManager& operator=(const RateManager&) = delete;

private:
    RateManager();
    static RateManager* _instance;
};

// Asks the device for the store's rating dialog; whether it opens is the device's affair.
void openStoreRateItDialog();
// Asks the device to open the URL.
void openURL(const std::string& url);
