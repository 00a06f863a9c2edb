#pragma once
// Starts a loopback HTTP peer from tests/peers/ (a python3 script of ours) on a free port
// and stops it when destroyed. The script prints "port <n>" as its first line.
#include <string>
#include <sys/types.h>
#include <vector>

class HttpPeer {
public:
    // `script` is a file in tests/peers/; `args` are passed after it.
    explicit HttpPeer(const std::string& script = "http_peer.py", const std::vector<std::string>& args = {});
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    bool isRunning() const { return _port > 0; }
    int port() const { return _port; }
    // "http://127.0.0.1:<port>" + path (path starts with "/").
    std::string url(const std::string& path, const std::string& scheme = "http") const;

private:
    pid_t _pid = -1;
    int _port = 0;
};

// A loopback port nobody listens on (bound, then closed).
int closedLoopbackPort();
