#pragma once
// The one rule for the addresses of every HTTP request the game sends (player photos, the
// leaderboards, the promotion probe): https to any host, plain http only to this machine
// (127.0.0.0/8, ::1, localhost). Addresses that come from outside (the Java side, a server's
// reply) pass through it before a request is made. Any thread; no state.
#include <string>

class RequestUrl {
public:
    // True for an https URL with a host, or an http URL whose host is a loopback address.
    // Refused: other schemes, no host, user names or passwords in the address, a malformed
    // port, spaces, control characters or backslashes anywhere, and loopback spellings other
    // than the dotted quad, "[::1]" and "localhost".
    static bool isAllowed(const std::string& url);

    // isAllowed, with one log line naming the caller and the address (without its query)
    // when the URL is refused.
    static bool allowOrLog(const std::string& url, const char* caller);

    // The URL as a log may show it: no query, no fragment ("?..." in their place), no user
    // part. Queries and user parts carry identities and tokens.
    static std::string forLog(const std::string& url);

    RequestUrl() = delete;
};
