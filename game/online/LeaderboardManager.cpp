#include "online/LeaderboardManager.h"

#include <cmath>
#include <guid.h>
#include <sstream>
#include <stdlib.h>

#include "core/profile/SDCloudUserDefaults.h"
#include "core/services/InternetConnectionChecker.h"
#include "core/text/TimeUtil.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "online/LeaderboardProtocol.h"
#include "online/LeaderboardServiceHttp.h"
#include "online/LeaderboardSettings.h"

const std::string LeaderboardManager::LeaderboardManagerDidLogin = "LeaderboardManagerDidLogin";
const std::string LeaderboardManager::LeaderboardManagerDidRefreshLeaderboard =
    "LeaderboardManagerDidRefreshLeaderboard";
const std::string LeaderboardManager::LeaderboardManagerDidUpdateMyPlayerData =
    "LeaderboardManagerDidUpdateMyPlayerData";

namespace {

LeaderboardManager*& instanceSlot() {
    static LeaderboardManager* instance = nullptr;
    return instance;
}

long long wholeSecondsNow() {
    return static_cast<long long>(std::floor(TimeUtil::nowSeconds()));
}

std::string newGuidText() {
    // libuuid, under the GUID generator, reseeds the C library's random() from the clock, and
    // rand() shares that state: the GUID is made on a state of its own, so that the game's
    // seeded draws (a run, the shop's effects) go on as they would have.
    static char scratch[256];
    char* previous = initstate(1u, scratch, sizeof scratch);
    GuidGenerator generator;
    std::ostringstream text;
    text << generator.newGuid();
    if (previous) setstate(previous);
    return text.str();
}

} // namespace

LeaderboardManager* LeaderboardManager::getInstance() {
    LeaderboardManager*& slot = instanceSlot();
    if (!slot) {
        static const bool hooked = [] {
            engine::Director::getInstance()->addCacheHooks("leaderboardManager", nullptr,
                                                           [] { destroyInstance(); });
            return true;
        }();
        (void)hooked;
        slot = new LeaderboardManager(); // lives until a fresh director forgets it
    }
    return slot;
}

void LeaderboardManager::destroyInstance() {
    delete instanceSlot();
    instanceSlot() = nullptr;
}

LeaderboardManager::LeaderboardManager() {
    _myPlayer.ident = SDCloudUserDefaults::getStringForKey(kMyPlayerIdentKey);
    _myPlayer.name = SDCloudUserDefaults::getStringForKey(kMyPlayerNameKey);
    _myPlayer.countryCode = SDCloudUserDefaults::getStringForKey(kMyPlayerCountryCodeKey);
    if (_myPlayer.ident.empty()) {
        _myPlayer.ident = newGuidText();
        SDCloudUserDefaults::setStringForKey(_myPlayer.ident, kMyPlayerIdentKey);
    }
    if (_myPlayer.name.empty()) _myPlayer.name = LeaderboardPlayer().name;
    // Only two letters name a flag file: anything else in the store is replaced.
    if (!LeaderboardProtocol::isValidCountryCode(_myPlayer.countryCode)) {
        _myPlayer.countryCode = InternetConnectionChecker::getCountryCode();
        SDCloudUserDefaults::setStringForKey(_myPlayer.countryCode, kMyPlayerCountryCodeKey);
    }
    _service = std::make_unique<LeaderboardServiceHttp>(LeaderboardSettings::getBaseUrl(), _myPlayer.ident);
    _service->delegate = this;
}

LeaderboardManager::~LeaderboardManager() {
    if (_service) _service->delegate = nullptr;
}

void LeaderboardManager::useService(std::unique_ptr<ILeaderboardService> service) {
    if (!service) return;
    if (_service) _service->delegate = nullptr;
    _service = std::move(service);
    _service->delegate = this;
}

void LeaderboardManager::post(const std::string& name) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, this);
}

void LeaderboardManager::login() {
    _service->login();
}

void LeaderboardManager::refreshLeaderboard(bool force) {
    if (!_service->isLogged() || _isRefreshing) return;
    const long long age = wholeSecondsNow() - _lastRefreshTime;
    // A clock set back since the last refresh makes the age negative: that counts as expired.
    if (_hasData && !force && age >= 0 && age <= kRefreshCacheSeconds) {
        post(LeaderboardManagerDidRefreshLeaderboard);
        return;
    }
    _hasData = false;
    _isRefreshing = true;
    _aroundPlayers.clear();
    _topPlayer = LeaderboardPlayer();
    _service->requestPlayerScore(_myPlayer);
}

void LeaderboardManager::updateMyName(const std::string& name) {
    _myPlayer.name = name;
    SDCloudUserDefaults::setStringForKey(name, kMyPlayerNameKey);
    if (_service->isLogged())
        _service->updatePlayerData(_myPlayer);
    else
        _pendingPlayerData = true;
    post(LeaderboardManagerDidUpdateMyPlayerData);
}

void LeaderboardManager::updateMyCountry(const std::string& code) {
    _myPlayer.countryCode = code;
    SDCloudUserDefaults::setStringForKey(code, kMyPlayerCountryCodeKey);
    if (_service->isLogged())
        _service->updatePlayerData(_myPlayer);
    else
        _pendingPlayerData = true;
    post(LeaderboardManagerDidUpdateMyPlayerData);
}

