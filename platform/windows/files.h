// The Windows forms of the file identity the core's files.cpp keeps: the
// volume's serial number and the file index, read from an open handle
// (GetFileInformationByHandle), since stat gives no inode number there.
#pragma once

#include "platform/files.h"

namespace vnt::platform {

// The identity of the file open at the C library's descriptor `fd`;
// unknown when the system does not say.
FileIdentity identityOfDescriptor(int fd);

// Whether `path` names a symbolic link or another reparse point itself.
bool isLinkOnWindows(const std::string& path);

}  // namespace vnt::platform
