// The keyboard of the window host: key presses as the codes the game reads.
// Typed text comes as characters, whose codes (and the extended keys' scan
// codes) are in platform/keycodes.h, shared with the web host.
#include "platform/window/keys.h"

#include "platform/keycodes.h"

namespace vnt::platform::window {
namespace {

// The scan code of an extended key; 0 for any other key.
int scanCodeOf(const SDL_Keysym& key) {
    // 0 stands for "not an extended key" up to codeOfKey, which turns it into kNoKey, so a key
    // given a scan code of 0 here would be lost.
    int scan = 0;
    switch (key.scancode) {
        case SDL_SCANCODE_UP:
            scan = kScanUp;
            break;
        case SDL_SCANCODE_DOWN:
            scan = kScanDown;
            break;
        case SDL_SCANCODE_LEFT:
            scan = kScanLeft;
            break;
        case SDL_SCANCODE_RIGHT:
            scan = kScanRight;
            break;
        case SDL_SCANCODE_PAGEUP:
            scan = kScanPgUp;
            break;
        case SDL_SCANCODE_PAGEDOWN:
            scan = kScanPgDn;
            break;
        case SDL_SCANCODE_HOME:
            scan = kScanHome;
            break;
        case SDL_SCANCODE_END:
            scan = kScanEnd;
            break;
        case SDL_SCANCODE_INSERT:
            scan = kScanIns;
            break;
        case SDL_SCANCODE_DELETE:
            scan = kScanDel;
            break;
        // F12 needs its own case because the range test below ends at F10. F11 matches neither and
        // keeps 0; togglesFullScreen tests for it.
        case SDL_SCANCODE_F12:
            scan = kScanF12;
            break;
        default:
            break;
    }
    // Relies on both sets of codes running in order without gaps: F3 lies two past SDL_SCANCODE_F1
    // and so gives kScanF1 + 2.
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F10)
        scan = kScanF1 + (key.scancode - SDL_SCANCODE_F1);
    // The default case must leave scan alone, since keys already matched above, such as Up, pass
    // through this switch too. Keypad 5 has no case and stays 0.
    if ((key.mod & KMOD_NUM) == 0) {  // the keypad's cursor keys; with Num Lock they type digits
        switch (key.scancode) {
            case SDL_SCANCODE_KP_8:
                scan = kScanUp;
                break;
            case SDL_SCANCODE_KP_2:
                scan = kScanDown;
                break;
            case SDL_SCANCODE_KP_4:
                scan = kScanLeft;
                break;
            case SDL_SCANCODE_KP_6:
                scan = kScanRight;
                break;
            case SDL_SCANCODE_KP_9:
                scan = kScanPgUp;
                break;
            case SDL_SCANCODE_KP_3:
                scan = kScanPgDn;
                break;
            case SDL_SCANCODE_KP_7:
                scan = kScanHome;
                break;
            case SDL_SCANCODE_KP_1:
                scan = kScanEnd;
                break;
            case SDL_SCANCODE_KP_0:
                scan = kScanIns;
                break;
            case SDL_SCANCODE_KP_PERIOD:
                scan = kScanDel;
                break;
            default:
                break;
        }
    }
    return scan;
}

}  // namespace

// Has to be asked before codeOfKey, which ignores Alt on Enter and would return kKeyEnter for
// Alt+Enter. F11 counts with or without modifiers.
bool togglesFullScreen(const SDL_Keysym& key) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    return ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && alt) ||
           key.scancode == SDL_SCANCODE_F11;
}

int codeOfKey(const SDL_Keysym& key) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    // These keys win whatever modifiers are held: Shift+Tab is still kKeyTab.
    switch (key.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return kKeyEnter;
        case SDLK_ESCAPE:
            return kKeyEsc;
        case SDLK_BACKSPACE:
            return kKeyBackspace;
        case SDLK_TAB:
            return kKeyTab;
        default:
            break;
    }
    // SDL gives the unshifted symbol, so Ctrl+Shift+C matches as well. With Alt also down the
    // letter falls through, finds no scan code and ends as kNoKey.
    if (ctrl && !alt && key.sym >= SDLK_a && key.sym <= SDLK_z)
        return codeOfControlLetter(static_cast<uint32_t>(key.sym));  // Ctrl+C is 3
    const int scan = scanCodeOf(key);
    // Modifiers leave the extended codes unchanged: F1 and Shift+F1 both give kExtended + kScanF1.
    return scan != 0 ? kExtended + scan : kNoKey;
}

}  // namespace vnt::platform::window
