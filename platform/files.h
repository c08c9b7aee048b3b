// Reading the files the programs are given and writing the ones they make,
// safely: a file is read only when it is a regular file (a FIFO is never
// waited on), never beyond a limit, and a written file replaces its name in
// one step, through a temporary file beside it, without following a link.
#pragma once

#include <cstddef>
#include <string>

namespace vnt::platform {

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
// What tells one version of a file from another: where it lies, its size
// and the times it last changed, as stat gives them.
struct FileStamp {
    unsigned long long device = 0, inode = 0, size = 0;
    long long modified = 0, modifiedNanoseconds = 0;
    long long changed = 0, changedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the regular file at `path` (a link is followed); false when
// there is no regular file there.
bool stampRegularFile(const std::string& path, FileStamp& stamp);
// Whether any later change of the file must give it another stamp: both its
// times lie more than two seconds in the past, so a change cannot fall
// within the file system's clock step of the times it has now.
bool stampIsSettled(const FileStamp& stamp);

// "a directory", "a FIFO", ... for a file mode of stat.
std::string kindOfFile(unsigned mode);

// Writes `bytes` to `path` through a new temporary file in the same
// directory and a rename, so that a link at `path` is replaced rather than
// followed and nobody sees half a file. Returns "" or what went wrong,
// naming the path.
std::string writeFileSafely(const std::string& path, const std::string& bytes);

}  // namespace vnt::platform
