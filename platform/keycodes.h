// The game's key codes that every host with a keyboard makes, whatever its
// events look like: the scan codes of the extended keys and the adapter's
// character set (code page 437) for typed characters. The window host
// (platform/window/keys.cpp) and the web host (platform/web/host.cpp) map their own events
// onto these; nothing here knows SDL or a browser.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace vnt::platform {

// The codes of the keys that type no character and are not extended keys.
constexpr int kKeyEnter = 13, kKeyEsc = 27, kKeyBackspace = 8, kKeyTab = 9, kKeyCtrlC = 3;

// Scan codes of the extended keys, as the game reads them (kExtended + scan).
constexpr int kScanUp = 72, kScanDown = 80, kScanLeft = 75, kScanRight = 77;
constexpr int kScanPgUp = 73, kScanPgDn = 81, kScanHome = 71, kScanEnd = 79;
constexpr int kScanIns = 82, kScanDel = 83, kScanF1 = 59;  // F2..F10 follow F1
constexpr int kScanF11 = 133, kScanF12 = 134;

// The keys by the names a script gives them (`key PgUp`, the headless
// host's script); names are matched without regard to case.
struct NamedKey {
    std::string_view name;
    int code;
};
inline constexpr NamedKey kKeyNames[] = {
    {"Enter", kKeyEnter},
    {"Esc", kKeyEsc},
    {"Backspace", kKeyBackspace},
    {"Tab", kKeyTab},
    {"Space", ' '},
    {"Ctrl+C", kKeyCtrlC},
    {"Up", kExtended + kScanUp},
    {"Down", kExtended + kScanDown},
    {"Left", kExtended + kScanLeft},
    {"Right", kExtended + kScanRight},
    {"PgUp", kExtended + kScanPgUp},
    {"PgDn", kExtended + kScanPgDn},
    {"Home", kExtended + kScanHome},
    {"End", kExtended + kScanEnd},
    {"Ins", kExtended + kScanIns},
    {"Del", kExtended + kScanDel},
    {"F1", kExtended + kScanF1},
    {"F2", kExtended + kScanF1 + 1},
    {"F3", kExtended + kScanF1 + 2},
    {"F4", kExtended + kScanF1 + 3},
    {"F5", kExtended + kScanF1 + 4},
    {"F6", kExtended + kScanF1 + 5},
    {"F7", kExtended + kScanF1 + 6},
    {"F8", kExtended + kScanF1 + 7},
    {"F9", kExtended + kScanF1 + 8},
    {"F10", kExtended + kScanF1 + 9},
    {"F11", kExtended + kScanF11},
    {"F12", kExtended + kScanF12},
};

// Characters 128..255 of code page 437, so that typed letters such as é
// reach the game with the code the adapter shows them with.
inline constexpr char16_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The character code of a typed Unicode character; kNoKey when the
// adapter's character set has no such character (or it is a control).
constexpr int codeOfCharacter(uint32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<int>(codePoint);
    if (codePoint == 0x00B6) return 20;  // pilcrow
    if (codePoint == 0x00A7) return 21;  // section sign
    for (int i = 0; i < 128; ++i)
        if (kUpperHalf[i] == codePoint) return 128 + i;
    return kNoKey;
}

// Splits UTF-8 text into code points; malformed bytes are skipped.
inline std::vector<uint32_t> codePointsOf(std::string_view text) {
    std::vector<uint32_t> out;
    size_t at = 0;
    while (at < text.size()) {
        uint32_t cp = static_cast<unsigned char>(text[at++]);
        int extra = 0;
        if (cp >= 0xF0 && cp < 0xF8) {
            extra = 3;
            cp &= 0x07;
        } else if (cp >= 0xE0) {
            extra = cp < 0xF0 ? 2 : -1;
            cp &= 0x0F;
        } else if (cp >= 0xC0) {
            extra = 1;
            cp &= 0x1F;
        } else if (cp >= 0x80)
            extra = -1;
        if (extra < 0) continue;
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
            ++at;
        }
        if (ok) out.push_back(cp);
    }
    return out;
}

// The character codes of typed UTF-8 text, in the adapter's character set;
// characters it lacks and malformed bytes are left out.
inline std::vector<int> codesOfText(std::string_view text) {
    std::vector<int> codes;
    for (uint32_t cp : codePointsOf(text))
        if (const int code = codeOfCharacter(cp); code != kNoKey) codes.push_back(code);
    return codes;
}

// Ctrl with a letter: 1 for A (either case) .. 26 for Z (Ctrl+C is 3);
// kNoKey for anything else.
constexpr int codeOfControlLetter(uint32_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a') + 1;
    if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A') + 1;
    return kNoKey;
}

}  // namespace vnt::platform
