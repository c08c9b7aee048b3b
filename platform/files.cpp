// Reading the files the programs are given and writing the ones they make,
// safely: a file is read only when it is a regular file (a FIFO is never
// waited on), never beyond a limit, and a written file replaces its name in
// one step, through a temporary file beside it, without following a link.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#ifdef _WIN32
// Windows: the identity, the writing and the removing of files are in
// platform/windows/files.cpp.
#include "platform/windows/files.h"
#endif

namespace vnt::platform {

std::string kindOfFile(unsigned mode) {
    switch (mode & S_IFMT) {
        case S_IFREG:
            return "a regular file";
        case S_IFDIR:
            return "a directory";
        case S_IFIFO:
            return "a FIFO";
        case S_IFCHR:
            return "a character device";
        case S_IFBLK:
            return "a block device";
        case S_IFSOCK:
            return "a socket";
        case S_IFLNK:
            return "a symbolic link";
        default:
            return "not a regular file";
    }
}

FileContents readRegularFile(const std::string& path, size_t limit, bool wholeFile) {
    FileContents out;
    // Opened without blocking, so that a FIFO with no writer does not hang
    // the program; a regular file reads the same either way.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        out.fault =
            error == ENOENT || error == ENOTDIR ? FileFault::Missing : FileFault::Unreadable;
        out.message = path + (out.fault == FileFault::Missing
                                  ? std::string(" does not exist")
                                  : std::string(" cannot be opened: ") + std::strerror(error));
        return out;
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
#ifdef _WIN32
    if (known) out.identity = identityOfDescriptor(fd);
#else
    if (known) out.identity = identityOf(info);
#endif
    if (!known || !S_ISREG(info.st_mode)) {
        out.fault = FileFault::NotRegular;
        out.message = path + " is " + kindOfFile(info.st_mode) + ", not a regular file";
        ::close(fd);
        return out;
    }
    if (wholeFile && static_cast<unsigned long long>(info.st_size) > limit) {
        out.fault = FileFault::TooLarge;
        out.message = path + " is " + std::to_string(info.st_size) + " bytes long, more than " +
                      std::to_string(limit);
        ::close(fd);
        return out;
    }
    // One byte more than the limit tells a file that grew while we read it.
    const size_t want = wholeFile ? limit + 1 : limit;
    char buffer[65536];
    while (out.bytes.size() < want) {
        const size_t chunk = std::min(sizeof buffer, want - out.bytes.size());
        const ssize_t got = ::read(fd, buffer, chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            out.fault = FileFault::Unreadable;
            out.message = path + " cannot be read: " + std::strerror(errno);
            ::close(fd);
            return out;
        }
        if (got == 0) break;
        out.bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    if (wholeFile && out.bytes.size() > limit) {
        out.fault = FileFault::TooLarge;
        out.message = path + " is more than " + std::to_string(limit) + " bytes long";
        out.bytes.clear();
    }
    return out;
}

#ifndef _WIN32  // the Windows forms of what follows: platform/windows/files.cpp

namespace {

// A new temporary file beside `path` holding `bytes`, mode 0644: its name,
// or "" with `error` set. mkstemp makes a new file of its own (O_EXCL): no
// link is followed.
std::string temporaryWith(const std::string& path, const std::string& bytes, int& error) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string temporary = (slash == std::string::npos ? std::string() : dir) + ".vantorel-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = errno;
        return "";
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    error = 0;
    while (left > 0) {
        const ssize_t put = ::write(fd, p, left);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            error = put < 0 ? errno : ENOSPC;
            break;
        }
        p += put;
        left -= static_cast<size_t>(put);
    }
    if (error == 0 && ::fchmod(fd, 0644) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return "";
    }
    return temporary;
}

}  // namespace

std::string writeNewFileSafely(const std::string& path, const std::string& bytes, bool* taken) {
    if (taken) *taken = false;
    int error = 0;
    const std::string temporary = temporaryWith(path, bytes, error);
    if (temporary.empty()) return "cannot write " + path + ": " + std::strerror(error);
    // link makes the name only where none is, whatever is there, a link
    // included.
    if (::link(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        if (taken) *taken = error == EEXIST;
        return "cannot write " + path + ": " + std::strerror(error);
    }
    ::unlink(temporary.c_str());
    return "";
}

std::string writeFileSafely(const std::string& path, const std::string& bytes) {
    // A FIFO, a device or a directory of that name is not ours to replace.
    struct stat there {};
    if (::lstat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode) && !S_ISLNK(there.st_mode))
        return "cannot write " + path + ": it is " + kindOfFile(there.st_mode) +
               ", which is left alone";
    int error = 0;
    const std::string temporary = temporaryWith(path, bytes, error);
    if (temporary.empty()) return "cannot write " + path + ": " + std::strerror(error);
    // rename replaces the name itself: a link of that name is replaced, not
    // the file it points to.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        return "cannot write " + path + ": " + std::strerror(error);
    }
    return "";
}

std::string removeOwnFile(const std::string& path, const FileIdentity& identity, bool mustBeEmpty) {
    struct stat there {};
    if (::lstat(path.c_str(), &there) != 0) {
        if (errno == ENOENT) return "";
        return path + " is left alone: " + std::strerror(errno);
    }
    const FileIdentity found = identityOf(there);
    if (!S_ISREG(there.st_mode))
        return path + " is left alone: it is " + kindOfFile(there.st_mode) +
               ", not the file this program made or read";
    if (!identity.known() || found != identity)
        return path + " is left alone: it is another file than the one this program made or read";
    if (mustBeEmpty && there.st_size != 0) return path + " is left alone: it is no longer empty";
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return path + " cannot be removed: " + std::strerror(errno);
    return "";
}

FileIdentity identityOfName(const std::string& path) {
    struct stat there {};
    if (::lstat(path.c_str(), &there) != 0) return {};
    return identityOf(there);
}

FileIdentity identityOf(const struct ::stat& info) {
    FileIdentity identity;
    identity.device = static_cast<unsigned long long>(info.st_dev);
    identity.inode = static_cast<unsigned long long>(info.st_ino);
    identity.regular = S_ISREG(info.st_mode);
    identity.changed = static_cast<long long>(info.st_ctim.tv_sec);
    identity.changedNanoseconds = static_cast<long long>(info.st_ctim.tv_nsec);
    return identity;
}

#endif  // _WIN32

// The stamp of a file, on both systems (whole seconds where the system's
// stat gives no more).
bool stampRegularFile(const std::string& path, FileStamp& stamp) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    stamp.device = static_cast<unsigned long long>(info.st_dev);
    stamp.inode = static_cast<unsigned long long>(info.st_ino);
    stamp.size = static_cast<unsigned long long>(info.st_size);
#ifdef _WIN32
    stamp.modified = static_cast<long long>(info.st_mtime);
    stamp.changed = static_cast<long long>(info.st_ctime);
#else
    stamp.modified = info.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = info.st_mtim.tv_nsec;
    stamp.changed = info.st_ctim.tv_sec;
    stamp.changedNanoseconds = info.st_ctim.tv_nsec;
#endif
    return true;
}

bool stampIsSettled(const FileStamp& stamp) {
    const long long now = static_cast<long long>(std::time(nullptr));
    if (now <= 0) return false;
    constexpr long long kMargin = 2;
    return stamp.modified < now - kMargin && stamp.changed < now - kMargin;
}

}  // namespace vnt::platform
