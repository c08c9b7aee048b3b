// The web page's screenshot key (platform/web/screenshot.h).
#include "platform/web/screenshot.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/png.h"
#include "platform/render.h"
#include "platform/screenshots.h"

// Offers the PNG as a download and keeps it in window.vantorel.screenshots.
EM_JS(void, vnt_web_offer_png, (const char* name, const uint8_t* bytes, int length), {
    const file = UTF8ToString(name);
    const data = HEAPU8.slice(bytes, bytes + length);
    let text = String();
    for (let i = 0; i < data.length; i += 0x8000)
        text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    if (typeof document == 'undefined') return;
    const v = window.vantorel || (window.vantorel = {});
    if (!v.screenshots) v.screenshots = {};
    v.screenshots[file.slice(0, -4)] = btoa(text);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([data], {
        type:
            'image/png'
    }));
    link.download = file;
    document.body.appendChild(link);
    link.click();
    link.remove();
});

namespace vnt::platform::web {

namespace {
// Borrowed, not owned: whoever sets it must keep the screen alive until it is replaced. While it
// is null, takeScreenshot does nothing.
const ScreenImage* gScreen = nullptr;
int gTaken = 0;
}  // namespace

// The host's onKeyDown asks this before it looks up a game code, so Ctrl+F12 never reaches the key
// queue, while F12 without Ctrl does.
bool isScreenshotKey(const EmscriptenKeyboardEvent& event) {
    const std::string_view key(event.key);
    return key == "PrintScreen" || (key == "F12" && event.ctrlKey);
}

// Returns the screen it replaces; WebHost keeps the one from its first call and passes it back in
// its destructor.
const ScreenImage* setScreenshotScreen(const ScreenImage* screen) {
    const ScreenImage* previous = gScreen;
    gScreen = screen;
    return previous;
}

// Renders the screen afresh, so the arrow and text cursor that WebHost::present paints into its
// own pixels are not in the shot.
void takeScreenshot() {
    if (gScreen == nullptr) return;
    std::vector<uint32_t> page;
    renderScreen(*gScreen, page);
    // The 4:3 picture: each page row 480/350 rows tall, as the canvas shows it.
    constexpr int kShownHeight = 480;
    std::vector<uint32_t> shown(static_cast<size_t>(kPageWidth) * kShownHeight);
    // Each shown row copies the page row at y * 350 / 480, rounded down: rows 0 and 1 both take
    // page row 0, row 2 takes 1, and row 479 takes 349, the last.
    for (int y = 0; y < kShownHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            shown[static_cast<size_t>(y) * kPageWidth + x] =
                page[static_cast<size_t>(y * kPageHeight / kShownHeight) * kPageWidth + x];
    std::string pagePng, shownPng;
    // Both pictures are encoded before either is offered, so a failure leaves no half pair and
    // uses up no number.
    if (!encodePng(page, kPageWidth, kPageHeight, pagePng) ||
        !encodePng(shown, kPageWidth, kShownHeight, shownPng))
        return;
    char name[32];
    std::snprintf(name, sizeof name, "vantorel-%04d", ++gTaken);
    const std::string base(name);
    // The page's side copies the bytes out of the heap during the call, so the strings may go when
    // this function returns.
    vnt_web_offer_png((base + ".png").c_str(), reinterpret_cast<const uint8_t*>(pagePng.data()),
                      static_cast<int>(pagePng.size()));
    vnt_web_offer_png((base + "-shown.png").c_str(),
                      reinterpret_cast<const uint8_t*>(shownPng.data()),
                      static_cast<int>(shownPng.size()));
    std::fprintf(stderr, "screenshot offered: %s.png and %s-shown.png\n", name, name);
    tellScreenshotTaken(base);
}

}  // namespace vnt::platform::web
