// What the program waits for, as a hint to a host that shows keys of its
// own (the web page's on-screen keys on a touch screen). The display
// library and the game say it around their waits; a host that has no keys
// to show never reads it. It changes nothing the program does.
#pragma once

namespace vnt::platform {

enum class Awaited {
    Nothing,   // no input is awaited (an animation, a pause no key ends)
    AnyKey,    // any key will do (an information screen, a tour page, a pause a key ends)
    YesNo,     // a [Y/N] question
    Number,    // a number field: digits, Backspace, Enter, the spin key s
    Commands,  // the keys between fields: m, b, c, Esc
    Menu,      // a list menu: Up, Down, Enter, Esc
    Choice,    // a numbered choice: a digit
    Pointer,   // a click or a tap on the page; keys do nothing
};

// What is awaited now (Nothing when no scope says otherwise).
Awaited awaited();

// Says what is awaited while it lives; the hint before comes back after.
class AwaitScope {
public:
    explicit AwaitScope(Awaited what);
    ~AwaitScope();
    AwaitScope(const AwaitScope&) = delete;
    AwaitScope& operator=(const AwaitScope&) = delete;

private:
    Awaited before_;
};

// A hint for the next wait that would otherwise say AnyKey (waitKey): a
// caller that reads a digit with waitKey says Choice first.
void expectNext(Awaited what);
// The hint given by expectNext (taken, so it holds once), else `otherwise`.
Awaited takeExpected(Awaited otherwise);

}  // namespace vnt::platform
