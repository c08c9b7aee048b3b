// The mouse driver's rules over the host's raw pointer; see mousedriver.h.

#include "display/mousedriver.h"

#include <algorithm>

namespace vnt {

namespace {

// Tracks a pointer position held inside limits, separate from the position the host reports. A
// reading takes the host's report, turns its change since the last known host position into
// motion, and only then clamps it; moves and new limits go through the same clamping. All state
// sits in the caller's MouseDriver.
void keepInside(MouseDriver& driver, int x, int y) {
    driver.x = std::clamp(x, driver.xmin, driver.xmax);
    driver.y = std::clamp(y, driver.ymin, driver.ymax);
}

}  // namespace

void showMousePointer(MouseDriver& driver, platform::Host& host) {
    if (driver.counter >= 0) return;
    if (++driver.counter == 0) {
        host.showPointer(true);
        host.forgetPresses();
    }
}

// Hides nest: two hides from 0 leave -2, so two shows are needed before the host shows its pointer
// again.
void hideMousePointer(MouseDriver& driver, platform::Host& host) {
    if (driver.counter-- == 0) host.showPointer(false);
}

bool mousePointerShown(const MouseDriver& driver) { return driver.counter == 0; }

MouseReading readMouseDriver(MouseDriver& driver, platform::Host& host) {
    const platform::PointerReport report = host.readPointer();
    // Motion uses the unclamped report: with xmax 100, a host move from 90 to 130 reads as x 100
    // and motion 40.
    driver.motionX += report.x - driver.hostX;
    driver.motionY += report.y - driver.hostY;
    driver.hostX = report.x;
    driver.hostY = report.y;
    keepInside(driver, report.x, report.y);
    MouseReading reading;
    reading.x = driver.x;
    reading.y = driver.y;
    reading.buttons = (report.buttons | report.pressed) & 7;
    reading.motionX = driver.motionX;
    reading.motionY = driver.motionY;
    driver.motionX = driver.motionY = 0;
    return reading;
}

void moveMousePointer(MouseDriver& driver, platform::Host& host, int x, int y) {
    keepInside(driver, x, y);
    driver.hostX = driver.x;
    driver.hostY = driver.y;
    host.warpPointer(driver.x, driver.y);
    host.forgetPresses();
}

void limitMousePointer(MouseDriver& driver, int x1, int y1, int x2, int y2) {
    // Sorting before clamping keeps xmin <= xmax, which std::clamp requires in keepInside.
    driver.xmin = std::clamp(std::min(x1, x2), 0, platform::kPageWidth - 1);
    driver.xmax = std::clamp(std::max(x1, x2), 0, platform::kPageWidth - 1);
    driver.ymin = std::clamp(std::min(y1, y2), 0, platform::kPageHeight - 1);
    driver.ymax = std::clamp(std::max(y1, y2), 0, platform::kPageHeight - 1);
    keepInside(driver, driver.x, driver.y);
}

}  // namespace vnt
