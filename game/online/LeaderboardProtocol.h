#pragma once
// What both leaderboard services share: the encoding of URL values, the reading of reply
// lines and numbers, and the one exchange with the server through the engine's HTTP client,
// with the checks every reply passes before a service reads it. Game thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class LeaderboardProtocol {
public:
    static constexpr size_t kMaxBodyBytes = 256u * 1024u;

    // (ok, body): ok false with an empty body for any failed exchange.
    using Reply = std::function<void(bool ok, std::string body)>;

    // Sends one GET for `url`. The reply runs on the game thread, once, unless `owner` has gone by
    // then. A failed exchange (no response, a status outside 2xx, a body over kMaxBodyBytes,
    // holding a NUL or not UTF-8) is logged with `caller` and the reason, never the body.
    // `logUrl`, when not empty, is what the client's log shows in place of the URL (for URLs
    // with secrets in the path). A URL the request rule refuses is not sent: the reply is
    // (false, "") before send returns.
    static void send(const std::string& url, const std::string& logUrl, const char* caller,
                     std::weak_ptr<const void> owner, Reply reply);

    // Why a body may not be read, or nullptr when it may.
    static const char* refuseBody(const std::string& body);
    static bool isUtf8(const std::string& text);

    // Every byte but A-Z, a-z, 0-9, "-", ".", "_" and "~" as "%XX" (upper-case hex).
    static std::string percentEncode(const std::string& value);

    // The items between delimiters: none for an empty text, no empty last item after a final
    // delimiter, an empty item between two delimiters in a row.
    static std::vector<std::string> split(const std::string& text, char delimiter);

    // Every occurrence of a non-empty `from` replaced by `to`, searching on after each `to`.
    static std::string replaceAll(std::string text, const std::string& from, const std::string& to);

    // A decimal integer: leading white space, an optional sign, the digits up to the first other
    // character; 0 without digits. Read in 64 bits and clamped to the 32-bit range.
    static int readInt(const std::string& text);

    static int clampInt(long long value);

    // "h:m:s" to h x 3600 + m x 60 + s, taken into a time of day 0..86399; false (and `seconds`
    // unchanged) unless the text has exactly three parts.
    static bool readTimeOfDay(const std::string& text, int& seconds);

    // A time in seconds taken into 0..86399.
    static int timeOfDay(long long seconds);

    // Two letters A-Z once a-z are upper-cased.
    static bool isValidCountryCode(const std::string& code);
    static std::string upperCase(std::string code);

    LeaderboardProtocol() = delete;
};
