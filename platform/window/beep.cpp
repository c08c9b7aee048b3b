// The window host's beep: a short square-wave tone on the sound device,
// which is opened at the first beep and closed again after a quiet while.
#include "platform/window/beep.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace vnt::platform::window {
namespace {

constexpr int kToneHz = 800;

// Opens the sound device. A device that cannot be had is not asked for
// again in this run: trying may take a while each time.
void openSpeaker(Speaker& speaker) {
    if (speaker.tried) return;
    speaker.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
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
