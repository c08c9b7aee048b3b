// Reading the files the programs are given and writing the ones they make,
// safely: a file is read only when it is a regular file (a FIFO is never
// waited on), never beyond a limit, and a written file replaces its name in
// one step, through a temporary file beside it, without following a link.
#pragma once

#include <cstddef>
#include <string>

struct stat;  // <sys/stat.h>

namespace vnt::platform {

// Which file a name led to: its device and inode, whether it is a regular
// file, and when it last changed (so that a new file that got the inode
// number of a removed one is told apart). A file put in the place of
// another has another identity.
struct FileIdentity {
    unsigned long long device = 0, inode = 0;
    bool regular = false;
    long long changed = 0, changedNanoseconds = 0;
    bool known() const { return device != 0 || inode != 0; }
    bool operator==(const FileIdentity&) const = default;
};
// The identity in what stat, fstat or lstat gave.
FileIdentity identityOf(const struct ::stat& info);

// What is wrong with a file that was to be read.
enum class FileFault { None, Missing, NotRegular, TooLarge, Unreadable };
struct FileContents {
    FileFault fault = FileFault::None;
    std::string bytes;
    std::string message;    // names the path and the fault
    FileIdentity identity;  // the file that was read (when it was opened)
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
// A name that holds something else than a regular file or a link (a
// directory, a FIFO, a device) is left alone and refused.
std::string writeFileSafely(const std::string& path, const std::string& bytes);

// Removes `path` only when the name still leads, without a link, to the
// very regular file `identity` names (the file this run made or read and
// proved its own) and, with mustBeEmpty, that file is still empty. Returns
// "" when it was removed, else why it was left alone, naming the path. A
// name that is already gone is not a fault.
std::string removeOwnFile(const std::string& path, const FileIdentity& identity,
                          bool mustBeEmpty = false);

// The identity of what `path` names itself (a link is not followed);
// unknown when there is nothing of that name.
FileIdentity identityOfName(const std::string& path);

// Writes `bytes` as a new file at `path`: through a temporary file beside
// it that then takes the name only if the name is free (a link, never a
// rename), so that nothing there, not even a link, is replaced or
// followed, and nobody sees half a file. Returns "" or what went wrong,
// naming the path; `taken` is set when the name was in use.
std::string writeNewFileSafely(const std::string& path, const std::string& bytes,
                               bool* taken = nullptr);

}  // namespace vnt::platform
