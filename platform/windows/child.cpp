// Starting a sibling program file as a child and waiting for it, on Windows
// (platform/child.cpp is the POSIX flavour; the build takes one of them).
//
// The child is the program file NAME.exe beside the running one, started by
// CreateProcessW with its full path: no shell, no search. It sees our
// environment with the hand-over file of this start in place of any we were
// given. The hand-over file lies in %TEMP%, made new (CREATE_NEW: a name
// already there, a link included, is never opened) and removed only while
// its name still leads to the very file that is ours (its volume and file
// index, platform/windows/files.cpp). The child runs in a job that ends it when the
// parent's last handle goes, however the parent died. Ctrl+C or Ctrl+Break
// at the console, or the console closing, reach the child and us alike:
// while the child runs we wait for it and then end, the files removed;
// without a child the program ends at once, removing the files too.
#include "platform/child.h"

#include <fcntl.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/datafiles.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/windows/files.h"

namespace vnt::platform {

namespace {

// Files open in binary mode, as on every other system: the data files are
// read byte for byte, a trace line ends in a line feed alone. Set before
// main, so before any file of ours is opened.
const int binaryFiles = (_fmode = _O_BINARY);

constexpr std::wstring_view kHandoffVariable = L"VANTOREL_HANDOFF=";
constexpr std::wstring_view kParentVariable = L"VANTOREL_PARENT_PID=";
// The status of a program that a console event ended, as a shell reports
// SIGINT's.
constexpr int kInterruptedStatus = 130;

// What the console handler needs; it runs on a thread of its own.
CRITICAL_SECTION filesLock;
// A hand-over file this program may remove, and the file it must still be.
struct OwnHandoff {
    std::string path;
    FileIdentity identity;
};
OwnHandoff givenHandoff;  // the one this program was given and read
OwnHandoff madeHandoff;   // the one it made for its child
volatile LONG childRunning = 0;
volatile LONG pendingEvent = 0;

[[noreturn]] void endByEvent() {
    EnterCriticalSection(&filesLock);
    // Only while the name still leads to the very file that is ours.
    for (OwnHandoff* own : {&madeHandoff, &givenHandoff})
        if (!own->path.empty() && own->identity.known()) removeOwnFile(own->path, own->identity);
    madeHandoff = {};
    givenHandoff = {};
    LeaveCriticalSection(&filesLock);
    ExitProcess(kInterruptedStatus);
}

BOOL WINAPI onConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            // The child got the event too: we end once it has.
            if (InterlockedCompareExchange(&childRunning, 0, 0) != 0) {
                InterlockedExchange(&pendingEvent, 1);
                return TRUE;
            }
            endByEvent();
        default:
            return FALSE;
    }
}

bool startsWithName(std::wstring_view entry, std::wstring_view name) {
    if (entry.size() < name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (std::towupper(entry[i]) != std::towupper(name[i])) return false;
    return true;
}

}  // namespace

void handleSignals() {
    InitializeCriticalSection(&filesLock);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

std::string parentIsGone() {
    const char* parent = std::getenv("VANTOREL_PARENT_PID");
    if (parent == nullptr) return "";
    const std::string text = parent;
    char* end = nullptr;
    errno = 0;
    const unsigned long named = std::strtoul(parent, &end, 10);
    bool alive = false;
    if (!text.empty() && *end == '\0' && errno == 0 && named != 0 && named <= 0xFFFFFFFFul) {
        Handle process{OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(named))};
        alive = process.h != nullptr && WaitForSingleObject(process.h, 0) == WAIT_TIMEOUT;
    }
    if (!alive)
        return "VANTOREL_PARENT_PID is '" + text +
               "', but no such process runs: the program that made it is gone";
    return "";
}

void ownGivenHandoff(const std::string& path, const FileIdentity& identity) {
    EnterCriticalSection(&filesLock);
    givenHandoff = {path, identity};
    LeaveCriticalSection(&filesLock);
}

void ownMadeHandoff(const std::string& path, const FileIdentity& identity) {
    EnterCriticalSection(&filesLock);
    if (path == madeHandoff.path) madeHandoff.identity = identity;
    LeaveCriticalSection(&filesLock);
}

