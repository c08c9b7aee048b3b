// The window host's beep: a short square-wave tone on the sound device.
#include <cstdint>
#include <vector>

#include "platform/window_host_parts.h"

namespace vnt::platform::window {
namespace {

constexpr int kToneHz = 800;

// Opens the sound device once; later calls keep what the first found.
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
    }
}

}  // namespace

void soundBeep(Speaker& speaker) {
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
}

void closeSpeaker(Speaker& speaker) {
    if (speaker.device) SDL_CloseAudioDevice(speaker.device);
    speaker.device = 0;
}

}  // namespace vnt::platform::window
