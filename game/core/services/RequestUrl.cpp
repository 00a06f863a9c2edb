/*
 * Decides whether a request may go to a URL, and makes URLs fit for the log. A URL is first split
 * strictly into scheme, host and port, and whatever does not parse is refused. After that https
 * passes with any host, while plain http passes only when the host is this machine. The check
 * works on the text alone and looks up no names.
 */
#include "core/services/RequestUrl.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <strings.h>

#include "engine/base/Log.h"

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
    return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

bool equalsNoCase(const std::string& text, const char* word) {
    return strcasecmp(text.c_str(), word) == 0;
}

struct Parts {
    bool secure = false;
    std::string host; // without brackets
    bool bracketed = false;
};

// Splits "scheme://host[:port]..." into its parts; false when it is not such a URL.
bool split(const std::string& url, Parts& parts) {
    // Blanks, control characters and backslashes are refused at once: some URL parsers read a
    // backslash as a slash, and would then see another host than the one found here.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f || c == '\\') return false;
    size_t start;
    if (startsWithNoCase(url, "https://")) {
        parts.secure = true;
        start = 8;
    } else if (startsWithNoCase(url, "http://")) {
        start = 7;
    } else {
        return false;
    }
    // The authority ends at the first slash, question mark or hash. "localhost:8080/a" gives host
    // "localhost" and port "8080".
    const size_t end = url.find_first_of("/?#", start);
    const std::string authority =
        url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A user part ("user:password@host") hides where a request really goes.
    if (authority.empty() || authority.find('@') != std::string::npos) return false;

    std::string port;
    // An IPv6 address contains colons itself, so its port is looked for only after the closing
    // bracket: "[::1]:80" gives "::1" and "80".
    if (authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        parts.host = authority.substr(1, close - 1);
        parts.bracketed = true;
        const std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return false;
            port = rest.substr(1);
        }
    } else {
        const size_t colon = authority.find(':');
        parts.host = authority.substr(0, colon);
        if (colon != std::string::npos) port = authority.substr(colon + 1);
        // A second colon outside brackets is refused, since host and port could not be told apart.
        // With no colon at all the search starts at npos and finds nothing.
        if (authority.find(':', colon == std::string::npos ? colon : colon + 1) != std::string::npos)
            return false;
    }
    // The port is checked for form only: up to five digits, and empty is accepted.
    if (parts.host.empty() || port.size() > 5) return false;
    for (char c : port)
        if (c < '0' || c > '9') return false;
    if (parts.host.find('%') != std::string::npos) return false; // no encoded or zoned hosts
    return true;
}

bool isLoopbackHost(const Parts& parts) {
    if (parts.bracketed) {
        in6_addr address{};
        return inet_pton(AF_INET6, parts.host.c_str(), &address) == 1 && IN6_IS_ADDR_LOOPBACK(&address);
    }
    if (equalsNoCase(parts.host, "localhost")) return true;
    in_addr address{};
    // inet_pton takes only the full dotted quad, so "127.1" or "0x7f.0.0.1" are not loopback here.
    if (inet_pton(AF_INET, parts.host.c_str(), &address) != 1) return false;
    // s_addr is in network byte order; after ntohl the first octet is on top, so 0x7F000001 >> 24
    // gives 127 and the whole 127.x.x.x block counts.
    return (ntohl(address.s_addr) >> 24) == 127;
}

} // namespace

bool RequestUrl::isAllowed(const std::string& url) {
    Parts parts;
    if (!split(url, parts)) return false;
    if (parts.secure) return true;
    return isLoopbackHost(parts);
}

bool RequestUrl::allowOrLog(const std::string& url, const char* caller) {
    if (isAllowed(url)) return true;
    engine::log("%s: refused a request to %s: only https, or http to this machine",
                caller ? caller : "Request", forLog(url).c_str());
    return false;
}

std::string RequestUrl::forLog(const std::string& url) {
    std::string shown = url;
    const size_t cut = shown.find_first_of("?#");
    // Query and fragment can carry private values, so only a mark of them is kept.
    if (cut != std::string::npos) shown = shown.substr(0, cut) + "?...";
    const size_t scheme = shown.find("://");
    const size_t from = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t pathStart = shown.find('/', from);
    const size_t at = shown.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
    if (at != std::string::npos && at >= from) shown.erase(from, at + 1 - from);
    // A line break in the URL would otherwise split the log entry.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) c = '?';
    return shown;
}
