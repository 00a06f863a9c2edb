/*
 * Sends leaderboard GET requests and converts text to and from the forms that URLs and replies
 * use. A request passes the URL rule, goes to the HTTP client and comes back through a callback,
 * where refuseBody, with isUtf8 as its last step, decides whether the body reaches the caller's
 * reply. The other functions are pure helpers: percentEncode builds URL parts, while split and
 * readInt take replies apart. No state is kept between calls.
 */
#include "online/LeaderboardProtocol.h"

#include <cctype>
#include <climits>

#include "core/services/InternetConnectionChecker.h"
#include "core/services/RequestUrl.h"
#include "engine/base/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"

namespace {
constexpr int kSecondsPerDay = 86400;
} // namespace

void LeaderboardProtocol::send(const std::string& url, const std::string& logUrl, const char* caller,
                               std::weak_ptr<const void> owner, Reply reply) {
    // This comes before any request is made, so on a refusal the reply runs while the caller is
    // still inside send.
    if (!RequestUrl::isAllowed(url)) {
        // The shown form: a URL with a secret in its path logs as its masked form.
        engine::logWarning("%s: refused a request to %s: only https, or http to this machine", caller,
                           RequestUrl::forLog(logUrl.empty() ? url : logUrl).c_str());
        reply(false, std::string());
        return;
    }
    engine::HttpRequest* request = engine::HttpRequest::create();
    if (!request) {
        engine::logWarning("%s: no request could be made", caller);
        reply(false, std::string());
        return;
    }
    request->setUrl(url);
    request->setLogUrl(logUrl);
    request->setRequestType(engine::HttpRequest::Type::Get);
    // Copied into a string because the callback runs later, when the memory behind caller may be
    // gone.
    const std::string name = caller;
    request->setResponseCallback([owner, name, reply](engine::HttpClient*, engine::HttpResponse* response) {
        // Tested before reply is touched, since reply may point into the owner. A default-made
        // weak_ptr also counts as expired, so an owner must be passed to get an answer here.
        if (owner.expired()) return;
        if (!response || !response->isSucceeded()) {
            // The null test comes first because the later branches call into response.
            const std::string why = !response                          ? std::string("no response")
                                    : response->getErrorText().empty() ? std::string("no reply")
                                                                       : response->getErrorText();
            engine::logWarning("%s: the exchange failed: %s", name.c_str(), why.c_str());
            reply(false, std::string());
            return;
        }
        const auto& bytes = response->getBody();
        std::string body(bytes.begin(), bytes.end());
        // Nothing of the body is passed on until this returns null, so parsers may rely on valid
        // UTF-8 without NULs.
        if (const char* why = refuseBody(body)) {
            engine::logWarning("%s: the reply was refused: %s", name.c_str(), why);
            reply(false, std::string());
            return;
        }
        reply(true, std::move(body));
    });
    engine::HttpClient::getInstance()->send(request);
}

const char* LeaderboardProtocol::refuseBody(const std::string& body) {
    // A body of exactly 262144 bytes still passes. The size test comes first, which spares the two
    // scans on a huge body.
    if (body.size() > kMaxBodyBytes) return "the body is larger than 256 KiB";
    if (body.find('\0') != std::string::npos) return "the body holds a NUL";
    if (!isUtf8(body)) return "the body is not UTF-8";
    return nullptr;
}

// Decodes each sequence and checks the resulting code point. For C3 A9 the lead byte gives extra 1
// and code 3, then (3 << 6) | 0x29 = 0xE9, which is at least 0x80 and so passes.
bool LeaderboardProtocol::isUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        unsigned min;
        unsigned code;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, code = c & 0x07;
        } else {
            // A continuation byte (80 to BF) in lead position, or a byte from F8 up, ends here.
            return false;
        }
        // The whole sequence must fit before p[i] is read: a lone C3 at the end leaves 1 byte, and
        // 1 <= 1 refuses it.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

std::string LeaderboardProtocol::percentEncode(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Worst case, three characters for each byte, so the loop does not reallocate.
    out.reserve(value.size() * 3);
    for (char ch : value) {
        // Unsigned, so that c >> 4 stays within 0..15 for bytes above 7F; a negative char would
        // index outside kHex.
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::vector<std::string> LeaderboardProtocol::split(const std::string& text, char delimiter) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(delimiter, start);
        if (end == std::string::npos) {
            items.push_back(text.substr(start));
            break;
        }
        items.push_back(text.substr(start, end - start));
        // After a final delimiter start equals the size and the loop ends: "1:2:" gives "1" and
        // "2", while "1::2" gives "1", "" and "2".
        start = end + 1;
    }
    return items;
}

std::string LeaderboardProtocol::replaceAll(std::string text, const std::string& from,
                                            const std::string& to) {
    // An empty text is found at any position, so the loop below would never end.
    if (from.empty()) return text;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Stepping over the inserted text keeps a `to` that contains `from` from being replaced
        // again without end.
        at += to.size();
    }
    return text;
}

int LeaderboardProtocol::readInt(const std::string& text) {
    size_t i = 0;
    // The cast is needed because isspace is undefined for negative char values.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Past the 32-bit range the value only needs to stay there: no overflow of the 64 bits.
        if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
    }
    // "99999999999" stops growing at 9999999999 and becomes 2147483647; with a minus sign it
    // becomes -2147483648.
    return clampInt(negative ? -value : value);
}

int LeaderboardProtocol::clampInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int LeaderboardProtocol::timeOfDay(long long seconds) {
    long long t = seconds % kSecondsPerDay;
    // The remainder keeps the sign of its left side: -1 gives -1, moved here to 86399.
    if (t < 0) t += kSecondsPerDay;
    return static_cast<int>(t);
}

bool LeaderboardProtocol::readTimeOfDay(const std::string& text, int& seconds) {
    const std::vector<std::string> parts = split(text, ':');
    if (parts.size() != 3) return false;
    // Summed in 64 bits, as a clamped hour count times 3600 exceeds an int. "25:0:0" gives 90000,
    // which timeOfDay turns into 3600.
    const long long total = static_cast<long long>(readInt(parts[0])) * 3600 +
                            static_cast<long long>(readInt(parts[1])) * 60 + readInt(parts[2]);
    seconds = timeOfDay(total);
    return true;
}

std::string LeaderboardProtocol::upperCase(std::string code) {
    // Plain ASCII ranges, so the locale has no influence and other bytes stay as they are.
    for (char& c : code)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return code;
}

bool LeaderboardProtocol::isValidCountryCode(const std::string& code) {
    return InternetConnectionChecker::isValidCountryCode(upperCase(code));
}
