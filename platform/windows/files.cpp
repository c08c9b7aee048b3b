// Writing and removing the programs' files on Windows with the safety of
// platform/files.cpp: a link (any reparse point) is never followed, a new
// name is made only where none is (CREATE_NEW, a move that replaces
// nothing), and a file is removed only while its name still leads to the
// very file we made or read, checked on the handle that removes it
// (volume serial number and file index).
#include "platform/windows/files.h"

#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace vnt::platform {

std::wstring wide(const std::string& text) { return std::filesystem::path(text).wstring(); }

Handle::~Handle() {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

unsigned long writeAll(void* handle, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        DWORD put = 0;
        const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
        if (!WriteFile(handle, p, chunk, &put, nullptr) || put == 0)
            return GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
        p += put;
        left -= put;
    }
    return 0;
}

namespace {

std::string systemMessage(DWORD error) {
    std::string text = std::system_category().message(static_cast<int>(error));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.'))
        text.pop_back();
    return text + " (error " + std::to_string(error) + ")";
}

// The identity of what the handle has open, with its size.
FileIdentity identityOfHandle(HANDLE handle, unsigned long long* size = nullptr) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) return {};
    FileIdentity identity;
    identity.device = info.dwVolumeSerialNumber;
    identity.inode =
        (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    // A file index of 0 is possible on a volume of its own: the serial
    // number then keeps the identity known.
    if (identity.device == 0 && identity.inode == 0) return {};
    identity.regular =
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
        GetFileType(handle) == FILE_TYPE_DISK;
    const unsigned long long written =
        (static_cast<unsigned long long>(info.ftLastWriteTime.dwHighDateTime) << 32) |
        info.ftLastWriteTime.dwLowDateTime;
    identity.changed = static_cast<long long>(written / 10000000);
    identity.changedNanoseconds = static_cast<long long>(written % 10000000) * 100;
    if (size)
        *size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return identity;
}

// Opens the name itself, a link or a folder included, never what a link
// leads to.
HANDLE openName(const std::string& path, DWORD access) {
    return CreateFileW(
        wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// What stands at `path`: "" for nothing, a regular file or a link, else
// its kind.
std::string otherThanFileOrLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return "";
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return "";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "a directory";
    return "";
}

// A new temporary file beside `path` holding `bytes`, made with CREATE_NEW
// (nothing of that name, not even a link, is opened): its name, or "" with
// `fault` set.
std::wstring temporaryWith(const std::string& path, const std::string& bytes, std::string& fault) {
    const size_t slash = path.find_last_of("/\\");
    const std::wstring dir = slash == std::string::npos ? L"" : wide(path.substr(0, slash + 1));
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring temporary = dir + L".vantorel-" +
                                       std::to_wstring(GetCurrentProcessId()) + L"-" +
                                       std::to_wstring(GetTickCount() + ++counter);
        Handle file{CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr)};
        if (file.h == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            fault = systemMessage(error);
            return L"";
        }
        bool written = true;
        if (const DWORD error = writeAll(file.h, bytes); error != 0) {
            fault = systemMessage(error);
            written = false;
        }
        if (written && !FlushFileBuffers(file.h)) {
            fault = systemMessage(GetLastError());
            written = false;
        }
        CloseHandle(file.h);
        file.h = INVALID_HANDLE_VALUE;
        if (!written) {
            DeleteFileW(temporary.c_str());
            return L"";
        }
        return temporary;
    }
    fault = "no free name for a temporary file";
    return L"";
}

}  // namespace

FileIdentity identityOfDescriptor(int fd) {
    const intptr_t handle = _get_osfhandle(fd);
    if (handle == -1) return {};
    return identityOfHandle(reinterpret_cast<HANDLE>(handle));
}

// stat gives no file index on Windows: the identity of a stat record says
// only whether it is a regular file, and is never known (nothing is
// removed on its word). identityOfDescriptor and identityOfName give the
// real one.
FileIdentity identityOf(const struct ::stat& info) {
    FileIdentity identity;
    identity.regular = S_ISREG(info.st_mode);
    return identity;
}

bool isLinkOnWindows(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

FileIdentity identityOfName(const std::string& path) {
    Handle name{openName(path, FILE_READ_ATTRIBUTES)};
    if (name.h == INVALID_HANDLE_VALUE) return {};
    return identityOfHandle(name.h);
}

std::string writeFileSafely(const std::string& path, const std::string& bytes) {
    // A directory of that name is not ours to replace.
    const std::string kind = otherThanFileOrLink(path);
    if (!kind.empty()) return "cannot write " + path + ": it is " + kind + ", which is left alone";
    std::string fault;
    const std::wstring temporary = temporaryWith(path, bytes, fault);
    if (temporary.empty()) return "cannot write " + path + ": " + fault;
    // The move replaces the name itself: a link of that name is replaced,
    // not the file it leads to.
    if (!MoveFileExW(temporary.c_str(), wide(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        fault = systemMessage(GetLastError());
        DeleteFileW(temporary.c_str());
        return "cannot write " + path + ": " + fault;
    }
    return "";
}

std::string writeNewFileSafely(const std::string& path, const std::string& bytes, bool* taken) {
    if (taken) *taken = false;
    std::string fault;
    const std::wstring temporary = temporaryWith(path, bytes, fault);
    if (temporary.empty()) return "cannot write " + path + ": " + fault;
    // Without MOVEFILE_REPLACE_EXISTING the move takes the name only where
    // none is, whatever is there, a link included.
    if (!MoveFileExW(temporary.c_str(), wide(path).c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        if (taken) *taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
        return "cannot write " + path + ": " + systemMessage(error);
    }
    return "";
}

std::string removeOwnFile(const std::string& path, const FileIdentity& identity, bool mustBeEmpty) {
    // The name itself is opened for removal, and the handle that removes it
    // is the one whose file is checked: nothing can come between.
    Handle name{openName(path, DELETE | FILE_READ_ATTRIBUTES)};
    if (name.h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return "";
        return path + " is left alone: " + systemMessage(error);
    }
    unsigned long long size = 0;
    const FileIdentity found = identityOfHandle(name.h, &size);
    if (!found.regular)
        return path + " is left alone: it is not a regular file, not the file this program made " +
               "or read";
    if (!identity.known() || found.device != identity.device || found.inode != identity.inode ||
        found.changed != identity.changed ||
        found.changedNanoseconds != identity.changedNanoseconds)
        return path + " is left alone: it is another file than the one this program made or read";
    if (mustBeEmpty && size != 0) return path + " is left alone: it is no longer empty";
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (!SetFileInformationByHandle(name.h, FileDispositionInfo, &disposition, sizeof disposition))
        return path + " cannot be removed: " + systemMessage(GetLastError());
    return "";
}

}  // namespace vnt::platform