void LeaderboardManager::updateMyScore(int score) {
    if (!_service->isLogged()) {
        if (score > _pendingScore) _pendingScore = score;
        return;
    }
    if (score <= _myPlayer.score) return;
    // Held until the server says it took it: a failed update is sent again at its next answer.
    if (score > _pendingScore) _pendingScore = score;
    _scoreBeforeUpdate = _myPlayer.score;
    _myPlayer.score = score;
    _service->updateScore(_myPlayer);
    _hasData = false;
}

void LeaderboardManager::sendPendingScore() {
    if (_pendingScore > _myPlayer.score) updateMyScore(_pendingScore);
}

int LeaderboardManager::getRemainingTimeToLeaderboardReset() {
    return _service->isLogged() ? _service->getRemainingTimeToLeaderboardReset() : kResetInterval - 1;
}

TrophyRanks LeaderboardManager::getTrophyRanks() {
    return _service->isLogged() ? _service->getTrophyRanks() : TrophyRanks();
}

LeaderboardLastResult LeaderboardManager::getLastResult() {
    return _service->isLogged() ? _service->getLastResult() : LeaderboardLastResult();
}

bool LeaderboardManager::mustShowLeaderboardLastResult() {
    if (!_service->isLogged()) return false;
    const LeaderboardLastResult result = _service->getLastResult();
    return result.isPresent() &&
           result.ident != SDCloudUserDefaults::getStringForKey(kMyPlayerLastResultIdentKey);
}

void LeaderboardManager::useLastResult() {
    if (!_service->isLogged()) return;
    const LeaderboardLastResult result = _service->getLastResult();
    if (result.isPresent()) SDCloudUserDefaults::setStringForKey(result.ident, kMyPlayerLastResultIdentKey);
}

engine::Sprite* LeaderboardManager::createCountryFlagSprite(const std::string& code) {
    // A code is a file name here: only two letters may become one ("/a" would name "/A.png").
    if (LeaderboardProtocol::isValidCountryCode(code)) {
        const std::string file = LeaderboardProtocol::upperCase(code) + ".png";
        if (engine::FileUtils::getInstance()->exists(file)) {
            if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
        }
    }
    return engine::Sprite::create(kUnknownFlag);
}

void LeaderboardManager::didLogin(bool success) {
    if (!success) return;
    if (_pendingScore != 0) sendPendingScore();
    if (_pendingPlayerData) _service->updatePlayerData(_myPlayer);
    post(LeaderboardManagerDidLogin);
}

void LeaderboardManager::didUpdateScore(LeaderboardPlayer player, bool success) {
    if (!success) {
        // The server does not hold it: the own line keeps what it had, and the score stays
        // pending, so the next login or completed refresh sends it again.
        if (_myPlayer.score == player.score) _myPlayer.score = _scoreBeforeUpdate;
        return;
    }
    if (player.score >= _pendingScore) _pendingScore = 0;
    refreshLeaderboard(false);
}

void LeaderboardManager::didUpdatePlayerData(LeaderboardPlayer /*player*/, bool /*success*/) {
    _pendingPlayerData = false;
}

void LeaderboardManager::endRefresh() {
    _isRefreshing = false;
    post(LeaderboardManagerDidRefreshLeaderboard);
}

void LeaderboardManager::failRefresh() {
    // A chain that failed holds nothing of its own: only the countries of the last good one.
    _topPlayer = LeaderboardPlayer();
    _aroundPlayers.clear();
    endRefresh();
}

void LeaderboardManager::didRequestPlayerScore(LeaderboardPlayer player, bool success) {
    if (!success) {
        failRefresh();
        return;
    }
    if (!player.ident.empty() && player.ident == SDCloudUserDefaults::getStringForKey(kMyPlayerIdentKey)) {
        _myPlayer = player;
        if (!LeaderboardProtocol::isValidCountryCode(_myPlayer.countryCode))
            updateMyCountry(InternetConnectionChecker::getCountryCode());
    }
    _service->requestTopPlayer();
}

void LeaderboardManager::didRequestTopPlayer(LeaderboardPlayer player, bool success) {
    if (!success) {
        failRefresh();
        return;
    }
    _topPlayer = player;
    if (_myPlayer.rank >= 1)
        _service->requestPlayersAroundRank(_myPlayer.rank, kAroundHalfSize);
    else
        _service->requestCountries();
}

void LeaderboardManager::didRequestPlayersAroundRank(std::vector<LeaderboardPlayer> players, bool success) {
    if (!success) {
        failRefresh();
        return;
    }
    _aroundPlayers = std::move(players);
    _service->requestCountries();
}

void LeaderboardManager::didRequestCountries(std::vector<LeaderboardCountry> countries, bool success) {
    if (!success) {
        failRefresh();
        return;
    }
    _countries = std::move(countries);
    _hasData = true;
    _lastRefreshTime = wholeSecondsNow();
    endRefresh();
    // The server answers again: a score it did not take before goes now, against its own line.
    sendPendingScore();
}

void LeaderboardManager::didRequestPlayersInRange(std::vector<LeaderboardPlayer> players, bool success) {
    if (success) {
        _aroundPlayers = std::move(players);
        _hasData = true;
    }
    endRefresh();
}
