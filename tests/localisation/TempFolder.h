/*
 * Gives a test a scratch directory that exists from construction to destruction, with helpers to
 * form paths in it and to write files.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace l10ntest {

// A folder of its own below the system's temporary folder, removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("l10n-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code form reports a failure instead of throwing; an exception leaving a
        // destructor would end the program.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    // A copy would remove the same folder a second time, while the other object may still use it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path(const std::string& relative = "") const {
        // Joining an empty name would add a trailing separator, so the bare folder is returned.
        return relative.empty() ? path_.string() : (path_ / relative).string();
    }

    void Write(const std::string& relative, const std::string& bytes) const {
        const auto file = path_ / relative;
        // Lets "a/b/c.txt" be written without creating "a/b" first.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace l10ntest
