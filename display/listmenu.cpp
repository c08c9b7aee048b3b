// The pop-up list menu of the ink library: a framed list of texts with a
// highlight bar, moved by the cursor keys, hotkey letters or vertical mouse
// movement, closed by Enter, Esc, Ctrl+C, a click or the extra close key.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "display/announce.h"
#include "display/inklib.h"
#include "platform/awaited.h"
#include "platform/keycodes.h"

namespace vnt {

namespace {

constexpr int kUp = platform::kExtended + platform::kScanUp;
constexpr int kDown = platform::kExtended + platform::kScanDown;
constexpr int kLeft = platform::kExtended + platform::kScanLeft;
constexpr int kRight = platform::kExtended + platform::kScanRight;
constexpr int kPgUp = platform::kExtended + platform::kScanPgUp;
constexpr int kPgDn = platform::kExtended + platform::kScanPgDn;

// The pointer rests here while the menu is open; only its movement away
// from this point is read.
constexpr int kRest = 96;

bool mouseThere(Display& d) { return d.host != nullptr && d.host->mousePresent(); }

// The hotkey of an item: its first character in A..Z (or 0..9 with the
// digit option). -1 when it has none; `position` is its index in the text.
int hotkeyOf(const std::string& text, bool digits, int* position = nullptr) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z') || (digits && c >= '0' && c <= '9')) {
            if (position != nullptr) *position = static_cast<int>(i);
            return static_cast<unsigned char>(c);
        }
    }
    return -1;
}

// One input of the menu: a key code, or kMenuClick + buttons.
int nextInput(Display& d) {
    platform::Host& host = *d.host;
    const bool mouse = mouseThere(d);
    for (;;) {
        if (d.ink.ctrlBreak) {
            d.ink.ctrlBreak = false;
            return 3;
        }
        if (host.keyAvailable()) {
            const int k = host.takeKey();
            if (k != platform::kNoKey) return k;
        }
        if (mouse) {
            const MouseReading m = readMouseDriver(d.ink.mouse, host);
            const int held = m.buttons;
            if (held != 0) {
                // The click counts once every button is up again.
                while (readMouseDriver(d.ink.mouse, host).buttons != 0)
                    host.wait(INFINITY, platform::WaitKind::Prompt);
                setPointerPosition(d, kRest, kRest);
                return kMenuClick + held;
            }
            int moved = 0;
            if (m.x >= kRest + 8)
                moved = kRight;
            else if (m.x <= kRest - 9)
                moved = kLeft;
            else if (m.y >= kRest + 8)
                moved = kDown;
            else if (m.y <= kRest - 9)
                moved = kUp;
            if (moved != 0) {
                setPointerPosition(d, kRest, kRest);
                return moved;
            }
        }
        host.wait(INFINITY, platform::WaitKind::Prompt);
    }
}

}  // namespace

void setListMenuOption(Display& d, int option, int value) {
    ListMenuOptions& o = d.ink.menu;
    const ListMenuOptions defaults;
    switch (option) {
        case kMenuItemInk:
            o.itemInk = value != 0 ? value : defaults.itemInk;
            break;
        case kMenuFrameInk:
            o.frameInk = value != 0 ? value : defaults.frameInk;
            break;
        case kMenuHighlightInk:
            o.highlightInk = value != 0 ? value : defaults.highlightInk;
            break;
        case kMenuHotkeyInk:
            o.hotkeyInk = value != 0 ? value : defaults.hotkeyInk;
            break;
        case kMenuCloseKey:
            o.closeKey = value != 0 ? value : defaults.closeKey;
            break;
        case kMenuHotkeyCloses:
            o.hotkeyCloses = value != 0;
            break;
        case kMenuDigitHotkeys:
            o.digitHotkeys = value != 0;
            break;
        default:
            break;  // options the menu does not use
    }
}

