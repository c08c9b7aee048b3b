// The test's speech server: one thread, poll() over the listening socket,
// the clients and a pipe that stops it.
#include "ssip_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

namespace wintest {

namespace {

// One connection's parsing state, touched by the server thread alone and so kept without the lock.
// Copies share the descriptor, so serve() closes it, not a destructor.
struct Client {
    int fd = -1;
    std::string pending;  // bytes not yet making a whole line
    bool inData = false;  // between SPEAK and the line "."
    std::string text;     // the data so far
};

// Repeats until the whole line is out, since a socket may take only part of it. MSG_NOSIGNAL turns
// a client that has gone into an error return instead of a SIGPIPE that would end the test; the
// rest of the reply is then dropped.
void send(int fd, const std::string& reply) {
    const std::string line = reply + "\r\n";
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::send(fd, line.data() + done, line.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Only the line is folded to upper case, so `word` must be given in capitals. "speak" matches
// SPEAK, "SPEAKER" does not.
bool startsWithWord(const std::string& line, const char* word) {
    const size_t n = std::strlen(word);
    if (line.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != word[i]) return false;
    return line.size() == n || line[n] == ' ';
}

}  // namespace

SsipServer::SsipServer(const std::string& socketPath) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room in sun_path for its closing null, hence >= and not >.
    if (listener_ < 0 || socketPath.size() >= sizeof address.sun_path) {
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
        return;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 || ::pipe(stop_) != 0) {
        ::close(listener_);
        listener_ = -1;
        return;
    }
    // Started last, because serve() reads listener_ and stop_ without a lock.
    thread_ = std::thread([this] { serve(); });
}

SsipServer::~SsipServer() {
    // The thread exists only if the constructor got through every step. The byte wakes poll(), and
    // the join comes before the closing below so that serve() never works on closed descriptors.
    if (thread_.joinable()) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(stop_[1], &byte, 1);
        thread_.join();
    }
    for (int fd : {listener_, stop_[0], stop_[1]})
        if (fd >= 0) ::close(fd);
}

std::vector<std::string> SsipServer::heard() const {
    const std::lock_guard lock(mutex_);
    return heard_;
}

// Filters the copy heard() makes under the lock; taking the mutex here as well would deadlock.
std::vector<std::string> SsipServer::spoken() const {
    std::vector<std::string> texts;
    for (const std::string& h : heard())
        if (h.rfind("SPEAK ", 0) == 0) texts.push_back(h.substr(6));
    return texts;
}

int SsipServer::connections() const {
    const std::lock_guard lock(mutex_);
    return connections_;
}

void SsipServer::serve() {
    std::vector<Client> clients;
    int messages = 0;
    for (;;) {
        // Rebuilt each round so that fds[i] belongs to clients[i - 2]. A client accepted below has
        // no entry yet and is first read in the next round.
        std::vector<pollfd> fds = {{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Client& c : clients) fds.push_back({c.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[0].revents != 0) break;
        if (fds[1].revents & POLLIN) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                Client client;
                client.fd = fd;
                clients.push_back(client);
                const std::lock_guard lock(mutex_);
                ++connections_;
            }
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            Client& c = clients[i - 2];
            char buffer[4096];
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            // Zero means the client hung up. It is only marked here, since erasing it now would
            // shift the clients still to be visited.
            if (n <= 0) {
                ::close(c.fd);
                c.fd = -1;
                continue;
            }
            c.pending.append(buffer, static_cast<size_t>(n));
            // One read may bring several lines or part of one: after "SET x\r\nSPE", "SPE" waits
            // in pending for the rest.
            for (size_t end; (end = c.pending.find('\n')) != std::string::npos;) {
                std::string line = c.pending.substr(0, end);
                c.pending.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (c.inData) {
                    if (line == ".") {
                        c.inData = false;
                        {
                            // The lock ends before the replies, so a slow client cannot hold up
                            // heard().
                            const std::lock_guard lock(mutex_);
                            heard_.push_back("SPEAK " + c.text);
                        }
                        ++messages;
                        send(c.fd, "225-" + std::to_string(messages));
                        send(c.fd, "225 OK MESSAGE QUEUED");
                        continue;
                    }
                    // A text line starting with a dot arrives with that dot doubled, to tell it
                    // from the closing ".": "..5" becomes ".5".
                    if (line.rfind("..", 0) == 0) line.erase(0, 1);
                    c.text += (c.text.empty() ? "" : " ") + line;
                    continue;
                }
                if (startsWithWord(line, "SPEAK")) {
                    c.inData = true;
                    c.text.clear();
                    send(c.fd, "230 OK RECEIVING DATA");
                } else if (startsWithWord(line, "CANCEL")) {
                    {
                        const std::lock_guard lock(mutex_);
                        heard_.push_back("CANCEL");
                    }
                    send(c.fd, "210 OK CANCELED");
                } else if (startsWithWord(line, "QUIT")) {
                    // The connection stays open until the client closes its end, which recv() then
                    // reports.
                    send(c.fd, "231 HAPPY HACKING");
                } else if (startsWithWord(line, "SET")) {
                    send(c.fd, "208 OK SET");
                } else {
                    send(c.fd, "200 OK");
                }
            }
        }
        std::erase_if(clients, [](const Client& c) { return c.fd < 0; });
    }
    for (const Client& c : clients) ::close(c.fd);
}

}  // namespace wintest
