// The window host's beep: a short square tone on the sound device
// (platform/window/beep.cpp).
#pragma once

#include <SDL.h>

#include <string>

namespace vnt::platform::window {

// The sound device, opened at the first beep and closed again after a quiet
// while, so that a game that waits holds no sound device.
struct Speaker {
    bool muted = false;  // --mute or the setting: no beep at all
    bool tried = false;  // opened, or found that it cannot be
    SDL_AudioDeviceID device = 0;
    int rate = 0;
    double closeAt = 0;   // program time after which the open device is closed
    std::string program;  // names the one line said when there is no device
    bool reported = false;
};

// How long the device stays open after the last beep has sounded.
constexpr double kSpeakerQuietSeconds = 3.0;

// Queues the beep's tone at program time `now`; muted or without a sound
// device, nothing happens. Without one, one line on standard error says so,
// once a run; the sound libraries' own complaints (ALSA's on a machine
// without a sound card) are kept off the terminal.
void soundBeep(Speaker& speaker, double now);
// When the open device is to be closed; infinity while none is open.
double speakerClosesAt(const Speaker& speaker);
// Closes the device once its quiet while is over at `now`.
void closeSpeakerIfQuiet(Speaker& speaker, double now);
void closeSpeaker(Speaker& speaker);

}  // namespace vnt::platform::window
