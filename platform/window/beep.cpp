// The window host's beep: a short square-wave tone on the sound device,
// which is opened at the first beep and closed again after a quiet while.
#include "platform/window/beep.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/window/sdl_library.h"

namespace vnt::platform::window {
namespace {

constexpr int kToneHz = 800;

// ALSA's library writes every fault on standard error unless it is given
// a handler of its own: on a machine without a sound card, eight lines at
// the first beep. Ours says nothing. The library is the one SDL loads (or
// is linked with); it stays loaded, so that the handler stays in place.
extern "C" void quietAlsaFault(const char* /*file*/, int /*line*/, const char* /*function*/,
                               int /*error*/, const char* /*format*/, ...) {}

void quietenAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr) return;  // no ALSA: nothing to quieten
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(quietAlsaFault);
}

// The one line about a missing sound device, once a run.
void reportNoDevice(Speaker& speaker) {
    if (speaker.reported) return;
    speaker.reported = true;
    std::string why = SDL_GetError();
    std::replace_if(
        why.begin(), why.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    std::fprintf(stderr, "%s: no sound device, the beep is silent%s%s%s\n",
                 speaker.program.empty() ? "vantorel" : speaker.program.c_str(),
                 why.empty() ? "" : " (", why.c_str(), why.empty() ? "" : ")");
    std::fflush(stderr);
}

// Opens the sound device. A device that cannot be had is not asked for
// again in this run: trying may take a while each time.
void openSpeaker(Speaker& speaker) {
    if (speaker.tried) return;
    speaker.tried = true;
    quietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reportNoDevice(speaker);
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    speaker.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (speaker.device) {
        speaker.rate = want.freq;
        SDL_PauseAudioDevice(speaker.device, 0);
    } else {
        reportNoDevice(speaker);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

}  // namespace

void soundBeep(Speaker& speaker, double now) {
    if (speaker.muted) return;
    openSpeaker(speaker);
    if (!speaker.device) return;
    // About 0.15 s of an 800 Hz square wave, then a short rest so that two
    // beeps in a row are heard as two.
    const int tone = speaker.rate * 15 / 100, rest = speaker.rate * 5 / 100;
    const int halfPeriod = speaker.rate / (2 * kToneHz);
    std::vector<int16_t> samples(tone + rest, 0);
    for (int i = 0; i < tone; ++i) samples[i] = (i / halfPeriod) % 2 ? -6000 : 6000;
    SDL_QueueAudio(speaker.device, samples.data(),
                   static_cast<Uint32>(samples.size() * sizeof(int16_t)));
    // What is queued sounds first; the quiet while starts after it.
    const double queued = static_cast<double>(SDL_GetQueuedAudioSize(speaker.device)) /
                          (sizeof(int16_t) * static_cast<double>(speaker.rate));
    speaker.closeAt = now + queued + kSpeakerQuietSeconds;
}

double speakerClosesAt(const Speaker& speaker) {
    return speaker.device ? speaker.closeAt : std::numeric_limits<double>::infinity();
}

void closeSpeakerIfQuiet(Speaker& speaker, double now) {
    if (speaker.device && now >= speaker.closeAt) closeSpeaker(speaker);
}

void closeSpeaker(Speaker& speaker) {
    if (!speaker.device) return;
    SDL_CloseAudioDevice(speaker.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    speaker.device = 0;
    speaker.tried = false;  // the next beep opens it again
}

}  // namespace vnt::platform::window
