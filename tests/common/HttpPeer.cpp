/*
 * Spawns a python3 script with its standard output on a pipe, takes the port from its first line
 * and kills it on destruction. _pid and _port are set apart: a script that starts but names no
 * port leaves isRunning false, yet the destructor still kills and reaps it.
 */
#include "common/HttpPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

HttpPeer::HttpPeer(const std::string& script, const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return;
    // With -u Python does not buffer its output, so the port line reaches the pipe at once.
    std::vector<std::string> argv{"python3", "-u",
                                  std::string(SKERRIN_SOURCE_DIR) + "/tests/peers/" + script};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // These pointers lead into argv's strings, so argv must stay unchanged until posix_spawnp has
    // returned.
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    int rc = posix_spawnp(&_pid, "python3", &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        // After a failed spawn _pid is unspecified; -1 keeps the destructor from signalling some
        // other process.
        _pid = -1;
        ::close(out[0]);
        return;
    }
    // Read the first line ("port <n>"), waiting at most 10 s for the interpreter to start.
    std::string line;
    while (line.find('\n') == std::string::npos) {
        pollfd pfd{out[0], POLLIN, 0};
        if (::poll(&pfd, 1, 10000) <= 0) break;
        char buf[64];
        ssize_t n = ::read(out[0], buf, sizeof(buf));
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int port = 0;
    // "port 8123" gives 8123; an incomplete or different line leaves _port at 0.
    if (std::sscanf(line.c_str(), "port %d", &port) == 1 && port > 0) _port = port;
}

HttpPeer::~HttpPeer() {
    if (_pid > 0) {
        ::kill(_pid, SIGKILL);
        int status = 0;
        // A signal can interrupt waitpid, so it is retried; giving up would leave a zombie.
        while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

std::string HttpPeer::url(const std::string& path, const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(_port) + path;
}

int closedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    ::close(fd);
    return port;
}
