// The Windows forms of the file identity the core's files.cpp keeps: the
// volume's serial number and the file index, read from an open handle
// (GetFileInformationByHandle), since stat gives no inode number there.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace vnt::platform {

// The identity of the file open at the C library's descriptor `fd`;
// unknown when the system does not say.
FileIdentity identityOfDescriptor(int fd);

// Whether `path` names a symbolic link or another reparse point itself.
bool isLinkOnWindows(const std::string& path);

// A UTF-8 text as the system's wide text.
std::wstring wide(const std::string& text);

// One handle (a HANDLE, kept as void* so that this header needs no
// windows.h), closed when it goes; null and INVALID_HANDLE_VALUE are none.
struct Handle {
    void* h = nullptr;
    ~Handle();
};

// Writes all of `bytes` through `handle` (a HANDLE open for writing), in
// pieces WriteFile can take; 0, or the system's error code.
unsigned long writeAll(void* handle, std::string_view bytes);

}  // namespace vnt::platform
