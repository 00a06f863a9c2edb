#pragma once
// Where the leaderboards live: the own server's base URL and the second service's base URL,
// read code and write code. None is built in: they are read at start-up from the file
// "leaderboard.plist" in the writable folder (a dictionary of strings under the keys below), and
// the host may set the own base URL for one run. A value that is missing or refused leaves its
// service off. A director reset forgets everything. Game thread only.
#include <string>

class LeaderboardSettings {
public:
    static constexpr const char* kFileName = "leaderboard.plist";
    static constexpr const char* kBaseUrlKey = "LeaderboardBaseURL";
    static constexpr const char* kDreamloBaseUrlKey = "WebBoardBaseURL";
    static constexpr const char* kDreamloReadCodeKey = "WebBoardReadCode";
    static constexpr const char* kDreamloWriteCodeKey = "WebBoardWriteCode";

    // Reads the file; each refused value gets one log line (never a code's text). A base URL set
    // for the run wins over the file's.
    static void load();
    // The host's --leaderboard-url, before start-up; lasts until a director reset.
    static void setBaseUrlForRun(const std::string& url);

    // Empty while the service is off.
    static const std::string& getBaseUrl();
    // All three empty unless all three were present and well formed.
    static const std::string& getDreamloBaseUrl();
    static const std::string& getDreamloReadCode();
    static const std::string& getDreamloWriteCode();

    // An address the request rule allows, ending in "/", with no query or fragment.
    static bool isValidBaseUrl(const std::string& url);
    static bool isValidDreamloReadCode(const std::string& code);  // 24 hexadecimal digits
    static bool isValidDreamloWriteCode(const std::string& code); // 44 letters, digits or "-"

    LeaderboardSettings() = delete;
};
