#include "engine/platform/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <curl/curl.h>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"

namespace engine {

struct HttpClient::Result {
    bool succeeded = false;
    int statusCode = HttpResponse::kNoResponse;
    std::vector<uint8_t> body;
    std::string errorText;
};

namespace {

// Ids are never reused, so a reply that outlives a reset or a client finds nobody.
std::atomic<uint64_t> gNextId{1};
std::unique_ptr<HttpClient>& instanceStorage() {
    // curl (and the TLS library under it) is set up before the instance's storage exists,
    // so at exit the instance, joining the worker, goes first and the worker's TLS
    // thread state is freed while that library is still alive.
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    static std::unique_ptr<HttpClient> instance;
    (void)curlReady;
    return instance;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Query strings carry identities and tokens: the log names only where a request went.
std::string loggable(const std::string& url) {
    size_t cut = url.find_first_of("?#");
    std::string shown = url.substr(0, cut);
    if (cut != std::string::npos) shown += "?...";
    return shown;
}

long toMilliseconds(float seconds) {
    return static_cast<long>(std::lround(static_cast<double>(seconds) * 1000.0));
}

using Clock = std::chrono::steady_clock;

long millisecondsUntil(Clock::time_point deadline) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

// One thread drives every transfer through a curl multi handle, so a reset reaches all
// of them at once (curl_multi_wakeup) instead of waiting on each blocking transfer.
class HttpClient::Worker {
public:
    struct Job {
        uint64_t id;
        std::string url;
        long connectMs;
        Clock::time_point deadline; // the total time-out counts from the send
        bool environmentProxy;
        std::string caFile;
    };
    using Finished = std::function<void(uint64_t, std::shared_ptr<Result>)>;

    explicit Worker(Finished finished) : _finished(std::move(finished)), _multi(curl_multi_init()) {
        _thread = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stop = true;
        }
        if (_multi) curl_multi_wakeup(_multi);
        if (_thread.joinable()) _thread.join();
        dropActive();
        if (_multi) curl_multi_cleanup(_multi);
    }

    void enqueue(Job job) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _pending.push_back(std::move(job));
        }
        if (_multi) curl_multi_wakeup(_multi);
    }

    void cancelAll() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _pending.clear();
            ++_cancelRequests;
        }
        if (_multi) curl_multi_wakeup(_multi);
    }