int runListMenu(Display& d, const std::vector<std::string>& items, int x, int y, int& selection) {
    hostOf(d, "runListMenu");  // a menu reads input: it needs a host
    const ListMenuOptions& o = d.ink.menu;
    const platform::AwaitScope awaiting(platform::Awaited::Menu);

    int n = 0;
    int w = 0;
    while (n < static_cast<int>(items.size()) && !items[static_cast<size_t>(n)].empty()) {
        w = std::max(w, static_cast<int>(items[static_cast<size_t>(n)].size()));
        ++n;
    }
    if (n == 0) stopWithError("runListMenu", "the item list is empty");
    int current = std::clamp(selection, 0, n - 1);

    // The graphics screen has 350 rows, so a line is one glyph high.
    const int h = d.ink.fontHeight;
    if (x - 4 < 0) x = 4;
    if (y - 4 < 0) y = 4;
    const int left = x - 4, top = y - 4;
    const int right = left + 8 + 8 * w, bottom = top + 8 + h * n;

    if (mouseThere(d)) setPointerPosition(d, kRest, kRest);

    // Keep what the frame covers (the part on the page).
    const int sl = std::max(left, 0), st = std::max(top, 0);
    const int sr = std::min(right, kPageWidth - 1), sb = std::min(bottom, kPageHeight - 1);
    auto& page = d.state.screen.page;
    noteRowsDrawn(d.state, st, sb);
    std::vector<uint8_t> saved;
    for (int py = st; py <= sb; ++py)
        for (int px = sl; px <= sr; ++px)
            saved.push_back(page[static_cast<size_t>(py) * kPageWidth + px]);

    const int inkBefore = d.ink.ink;
    const auto fill = static_cast<uint8_t>((o.frameInk >> 4) & 0x0F);
    for (int py = st; py <= sb; ++py)
        for (int px = sl; px <= sr; ++px) page[static_cast<size_t>(py) * kPageWidth + px] = fill;
    // The outline is solid; a dash pattern set by the caller stays for its own next shape.
    const std::string pattern = std::move(d.ink.pattern);
    d.ink.pattern.clear();
    setInk(d, o.frameInk);
    drawInkBox(d, left, top, right, bottom, kOpaque);
    d.ink.pattern = pattern;

    int code = 0;
    int said = -1;  // the item the player heard last
    for (;;) {
        if (current != said) {
            // The highlighted item as it moves: "Menu: Information, 1 of 8."
            std::string item = items[static_cast<size_t>(current)];
            while (!item.empty() && item.back() == ' ') item.pop_back();
            say(d, (said < 0 ? "Menu: " : "") + item + ", " + std::to_string(current + 1) + " of " +
                       std::to_string(n) + ".");
            said = current;
        }
        for (int i = 0; i < n; ++i) {
            const std::string& text = items[static_cast<size_t>(i)];
            std::string line = text;
            line.resize(static_cast<size_t>(w), ' ');
            const int ty = y + i * h;
            if (i == current) {
                setInk(d, o.highlightInk);
                drawBitmapText(d, line, x, ty, kOpaque);
                continue;
            }
            setInk(d, o.itemInk);
            drawBitmapText(d, line, x, ty, kOpaque);
            int k = 0;
            const int hot = hotkeyOf(text, o.digitHotkeys, &k);
            if (hot >= 0) {
                setInk(d, o.hotkeyInk);
                drawBitmapText(d, std::string(1, static_cast<char>(hot)), x + 8 * k, ty, kOpaque);
            }
        }

        const int input = nextInput(d);
        if (input > kMenuClick) {
            code = input;
            break;
        }
        if (input == platform::kKeyEsc || input == platform::kKeyEnter ||
            input == platform::kKeyCtrlC || (o.closeKey >= 0 && input == o.closeKey)) {
            code = input;
            break;
        }
        if (input >= platform::kExtended) {
            if (input == kUp && current > 0) --current;
            if (input == kDown && current < n - 1) ++current;
            if (input == kPgUp) current = 0;
            if (input == kPgDn) current = n - 1;
            continue;
        }
        const int wanted = (input >= '0' && input <= '9') ? input : (input & ~0x20);
        int found = -1;
        for (int i = current + 1; i < n && found < 0; ++i)
            if (hotkeyOf(items[static_cast<size_t>(i)], o.digitHotkeys) == wanted) found = i;
        for (int i = 0; i < n && found < 0; ++i)
            if (hotkeyOf(items[static_cast<size_t>(i)], o.digitHotkeys) == wanted) found = i;
        if (found >= 0) {
            current = found;
            if (o.hotkeyCloses) {
                code = wanted;
                break;
            }
        }
    }

    size_t next = 0;
    noteRowsDrawn(d.state, st, sb);
    for (int py = st; py <= sb; ++py)
        for (int px = sl; px <= sr; ++px)
            page[static_cast<size_t>(py) * kPageWidth + px] = saved[next++];
    setInk(d, inkBefore);
    selection = current;
    return code;
}

}  // namespace vnt
