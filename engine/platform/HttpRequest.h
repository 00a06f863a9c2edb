#pragma once
// One HTTP request: a URL, the method (GET only) and the callback that receives the reply.
#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { Get };
    // Runs on the game thread, once per sent request (never after HttpClient::reset).
    using ResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

    static HttpRequest* create(); // autoreleased
    bool init() { return true; }

    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    // What the client's log shows in place of the URL (its query cut all the same), for URLs
    // that carry a secret in the path; empty: the URL.
    void setLogUrl(const std::string& url) { _logUrl = url; }
    const std::string& getLogUrl() const { return _logUrl; }
    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setResponseCallback(ResponseCallback callback) { _callback = std::move(callback); }
    const ResponseCallback& getResponseCallback() const { return _callback; }

private:
    std::string _url;
    std::string _logUrl;
    Type _type = Type::Get;
    ResponseCallback _callback;
};

} // namespace engine
