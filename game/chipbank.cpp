// Number entry with a blinking cursor, the chip bank and the
// not-enough-chips screen. Both pop-ups save the screen on page 1 first and
// leave the clean table there again when they are done.
#include "game/chipbank.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "assets/pictures/catalogue.h"
#include "display/announce.h"
#include "display/colours.h"
#include "display/effects.h"
#include "display/inklib.h"
#include "display/picture.h"
#include "display/surface.h"
#include "display/system.h"
#include "display/vectorfont.h"
#include "game/announce.h"
#include "game/statuspanel.h"
#include "game/tablepage.h"
#include "platform/awaited.h"

namespace vnt {

namespace {

// Printed after a character, this code steps the text cursor back, so the next print lands on the
// same cell.
constexpr char kCursorLeft = 29;
constexpr double kBlink = 0.3;

void blankRow(Display& d, int row, int column, int count) {
    setTextCursor(d, row, column);
    printText(d, std::string(static_cast<size_t>(count), ' '), false);
}

}  // namespace

// A key already queued is returned at once, and without a host the answer is also immediate, even
// if empty. Otherwise the wait is repeated until a key or the deadline comes, since a wait may end
// without a key.
std::string readKeyWaiting(Display& d, double seconds) {
    std::string key = readKey(d);
    if (!key.empty() || d.host == nullptr) return key;
    const double deadline = std::isinf(seconds) ? seconds : d.host->now() + seconds;
    for (;;) {
        d.host->wait(deadline, platform::WaitKind::Prompt);
        key = readKey(d);
        // The key is read before the clock is compared, so one that arrives right at the deadline
        // is still returned.
        if (!key.empty() || d.host->now() >= deadline) return key;
    }
}

// Builds the number digit by digit: "120" goes 1, 12, 120. Characters other than digits are
// skipped, and the length limit of the field is what bounds the result.
long fieldValue(const std::string& text) {
    long v = 0;
    for (char c : text)
        if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
    return v;
}

NumberField readNumberField(Display& d, int entryMaxLength, std::string_view entryAllowedChars) {
    const platform::AwaitScope awaiting(platform::Awaited::Number);
    std::string fieldText;
    int fieldLength = 0;
    bool cursorShown = false;
    bool fieldDone = false;
    bool spinKey = false;
    float lastToggle = 0;
    const int startColumn = textColumn(d);

    // Blanks the cells of the field; a negative length counts as 0, because the cast to size_t
    // would turn it into a huge count.
    printText(d, std::string(static_cast<size_t>(entryMaxLength > 0 ? entryMaxLength : 0), ' '),
              false);
    setTextCursor(d, kKeep, startColumn, 0);

    while (!fieldDone) {
        const float now = timerSeconds(d);
        // The absolute difference keeps the cursor blinking even if the timer falls back to a
        // smaller reading.
        if (std::fabs(now - lastToggle) > kBlink) {
            lastToggle = now;
            printText(d, std::string(1, cursorShown ? ' ' : '_') + kCursorLeft, false);
            cursorShown = !cursorShown;
        }
        // Sleep until the cursor's next change unless a key comes first.
        double untilToggle = kBlink - std::fabs(timerSeconds(d) - lastToggle);
        // The toggle needs more than kBlink to have passed, so at exactly kBlink the remainder is
        // 0; the floor keeps the loop from spinning without a real wait.
        if (untilToggle < 0.005) untilToggle = 0.005;
        const std::string key = readKeyWaiting(d, untilToggle);
        if (key.empty()) continue;

        const char c = key[0];
        // Tested before the allowed characters, so s ends the field whatever set the caller
        // passes.
        if (key.size() == 1 && c == 's') {
            spinKey = true;
            fieldDone = true;
        } else if (key.size() == 1 && c == 13) {
            fieldDone = true;
        } else if (key.size() == 1 && c == 8) {
            if (fieldLength > 0) {
                // The cursor stands one cell past the last character: the blank wipes a shown "_"
                // there, and two steps left land on the deleted character, which the next blink
                // overwrites.
                printText(d, std::string(" ") + kCursorLeft + kCursorLeft, false);
                --fieldLength;
                fieldText.resize(static_cast<size_t>(fieldLength));
                say(d, "Backspace, " + (fieldText.empty() ? std::string("empty") : fieldText));
            }
        } else if (key.size() == 1 && c != 0 &&
                   entryAllowedChars.find(c) != std::string_view::npos &&
                   fieldLength < entryMaxLength) {
            printText(d, std::string(1, c), false);
            ++fieldLength;
            fieldText += c;
            say(d, std::string(1, c));
        }
    }
    // Wipes the cursor, or a just deleted character that no blink has overwritten yet.
    printText(d, std::string(" ") + kCursorLeft, false);
    return {fieldValue(fieldText), spinKey};
}

// The spin key replaces whatever signal was pending, while Enter clears only SpinFromEntry and
// leaves others, such as ExitConfirmed, in place.
void noteFieldEnd(GameProgram& g, const NumberField& field) {
    g.spinRequested = field.spinKey;
    if (field.spinKey) {
        g.pendingAction = PendingAction::SpinFromEntry;
    } else if (g.pendingAction == PendingAction::SpinFromEntry) {
        // A spin key that ended an earlier field which was then refused (a
        // bet number above 180, the chips to buy) must not drop this number.
        g.pendingAction = PendingAction::None;
    }
}

void showChipBank(GameProgram& g) {
    Display& d = g.display;
    copyPage(d, 0, 1);
    growBoxOpen(d, {350, 228, 350, 300, 0, 0, 1, 0}, 8, 168, 8, kBlue, kWhite);
    setWindow(d, 0, 0, 256, 120);
    checkFilePresent(d, kFontFile);
    drawCaption(d, "Chips remaining: ", 20, 20, 4, kWhite, 0);
    drawCaption(d, " " + std::to_string(g.table.chipsLeft), 170, 20, 4, kWhite, 0);
    drawCaption(d, "Want to buy more chips", 20, 40, 4, kWhite, 0);
    drawCaption(d, "[Y/N] ?", 100, 80, 4, kWhite, 0);
    sayChipBank(g);

    // Only N declines; the other answer goes on to the purchase.
    if (waitYesNo(d) == 'N') {
        copyPage(d, 1, 0);
        refreshStatusPanel(g);
        resetPageOne(g);
        return;
    }
    refreshStatusPanel(g);
    setInk(d, kLightRed);
    drawBitmapText(d, "chips to buy", 536, 294, kOpaque);
    sayChipsToBuy(g);
    setTextCursor(d, 23, 72);
    setTextColour(d, kLightGreen, kBlack);
    // Four digits limit one purchase to 9999 chips, and an empty field buys 0. Ending with s still
    // buys the typed amount and also asks for a spin.
    const NumberField field = readNumberField(d, 4);
    noteFieldEnd(g, field);
    const long bought = field.value;
    // The saved screen still shows the old balance, so the panel is refreshed after the copy and
    // the addition.
    copyPage(d, 1, 0);
    g.table.chipsLeft += static_cast<std::int32_t>(bought);
    refreshStatusPanel(g);
    resetPageOne(g);
}

void showNotEnoughChips(GameProgram& g) {
    Display& d = g.display;
    // These cells are blanked before the page is saved, so their text does not come back with the
    // restored screen.
    for (int row = 3; row <= 7; ++row) blankRow(d, row, 68, 12);
    copyPage(d, 0, 1);
    setViewport(d, 350, 120, 550, 180, kRed, kYellow);
    setWindow(d, 0, 0, 256, 120);

    constexpr const pictures::PicturePlace& kStopSign =
        pictures::picture("not enough chips: stop sign");
    std::vector<uint16_t> picture(kStopSign.bufferWords);
    loadPicture(d, kStopSign.file, picture);
    putPicture(d, 20, 2, picture, PutCopy);  // the catalogue's place, in the window

    checkFilePresent(d, kFontFile);
    drawCaption(d, "Error!", 102, 20, 4, kYellow, 0);
    pauseTicks(d, 20);
    drawCaption(d, "You don't have enough chips", 20, 60, 4, kYellow, 0);
    pauseTicks(d, 10);
    drawCaption(d, "      to cover this bet.", 20, 90, 4, kYellow, 0);

    waitKey(d);
    // The error box must be gone before the chip bank opens, because that saves page 0 again and
    // would otherwise bring the box back when it closes.
    copyPage(d, 1, 0);
    showChipBank(g);
}

}  // namespace vnt
