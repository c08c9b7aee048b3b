// Services shared by both hosts: the adapter's colours and character shapes,
// rendering of the shown screen, PNG files, the trace, data-file lookup and
// the program entry.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace vnt::platform {

// The adapter's character shapes, code page 437, converted at build time
// from the console fonts: 8 x 14 and 8 x 8, one byte per row, bit 7 leftmost.
extern const uint8_t kGlyphs14[256][14];
extern const uint8_t kGlyphs8[256][8];

// The default palette of the graphics mode (attribute -> display colour).
constexpr std::array<uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                     56, 57, 58, 59, 60, 61, 62, 63};

// 0xRRGGBB of a display colour 0..63: 0xAA for the 2/3 bit, 0x55 for the 1/3 bit.
uint32_t rgbOfDisplayColour(int displayColour);

// The shown screen as 640 x 350 0xRRGGBB pixels: the graphics page through
// the palette, or the text cells drawn with the 8 x 14 shapes.
void renderScreen(const ScreenImage& screen, std::vector<uint32_t>& rgb);

// A rectangle of page pixels.
struct PageArea {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PageArea&) const = default;
};
constexpr PageArea kWholePage{0, 0, kPageWidth, kPageHeight};

// renderScreen for the pixels of one rectangle only; the rest of `rgb`
// (sized to the whole page) is left as it was.
void renderPageArea(const ScreenImage& screen, std::vector<uint32_t>& rgb, const PageArea& area);

// Writes 640 x 350 pixels as an 8-bit RGB PNG. Returns false on failure.
// The file is written safely (writeFileSafely); `fault` says why it failed.
bool writePng(const std::string& path, const std::vector<uint32_t>& rgb,
              std::string* fault = nullptr);

// What is wrong with a file that was to be read.
enum class FileFault { None, Missing, NotRegular, TooLarge, Unreadable };
struct FileContents {
    FileFault fault = FileFault::None;
    std::string bytes;
    std::string message;  // names the path and the fault
};
// Reads the regular file at `path`, at most `limit` bytes. It is opened
// without blocking, so a FIFO never hangs the program; anything but a
// regular file is refused with its kind. With wholeFile, a longer file is
// refused (TooLarge); without, the bytes after the limit are left unread.
FileContents readRegularFile(const std::string& path, size_t limit, bool wholeFile = true);
// "a directory", "a FIFO", ... for a file mode of stat.
std::string kindOfFile(unsigned mode);

// Writes `bytes` to `path` through a new temporary file in the same
// directory and a rename, so that a link at `path` is replaced rather than
// followed and nobody sees half a file. Returns "" or what went wrong,
// naming the path.
std::string writeFileSafely(const std::string& path, const std::string& bytes);

// VANTOREL_CLOCK's HH:MM:SS.hh (the hundredths may be left out) as seconds
// since midnight; anything else stops the program with a report.
double parseTimeOfDay(const std::string& text);

// Appends one line to the file named by VANTOREL_TRACE, if set. A line that
// cannot be written stops the program with a report naming the file.
void trace(std::string_view line);

// The text with its control bytes shown as \xNN, for messages.
std::string printableText(std::string_view text);

// Where a data file is: the current directory, then the installed data
// directory, then the data directory beside the program's own (bin/ ->
// ../share/vantorel, wherever the install was put), then beside the program
// file. Returns the name unchanged when
// it is nowhere, so that opening it fails in the usual way.
std::string findDataFile(const std::string& name);

// The directory that holds the running program file.
std::string programDirectory();

// Thrown by endProgram and by a closed window to end the program from any
// depth; programMain turns it into the exit status.
struct ProgramEnd {
    int status;
};

// Thrown when the program must stop with an error report.
struct ProgramError {
    std::string operation;
    std::string detail;
};

// Runs a program: makes the host, writes "start NAME", runs body, writes
// "end NAME STATUS" and returns the exit status. A ProgramError prints
// "NAME: OPERATION: DETAIL" on standard error and gives status 2.
int programMain(const std::string& name, const std::function<void(Host&)>& body);

// The hand-over between a program and its child: the screen, and the
// host's own values (the headless clock and script position, the window's
// place and size). The file is named by VANTOREL_HANDOFF in the child's
// environment; the child reads it at start and writes its last screen back.
struct Handoff {
    ScreenImage screen;
    std::map<std::string, std::string> values;
};
bool writeHandoff(const std::string& path, const Handoff& handoff);
// false: absent, not a regular file, or malformed; `fault` then says which,
// naming the path.
bool readHandoff(const std::string& path, Handoff& handoff, std::string* fault = nullptr);

// Starts the program file `program` that lies beside the running one (no
// shell, no PATH search) with VANTOREL_HANDOFF=handoffPath added to its
// environment, and waits for it. Returns its exit status, or -1 when it
// could not be started (for example, no such file), or kEndedBySignal + the
// signal that ended it.
int spawnSibling(const std::string& program, const std::string& handoffPath);

// Sets up what SIGINT, SIGTERM and SIGHUP do (programMain calls it first):
// passed on to a running child, after which the program ends by the same
// signal; without a child the program ends at once. Either way the
// hand-over files are removed. A child also ends when its parent dies.
void handleSignals();

// A new, empty hand-over file in the temporary directory, which a signal
// removes until removeHandoffFile does.
std::string makeHandoffFile();
void removeHandoffFile(const std::string& path);

// Sets a variable in the environment that child programs started from now
// on inherit (the running program's own environment changes with it).
void setChildEnvironment(const std::string& name, const std::string& value);

}  // namespace vnt::platform
