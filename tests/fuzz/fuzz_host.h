// A host for the fuzz targets: every wait returns at once and a key is
// always there, so the missing-file screen runs straight to its end.
#pragma once

#include "platform/host.h"

namespace vnt::fuzz {

class InstantHost : public platform::Host {
public:
    double clock = 0;
    void attachScreen(const platform::ScreenImage*) override {}
    bool keyAvailable() override { return true; }
    int peekKey() override { return 'x'; }
    int takeKey() override { return 'x'; }
    bool mousePresent() override { return false; }
    platform::MouseState readMouse() override { return {}; }
    void setMousePosition(int, int) override {}
    void setMouseLimits(int, int, int, int) override {}
    void showPointer() override {}
    void hidePointer() override {}
    bool pointerVisible() override { return false; }
    double now() override { return clock; }
    double startTimeOfDay() override { return 43200; }
    void wait(double deadline, platform::WaitKind) override {
        if (deadline > clock && deadline < 1e9) clock = deadline;
    }
    void frameStep() override {}
    void beep() override {}
    int runChild(const std::string&, platform::ScreenImage&) override { return -1; }
};

}  // namespace vnt::fuzz
