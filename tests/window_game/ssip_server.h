// A small speech server of the test's own: it listens on a unix socket, as
// speech-dispatcher does at the address SPEECHD_ADDRESS names, answers the
// client library's commands as the server would, and keeps what it was
// asked to say. No daemon, no audio.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wintest {

class SsipServer {
public:
    // Listens at `socketPath` (a path in a scratch folder).
    explicit SsipServer(const std::string& socketPath);
    ~SsipServer();
    SsipServer(const SsipServer&) = delete;
    SsipServer& operator=(const SsipServer&) = delete;
    bool listening() const { return listener_ >= 0; }

    // What it was told, in order: "SPEAK text" for each text to say (its
    // lines joined with blanks), "CANCEL" for each cancel; the other
    // commands (the client's name, the priority) are answered and kept
    // out of it.
    std::vector<std::string> heard() const;
    // The texts alone, in order.
    std::vector<std::string> spoken() const;
    int connections() const;

private:
    void serve();
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> heard_;
    int connections_ = 0;
};

}  // namespace wintest
