// The window host's voice (speech.h) and the host's side of speech:
// the utterances gathered between two waits and the two speech keys.
#include "platform/window/speech.h"

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/window/host.h"

namespace vnt::platform::window {

namespace {

// libspeechd's interface, as far as the voice uses it (libspeechd.h of
// soname 2): an opaque connection, the priority "message" and the single
// connection mode.
using SpdOpen2 = void* (*)(const char*, const char*, const char*, int, const void*, int, char**);
using SpdSay = int (*)(void*, int, const char*);
using SpdCancel = int (*)(void*);
using SpdClose = void (*)(void*);
constexpr int kSpdMessage = 2;
constexpr int kSpdModeSingle = 0;

constexpr const char* kLibrary = "libspeechd.so.2";
// Utterances the thread has not sent yet; older ones would only be cut.
constexpr size_t kMostWaiting = 64;
// How long the end of a program waits for the last utterances to go out.
constexpr auto kClosingGrace = std::chrono::milliseconds(1000);

}  // namespace

struct VoiceLine {
    std::string program;
    bool quiet = false;
    SpdOpen2 open2 = nullptr;
    SpdSay say = nullptr;
    SpdCancel cancel = nullptr;
    SpdClose close = nullptr;

    std::mutex mutex;
    std::condition_variable changed;
    struct Waiting {
        std::string text;
        bool cut;
    };
    std::deque<Waiting> waiting;
    bool closing = false;
    bool closed = false;
};

namespace {

void run(const std::shared_ptr<VoiceLine>& line) {
    // A server that goes away must not end the game: a write to its socket
    // fails instead of raising SIGPIPE in this thread.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    char* error = nullptr;
    void* connection =
        line->open2("vantorel", line->program.c_str(), nullptr, kSpdModeSingle, nullptr, 1, &error);
    if (connection == nullptr && !line->quiet)
        std::fprintf(stderr, "%s: no speech: speech-dispatcher does not answer (%s)\n",
                     line->program.c_str(), error != nullptr ? error : "no reason given");
    std::free(error);

    std::unique_lock lock(line->mutex);
    for (;;) {
        line->changed.wait(lock, [&] { return line->closing || !line->waiting.empty(); });
        if (line->waiting.empty()) break;  // closing, and everything is sent
        const VoiceLine::Waiting utterance = std::move(line->waiting.front());
        line->waiting.pop_front();
        lock.unlock();
        if (connection != nullptr) {
            if (utterance.cut) line->cancel(connection);
            line->say(connection, kSpdMessage, utterance.text.c_str());
        }
        lock.lock();
    }
    lock.unlock();
    if (connection != nullptr) line->close(connection);
    lock.lock();
    line->closed = true;
    line->changed.notify_all();
}

}  // namespace

std::unique_ptr<Voice> Voice::open(const std::string& program, bool quiet) {
    const char* asked = std::getenv("VANTOREL_SPEECHD_LIBRARY");
    const char* library = asked != nullptr && *asked != '\0' ? asked : kLibrary;
    auto line = std::make_shared<VoiceLine>();
    line->program = program;
    line->quiet = quiet;
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) {
        line->open2 = reinterpret_cast<SpdOpen2>(::dlsym(handle, "spd_open2"));
        line->say = reinterpret_cast<SpdSay>(::dlsym(handle, "spd_say"));
        line->cancel = reinterpret_cast<SpdCancel>(::dlsym(handle, "spd_cancel"));
        line->close = reinterpret_cast<SpdClose>(::dlsym(handle, "spd_close"));
    }
    if (handle == nullptr || !line->open2 || !line->say || !line->cancel || !line->close) {
        if (!quiet) {
            const char* why = ::dlerror();
            std::fprintf(stderr,
                         "%s: no speech: %s (%s); install speech-dispatcher and libspeechd2 to "
                         "play by ear\n",
                         program.c_str(),
                         handle == nullptr ? (std::string(library) + " cannot be loaded").c_str()
                                           : (std::string(library) + " is not libspeechd").c_str(),
                         why != nullptr ? why : "no reason given");
        }
        if (handle != nullptr) ::dlclose(handle);
        return nullptr;
    }
    // The library stays loaded for the rest of the process: the thread may
    // outlive the voice.
    std::thread(run, line).detach();
    return std::unique_ptr<Voice>(new Voice(line));
}

Voice::~Voice() {
    std::unique_lock lock(line_->mutex);
    line_->closing = true;
    line_->changed.notify_all();
    line_->changed.wait_for(lock, kClosingGrace, [&] { return line_->closed; });
}

void Voice::say(const std::string& utterance, bool cut) {
    const std::lock_guard lock(line_->mutex);
    if (line_->waiting.size() >= kMostWaiting) line_->waiting.pop_front();
    line_->waiting.push_back({utterance, cut});
    line_->changed.notify_all();
}

// ---------------------------------------------------------------------------
// The host's side

void WindowHost::say(const std::string& utterance, Utterance kind) {
    if (voice_) speech_.add(utterance, kind);
}

void WindowHost::sayPending() {
    if (!voice_) return;
    if (const std::optional<Spoken> spoken = speech_.take()) voice_->say(spoken->text, spoken->cut);
}

bool WindowHost::answerSpeechKey(int code) {
    if (!voice_) return false;
    const std::optional<std::string> answer = speech_.answerKey(code);
    if (!answer) return false;
    if (!answer->empty()) voice_->say(*answer, true);
    return true;
}

void WindowHost::quietVoice() {
    sayPending();
    voice_.reset();
}

}  // namespace vnt::platform::window