private:
    struct Active {
        Job job;
        int redirects = 0;
        bool wasHttps = false; // somewhere along the redirects
        std::vector<uint8_t> body;
        bool oversize = false;
        char error[CURL_ERROR_SIZE] = {};
    };

    static size_t write(char* data, size_t size, size_t count, void* user) {
        auto* active = static_cast<Active*>(user);
        size_t n = size * count;
        size_t room = kMaxBodyBytes - active->body.size();
        if (n > room) {
            active->body.insert(active->body.end(), data, data + room);
            active->oversize = true;
            return 0; // aborts the transfer with a write error
        }
        active->body.insert(active->body.end(), data, data + n);
        return n;
    }

    void run() {
        if (!_multi) return;
        for (;;) {
            std::vector<Job> starting;
            std::vector<Job> expired;
            long waitMs = 1000;
            {
                std::lock_guard<std::mutex> lock(_mutex);
                if (_stop) return;
                if (_cancelRequests != _cancelsSeen) {
                    _cancelsSeen = _cancelRequests;
                    dropActive();
                }
                // A request that waited for a slot past its own time-out ends there.
                const auto now = Clock::now();
                for (auto it = _pending.begin(); it != _pending.end();) {
                    if (it->deadline <= now) {
                        expired.push_back(std::move(*it));
                        it = _pending.erase(it);
                    } else {
                        ++it;
                    }
                }
                while (_active.size() + starting.size() < kMaxConcurrent && !_pending.empty()) {
                    starting.push_back(std::move(_pending.front()));
                    _pending.pop_front();
                }
                for (const Job& job : _pending)
                    waitMs = std::min(waitMs, std::max(1L, millisecondsUntil(job.deadline) + 1));
            }
            for (Job& job : expired)
                fail(job.id, "Timeout: no free transfer slot within the total time-out");
            for (Job& job : starting)
                start(std::move(job));

            int running = 0;
            curl_multi_perform(_multi, &running);
            bool finishedAny = false;
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                CURL* easy = msg->easy_handle;
                CURLcode code = msg->data.result;
                finish(easy, code);
                finishedAny = true;
            }
            // A freed slot is filled at once; otherwise sleep until sockets, time-outs or a wake-up.
            if (!finishedAny) curl_multi_poll(_multi, nullptr, 0, static_cast<int>(waitMs), nullptr);
        }
    }

    void fail(uint64_t id, const char* why) {
        auto result = std::make_shared<Result>();
        result->errorText = why;
        _finished(id, result);
    }

    // Points the transfer at `url` with what is left of the request's time-out.
    bool aim(CURL* easy, Active& active, const std::string& url) {
        const long left = millisecondsUntil(active.job.deadline);
        if (left <= 0) return false;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(active.job.connectMs, left));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, left);
        if (startsWithNoCase(url, "https://")) active.wasHttps = true;
        return true;
    }

    void start(Job job) {
        auto active = std::make_unique<Active>();
        active->job = std::move(job);
        const uint64_t id = active->job.id;
        CURL* easy = curl_easy_init();
        if (!easy) {
            fail(id, "cannot create a transfer");
            return;
        }
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed here, not by curl, so that none leaves https for http.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!active->job.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, active->job.caFile.c_str());
        // An empty proxy turns off the one curl would take from the environment.
        if (!active->job.environmentProxy) curl_easy_setopt(easy, CURLOPT_PROXY, "");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, active.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active->error);
        if (!aim(easy, *active, active->job.url)) {
            curl_easy_cleanup(easy);
            fail(id, "Timeout: no free transfer slot within the total time-out");
            return;
        }
        if (curl_multi_add_handle(_multi, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            fail(id, "cannot start the transfer");
            return;
        }
        _active.emplace(easy, std::move(active));
    }

    // Follows a redirect reply on the same transfer; an error text when it may not be followed.
    const char* follow(CURL* easy, Active& active) {
        char* location = nullptr;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
        if (!location) return nullptr; // a 3xx without a target is the reply
        const std::string target = location;
        if (++active.redirects > kMaxRedirects) return "more than 5 redirects";
        const bool https = startsWithNoCase(target, "https://");
        if (!https && !startsWithNoCase(target, "http://"))
            return "redirect to another scheme than http or https refused";
        if (active.wasHttps && !https) return "redirect from https to http refused";
        curl_multi_remove_handle(_multi, easy);
        active.body.clear();
        active.error[0] = '\0';
        if (!aim(easy, active, target)) return "Timeout: the total time-out passed during the redirects";
        if (curl_multi_add_handle(_multi, easy) != CURLM_OK) return "cannot follow the redirect";
        return "";
    }

    void finish(CURL* easy, CURLcode code) {
        auto it = _active.find(easy);
        if (it == _active.end()) return;
        Active& active = *it->second;
        auto result = std::make_shared<Result>();
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            if (isRedirect(status)) {
                const char* refused = follow(easy, active);
                if (refused && refused[0] == '\0') return; // on its way to the next location
                if (refused) {
                    result->errorText = refused;
                    end(it, result);
                    return;
                }
            }
            result->body = std::move(active.body);
            result->statusCode = static_cast<int>(status);
            result->succeeded = status >= 200 && status <= 299;
            if (!result->succeeded) result->errorText = "HTTP status " + std::to_string(status);
        } else if (active.oversize) {
            result->body = std::move(active.body);
            result->errorText = "body larger than 16 MiB";
        } else {
            result->body = std::move(active.body);
            result->errorText = active.error[0] ? active.error : curl_easy_strerror(code);
        }
        end(it, result);
    }

    template <typename It> void end(It it, std::shared_ptr<Result> result) {
        CURL* easy = it->first;
        const uint64_t id = it->second->job.id;
        curl_multi_remove_handle(_multi, easy);
        curl_easy_cleanup(easy);
        _active.erase(it);
        _finished(id, std::move(result));
    }

    void dropActive() {
        for (auto& [easy, active] : _active) {
            curl_multi_remove_handle(_multi, easy);
            curl_easy_cleanup(easy);
        }
        _active.clear();
    }

    Finished _finished;
    CURLM* _multi;
    std::thread _thread;
    std::mutex _mutex;
    std::deque<Job> _pending;
    bool _stop = false;
    unsigned _cancelRequests = 0;
    unsigned _cancelsSeen = 0;
    std::unordered_map<CURL*, std::unique_ptr<Active>> _active; // worker thread only
};

