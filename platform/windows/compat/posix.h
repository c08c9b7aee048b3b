// The few POSIX names the core uses that the Windows C library lacks. Opening
// a file on Windows never blocks on a FIFO and never hands on a descriptor to
// a child program, and a symbolic link in a place we write to is refused by
// the callers' own checks where they can, so the flags that ask for that
// are empty here.
#pragma once

#ifdef __cplusplus
#include <fcntl.h>
#include <sys/stat.h>

#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC _O_NOINHERIT
#endif
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef S_IFLNK
#define S_IFLNK 0xA000
#endif
#ifndef S_IFSOCK
#define S_IFSOCK 0xC000
#endif
#ifndef S_IFBLK
#define S_IFBLK 0x3000
#endif

#include <direct.h>
#include <io.h>
// A folder's mode is the folder's own business on Windows; fsync is _commit.
inline int mkdir(const char* path, int /*mode*/) { return _mkdir(path); }
inline int fsync(int fd) { return _commit(fd); }
#endif
