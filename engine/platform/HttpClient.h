#pragma once
// The HTTP client: transfers run on a worker thread, replies come back on the game thread.
//
// Every sent request gets exactly one callback with a response, delivered through the
// game-thread queue during a frame step, in the order the transfers finish. At most
// kMaxConcurrent transfers run at once; the rest wait in send order. Limits: the
// connect and total time-outs (the total one counts from the send, waiting for a slot
// included), kMaxRedirects redirects, http and https only (redirects too, and none from
// https back to http), certificates verified, a body over kMaxBodyBytes is cut off and
// fails. A proxy named by the environment (http_proxy and the like) is used only after
// setUseEnvironmentProxy(true).
//
// send, reset and destroyInstance belong to the game thread. The request is held from
// send to the end of its callback; reset cancels every transfer and no callback of an
// earlier request runs afterwards. The director's reset does the same.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class HttpRequest;
class HttpResponse;

class HttpClient {
public:
    static constexpr size_t kMaxConcurrent = 4;
    static constexpr long kMaxRedirects = 5;
    static constexpr size_t kMaxBodyBytes = 16u * 1024u * 1024u;
    static constexpr float kDefaultConnectTimeout = 10.0f; // seconds, unscaled
    static constexpr float kDefaultTotalTimeout = 30.0f;

    static HttpClient* getInstance();
    static void destroyInstance(); // cancels like reset()

    void send(HttpRequest* request);
    void reset();

    // Applies to requests sent afterwards (tests shorten them). Non-positive values are refused.
    void setTimeouts(float connectSeconds, float totalSeconds);
    float getConnectTimeout() const { return _connectTimeout; }
    float getTotalTimeout() const { return _totalTimeout; }

    // Apply to requests sent afterwards.
    void setUseEnvironmentProxy(bool use) { _environmentProxy = use; }
    bool getUseEnvironmentProxy() const { return _environmentProxy; }
    // A PEM bundle of the authorities to trust in place of the system's; empty for the system's.
    void setCertificateAuthorityFile(const std::string& path) { _caFile = path; }

    // Requests sent whose callback has not run yet.
    size_t getPendingCount() const { return _inFlight.size(); }

    ~HttpClient();

private:
    struct Result;
    class Worker;

    HttpClient();
    void post(uint64_t id, std::shared_ptr<Result> result);
    void deliver(uint64_t id, Result& result);

    std::unique_ptr<Worker> _worker;
    std::unordered_map<uint64_t, HttpRequest*> _inFlight; // retained; game thread only
    float _connectTimeout = kDefaultConnectTimeout;
    float _totalTimeout = kDefaultTotalTimeout;
    bool _environmentProxy = false;
    std::string _caFile;
};

} // namespace engine