HttpClient* HttpClient::getInstance() {
    auto& instance = instanceStorage();
    if (!instance) instance.reset(new HttpClient());
    return instance.get();
}

void HttpClient::destroyInstance() {
    instanceStorage().reset();
}

HttpClient::HttpClient() {
    // A fresh director drops the queue the replies travel through: cancel with it.
    Director::getInstance()->addCacheHooks("HttpClient", nullptr, [] {
        if (auto& instance = instanceStorage()) instance->reset();
    });
}

HttpClient::~HttpClient() {
    _worker.reset(); // joins the thread; no reply is posted afterwards
    for (auto& [id, request] : _inFlight)
        request->release();
    _inFlight.clear();
}

void HttpClient::setTimeouts(float connectSeconds, float totalSeconds) {
    if (!(connectSeconds > 0.0f) || !(totalSeconds > 0.0f) || !std::isfinite(connectSeconds) ||
        !std::isfinite(totalSeconds)) {
        log("HttpClient: time-outs %g s and %g s refused", static_cast<double>(connectSeconds),
            static_cast<double>(totalSeconds));
        return;
    }
    _connectTimeout = connectSeconds;
    _totalTimeout = totalSeconds;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        log("HttpClient: send without a request ignored");
        return;
    }
    uint64_t id = gNextId.fetch_add(1);
    request->retain();
    _inFlight.emplace(id, request);
    const std::string& url = request->getUrl();
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) {
        auto result = std::make_shared<Result>();
        result->errorText = "only http and https URLs are fetched";
        post(id, result);
        return;
    }
    if (!_worker) {
        _worker = std::make_unique<Worker>(
            [this](uint64_t doneId, std::shared_ptr<Result> result) { post(doneId, std::move(result)); });
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(toMilliseconds(_totalTimeout));
    _worker->enqueue({id, url, toMilliseconds(_connectTimeout), deadline, _environmentProxy, _caFile});
}

void HttpClient::post(uint64_t id, std::shared_ptr<Result> result) {
    // The instance may be gone or replaced by the time the queue drains: look it up then.
    Director::getInstance()->getScheduler()->runOnGameThread([id, result] {
        if (auto& instance = instanceStorage()) instance->deliver(id, *result);
    });
}

void HttpClient::deliver(uint64_t id, Result& result) {
    auto it = _inFlight.find(id);
    if (it == _inFlight.end()) return; // cancelled by a reset
    HttpRequest* request = it->second;
    _inFlight.erase(it);
    if (!result.succeeded) {
        const std::string& shown = request->getLogUrl().empty() ? request->getUrl() : request->getLogUrl();
        log("HttpClient: GET %s failed: %s", loggable(shown).c_str(), result.errorText.c_str());
    }
    auto* response = new (std::nothrow)
        HttpResponse(request, result.succeeded, result.statusCode, std::move(result.body), result.errorText);
    // A copy: the callback may replace itself or release the last other holder.
    HttpRequest::ResponseCallback callback = request->getResponseCallback();
    if (callback && response) callback(this, response);
    // `this` may have been destroyed by the callback; only locals from here on.
    if (response) response->release();
    request->release();
}

void HttpClient::reset() {
    if (_worker) _worker->cancelAll();
    auto cancelled = std::move(_inFlight);
    _inFlight.clear();
    for (auto& [id, request] : cancelled)
        request->release();
}

} // namespace engine
