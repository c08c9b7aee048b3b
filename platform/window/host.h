// The window host itself (platform/window/host.cpp: events, the pointer,
// time and waiting, child programs; platform/window/present.cpp: presenting
// a frame), shared by its files and by nothing else. Its parts have headers
// of their own: keys.h, beep.h, start.h, present.h, x11.h and scale.h.
//
// The 640 x 350 page is shown at the 4:3 shape of the old monitor (each page
// pixel one unit wide and 480/350 units tall), letter-boxed in a resizable
// window. Every wait blocks on the event queue with a deadline; a frame is
// presented only when the screen, the pointer or the text cursor changed,
// and a small change repaints only the part of the window it touches.
#pragma once

#include <SDL.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/options.h"
#include "platform/speech.h"
#include "platform/window/beep.h"
#include "platform/window/frame.h"
#include "platform/window/keys.h"
#include "platform/window/present.h"
#include "platform/window/settings.h"
#include "platform/window/speech.h"
#include "platform/window/start.h"
#include "platform/window/x11.h"

namespace vnt::platform::window {

constexpr double kFrameSeconds = 1.0 / 70.0;  // the display refresh

class WindowHost final : public Host {
public:
    explicit WindowHost(const std::string& program);
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    void attachScreen(const ScreenImage* screen) override;
    bool inheritedScreen(ScreenImage& screen) override;

    bool keyAvailable() override {
        poll();
        return !keys_.empty();
    }
    int peekKey() override {
        poll();
        return keys_.empty() ? kNoKey : keys_.front();
    }
    int takeKey() override;

    bool mousePresent() override { return mousePresent_; }
    PointerReport readPointer() override;
    void warpPointer(int x, int y) override;
    void forgetPresses() override;
    void showPointer(bool shown) override { pointerShown_ = shown; }

    double now() override;
    double startTimeOfDay() override { return startTimeOfDay_; }

    void wait(double deadline, WaitKind kind) override;
    void frameStep() override;
    void beep() override { soundBeep(speaker_, now()); }
    bool speaks() override { return voice_ != nullptr; }
    void say(const std::string& utterance, Utterance kind) override;  // speech.cpp
    void showError(const std::string& message) override;
    int runChild(const std::string& program, ScreenImage& screen,
                 const ChildValues& given) override;
    std::string givenValue(const std::string& name) override {
        return platform::givenValue(given_, name);
    }
    void hideWhileChildRuns(bool hidden) override;
    void programEnds(int status) override;
    bool introWanted() override { return intro_; }

private:
    // host.cpp
    void startSdl();  // SDL loaded and its video started, or a ProgramError
    // Opens the window at `placement`; `beforeShown` may change its size
    // while it is still hidden.
    void openWindow(const Placement& placement,
                    const std::function<void(SDL_Window*, Placement&)>& beforeShown = {});
    void putWindowAwayForChild();  // the window closed while a child shows its own
    void poll();
    bool handle(const SDL_Event& event);  // true when it was input for the game
    bool handleKey(const SDL_KeyboardEvent& key);
    void queueKey(int code);
    void moveTo(int windowX, int windowY);
    // The window's size in its drawable's pixels (more than its size in
    // points on a high-density screen), and in points.
    void drawableSize(int& width, int& height) const;
    [[noreturn]] void closeWindow();
    void toggleFullScreen();
    void restoreWindowedSize();
    bool backFromFullScreen();  // true: a size the window had in full screen
    void rememberPlacement();
    void windowSizeChanged();
    void keepSettings(const Settings& next);
    Placement placement() const;
    void applyPlacement(const Placement& placement);
    void blockFor(double until, bool returnOnInput, bool& gotInput);

    // speech.cpp
    void sayPending();               // what was said since the last wait goes out
    bool answerSpeechKey(int code);  // F2 and F3 while speech is on: said, not queued
    void quietVoice();               // the last words go out; the voice goes

    // screenshot.cpp
    static bool takesScreenshot(const SDL_Keysym& key);  // PrintScreen, Ctrl+F12
    void takeScreenshot();

    // present.cpp
    const ScreenImage& screenToShow() const;
    Marks marksNow();
    void present(bool force);
    void presentIfDue();

    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    double startTimeOfDay_ = 0;
    bool squarePixels_ = false;
    ScalingMode scaling_ = ScalingMode::Sharp;
    bool intro_ = true;  // --no-intro, intro= in the settings file

    SDL_Window* window_ = nullptr;
    std::unique_ptr<Presenter> presenter_;
    bool fullScreen_ = false;
    bool lost_ = false;   // another client destroyed the window
    Placement windowed_;  // last place and size out of full screen
    // Sizes that the window may still report from full screen after it
    // left it (see restoreWindowedSize); 0 once it has its own size back.
    static constexpr int kRestoreTries = 8;
    int restoring_ = 0;

    const ScreenImage* attached_ = nullptr;
    ScreenImage shown_;   // the screen as last presented
    ScreenImage handed_;  // what the parent showed when we started
    ScreenImage attachedAtStart_;
    bool showingHanded_ = false;  // until the program draws something
    std::string handoffPath_;     // where our last screen goes at the end
    ChildValues given_;           // what the parent program gave
    Marks shownMarks_;
    bool pageRendered_ = false;
    bool recompose_ = true;  // the window's size changed
    bool dirty_ = true;      // the window needs a new frame regardless
    double lastPresent_ = -1;
    double lastFrame_ = -1;
    std::vector<uint32_t> rgb_;

    std::deque<int> keys_;

    // The system's pointer over the page, as the mouse driver above reads it.
    bool mousePresent_ = true;
    int pointerX_ = kPageWidth / 2, pointerY_ = kPageHeight / 2;  // may lie off the page
    int buttons_ = 0;                                             // down now
    int pressed_ = 0;  // went down since the last reading
    bool pointerShown_ = false;

    Speaker speaker_;
    std::unique_ptr<Voice> voice_;  // speech asked for and libspeechd there
    SpeechQueue speech_;

    // The command line, handed on to a child; the settings file.
    std::string program_;
    Options options_;
    std::string settingsPath_;
    Settings savedSettings_;  // what the file holds
    bool settingsSaveFailed_ = false;
    int knownWidth_ = 0,
        knownHeight_ = 0;  // the window's size out of full screen, last set or seen
};

}  // namespace vnt::platform::window
