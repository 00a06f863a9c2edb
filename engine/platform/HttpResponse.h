#pragma once
// The outcome of one request, handed to its callback on the game thread.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/HttpRequest.h"

namespace engine {

class HttpResponse : public Ref {
public:
    static constexpr int kNoResponse = -1;

    // True when a whole response arrived with a status of 200-299.
    bool isSucceeded() const { return _succeeded; }
    // The HTTP status, or -1 when no whole response arrived (refused, cut, timed out).
    int getStatusCode() const { return _statusCode; }
    // Whatever arrived, also on failure (at most HttpClient::kMaxBodyBytes).
    const std::vector<uint8_t>& getBody() const { return _body; }
    const std::string& getErrorText() const { return _errorText; }
    HttpRequest* getRequest() const { return _request.get(); } // held by the response

private:
    friend class HttpClient;
    HttpResponse(HttpRequest* request, bool succeeded, int statusCode, std::vector<uint8_t> body,
                 std::string errorText)
        : _request(request), _succeeded(succeeded), _statusCode(statusCode), _body(std::move(body)),
          _errorText(std::move(errorText)) {}

    RefPtr<HttpRequest> _request;
    bool _succeeded;
    int _statusCode;
    std::vector<uint8_t> _body;
    std::string _errorText;
};

} // namespace engine
