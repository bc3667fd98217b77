/*
 * Gives file-reading fuzz targets a scratch folder named after the process ID, so that fuzzers
 * running side by side don't share one. The constructor only composes the path: Reset has to run
 * before the first Write into it.
 */
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// A folder of this process's own, emptied before each input, for the readers that take files.
class FuzzTempFolder {
  public:
    FuzzTempFolder()
        : path_(std::filesystem::temp_directory_path() / ("hazardmap-fuzz-" + std::to_string(::getpid()))) {}
    ~FuzzTempFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& Reset() {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        return path_;
    }

    static void Write(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

  private:
    std::filesystem::path path_;
};
