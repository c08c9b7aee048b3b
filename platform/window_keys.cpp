// The keyboard of the window host: key presses and typed text as the codes
// the game reads.
#include <cstdint>
#include <vector>

#include "platform/window_host_parts.h"

namespace vnt::platform::window {
namespace {

// Scan codes of the extended keys, as the game reads them.
constexpr int kScanUp = 72, kScanDown = 80, kScanLeft = 75, kScanRight = 77;
constexpr int kScanPgUp = 73, kScanPgDn = 81, kScanHome = 71, kScanEnd = 79;
constexpr int kScanIns = 82, kScanDel = 83, kScanF1 = 59, kScanF12 = 134;

// Characters 128..255 of code page 437, so that typed letters such as é
// reach the game with the code the adapter shows them with.
constexpr char16_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The character code of a typed Unicode character; kNoKey when the
// adapter's character set has no such character.
int codeOfCharacter(uint32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<int>(codePoint);
    if (codePoint == 0x00B6) return 20;  // pilcrow
    if (codePoint == 0x00A7) return 21;  // section sign
    for (int i = 0; i < 128; ++i)
        if (kUpperHalf[i] == codePoint) return 128 + i;
    return kNoKey;
}

// Splits UTF-8 text into code points; malformed bytes are skipped.
std::vector<uint32_t> codePointsOf(const char* text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        int extra = 0;
        uint32_t cp = *s;
        if (cp >= 0xF0 && cp < 0xF8) { extra = 3; cp &= 0x07; }
        else if (cp >= 0xE0) { extra = cp < 0xF0 ? 2 : -1; cp &= 0x0F; }
        else if (cp >= 0xC0) { extra = 1; cp &= 0x1F; }
        else if (cp >= 0x80) extra = -1;
        ++s;
        if (extra < 0) continue;
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            if ((*s & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (*s & 0x3F);
            ++s;
        }
        if (ok) out.push_back(cp);
    }
    return out;
}

// The scan code of an extended key; 0 for any other key.
int scanCodeOf(const SDL_Keysym& key) {
    int scan = 0;
    switch (key.scancode) {
    case SDL_SCANCODE_UP: scan = kScanUp; break;
    case SDL_SCANCODE_DOWN: scan = kScanDown; break;
    case SDL_SCANCODE_LEFT: scan = kScanLeft; break;
    case SDL_SCANCODE_RIGHT: scan = kScanRight; break;
    case SDL_SCANCODE_PAGEUP: scan = kScanPgUp; break;
    case SDL_SCANCODE_PAGEDOWN: scan = kScanPgDn; break;
    case SDL_SCANCODE_HOME: scan = kScanHome; break;
    case SDL_SCANCODE_END: scan = kScanEnd; break;
    case SDL_SCANCODE_INSERT: scan = kScanIns; break;
    case SDL_SCANCODE_DELETE: scan = kScanDel; break;
    case SDL_SCANCODE_F12: scan = kScanF12; break;
    default: break;
    }
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F10)
        scan = kScanF1 + (key.scancode - SDL_SCANCODE_F1);
    if ((key.mod & KMOD_NUM) == 0) {  // the keypad's cursor keys; with Num Lock they type digits
        switch (key.scancode) {
        case SDL_SCANCODE_KP_8: scan = kScanUp; break;
        case SDL_SCANCODE_KP_2: scan = kScanDown; break;
        case SDL_SCANCODE_KP_4: scan = kScanLeft; break;
        case SDL_SCANCODE_KP_6: scan = kScanRight; break;
        case SDL_SCANCODE_KP_9: scan = kScanPgUp; break;
        case SDL_SCANCODE_KP_3: scan = kScanPgDn; break;
        case SDL_SCANCODE_KP_7: scan = kScanHome; break;
        case SDL_SCANCODE_KP_1: scan = kScanEnd; break;
        case SDL_SCANCODE_KP_0: scan = kScanIns; break;
        case SDL_SCANCODE_KP_PERIOD: scan = kScanDel; break;
        default: break;
        }
    }
    return scan;
}

}  // namespace

// Either Alt key counts, and F11 toggles whatever modifiers are held. codeOfKey ignores Alt on
// Enter and returns 13, so a caller must ask here first if Alt+Enter is not to reach the game as
// Enter.
bool togglesFullScreen(const SDL_Keysym& key) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    return ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && alt) ||
           key.scancode == SDL_SCANCODE_F11;
}

int codeOfKey(const SDL_Keysym& key) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    switch (key.sym) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    default: break;
    }
    if (ctrl && !alt && key.sym >= SDLK_a && key.sym <= SDLK_z)
        return static_cast<int>(key.sym - SDLK_a) + 1;  // Ctrl+C is 3
    const int scan = scanCodeOf(key);
    return scan != 0 ? kExtended + scan : kNoKey;
}

std::vector<int> codesOfText(const char* text) {
    std::vector<int> codes;
    for (uint32_t cp : codePointsOf(text))
        if (const int code = codeOfCharacter(cp); code != kNoKey) codes.push_back(code);
    return codes;
}

}  // namespace vnt::platform::window
