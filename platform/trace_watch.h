// Telling that the trace file may have lost its name without asking the
// file before every line. Where the system can (Linux), a watch on the open
// file raises a signal when its links or its attributes change (the file
// removed, renamed or replaced under its name): the trace then looks at the
// file again before its next line. Elsewhere, or when the watch cannot be
// set up, every line asks the file, as before.
#pragma once

namespace vnt::platform {

class TraceWatch {
public:
    TraceWatch() = default;
    TraceWatch(const TraceWatch&) = delete;
    TraceWatch& operator=(const TraceWatch&) = delete;
    ~TraceWatch() { stop(); }

    // Watches the file open as `fd` under `path`.
    void start(int fd, const char* path);
    void stop();
    // True when the file's links may have changed since the last call (and
    // always when nothing watches): the caller then asks the file itself.
    bool mayHaveChanged();

private:
    int watchFd_ = -1;
};

}  // namespace vnt::platform
