// One scratch file per fuzzing process for the inputs of the file parsers;
// it is removed when the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace vnt::fuzz {

struct ScratchFile {
    std::string path;
    ~ScratchFile() {
        std::error_code error;
        std::filesystem::remove(path, error);
    }
};

inline const std::string& scratchPath(const char* stem) {
    static const ScratchFile file{
        (std::filesystem::temp_directory_path() /
         (std::string(stem) + "-" + std::to_string(std::random_device{}())))
            .string()};
    return file.path;
}

inline void writeScratch(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace vnt::fuzz