std::string makeHandoffFile(const std::string& bytes) {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH)
        throw ProgramError{"runProgram", "cannot find the temporary folder (%TEMP%)"};
    // A name of our own: the process id and a counter, and a fresh one
    // when a file of that name is there already.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring path = std::wstring(folder) + L"vantorel-handoff-" +
                                  std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(GetTickCount() + ++counter) + L".tmp";
        const std::string name = std::filesystem::path(path).string();
        EnterCriticalSection(&filesLock);
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (file != INVALID_HANDLE_VALUE) madeHandoff = {name, FileIdentity{}};
        LeaveCriticalSection(&filesLock);
        if (file != INVALID_HANDLE_VALUE) {
            // Written through the handle CREATE_NEW gave: the very file it
            // made, whose identity is the one to find at the name later.
            const DWORD error = writeAll(file, bytes);
            CloseHandle(file);
            EnterCriticalSection(&filesLock);
            madeHandoff.identity = identityOfName(name);
            if (error != 0) {
                if (madeHandoff.identity.known()) removeOwnFile(name, madeHandoff.identity);
                madeHandoff = {};
            }
            LeaveCriticalSection(&filesLock);
            if (error != 0)
                throw ProgramError{"runProgram", "cannot write the hand-over file " + name +
                                                     " (error " + std::to_string(error) + ")"};
            return name;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            throw ProgramError{"runProgram", "cannot create a hand-over file in " +
                                                 std::filesystem::path(folder).string() +
                                                 " (error " + std::to_string(error) + ")"};
    }
    throw ProgramError{"runProgram", "cannot find a free name for a hand-over file in " +
                                         std::filesystem::path(folder).string()};
}

std::string removeHandoffFile(const std::string& path) {
    EnterCriticalSection(&filesLock);
    std::string fault;
    // Only the file this program made, while its name still leads to it.
    if (madeHandoff.path.empty() || path != madeHandoff.path)
        fault = path + " is left alone: this program did not make it";
    else
        fault = removeOwnFile(path, madeHandoff.identity);
    if (path == madeHandoff.path) madeHandoff = {};
    LeaveCriticalSection(&filesLock);
    return fault;
}

int spawnSibling(const std::string& program, const std::string& handoffPath) {
    if (program.empty() || program.find_first_of("/\\:") != std::string::npos) return -1;
    const std::wstring path = wide(programDirectory()) + L"\\" + wide(program) + L".exe";
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return -1;

    // Our environment, with the hand-over file of this start and our process
    // id in place of any that we were given ourselves.
    std::wstring environment;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
            const std::wstring_view line(entry);
            if (!startsWithName(line, kHandoffVariable) && !startsWithName(line, kParentVariable))
                environment.append(line).push_back(L'\0');
        }
        FreeEnvironmentStringsW(block);
    }
    if (!handoffPath.empty())
        environment.append(kHandoffVariable).append(wide(handoffPath)).push_back(L'\0');
    environment.append(kParentVariable)
        .append(std::to_wstring(GetCurrentProcessId()))
        .push_back(L'\0');
    environment.push_back(L'\0');

    std::wstring commandLine = L"\"" + path + L"\"";
    std::fflush(nullptr);

    // The job ends the child when our last handle to it goes, also when we
    // are killed; where jobs are not to be had, the child runs without one.
    Handle job{CreateJobObjectW(nullptr, nullptr)};
    if (job.h != nullptr) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job.h, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    InterlockedExchange(&childRunning, 1);
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED, environment.data(), nullptr,
                        &startup, &process)) {
        InterlockedExchange(&childRunning, 0);
        return -1;
    }
    Handle child{process.hProcess};
    Handle thread{process.hThread};
    if (job.h != nullptr) AssignProcessToJobObject(job.h, child.h);
    ResumeThread(thread.h);
    WaitForSingleObject(child.h, INFINITE);
    DWORD code = 0;
    const bool known = GetExitCodeProcess(child.h, &code) != 0;
    InterlockedExchange(&childRunning, 0);
    // A console event that came while the child ran ends us too, now that
    // it is gone.
    if (InterlockedCompareExchange(&pendingEvent, 0, 0) != 0) endByEvent();
    if (!known) return -1;
    // An exit status of the game is 0..255; a larger code is the system's
    // word for a crash or a kill, which the parent reports as a failure.
    return code <= 255 ? static_cast<int>(code) : 255;
}

}  // namespace vnt::platform
