/*
 * Builds small ZIP archives for tests through libzip, including ones an ordinary packing tool
 * would not produce. Calls are chained on one object, and the entries reach the disk only in
 * Close(); an archive dropped before that is discarded. Failures to open, add or write are thrown
 * as runtime errors.
 */
#pragma once

#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testsupport {

// Writes a ZIP archive entry by entry; the archive is complete once Close() returns.
class TestZip {
  public:
    // An existing file at the path is replaced, so one path can serve several archives in turn.
    explicit TestZip(const std::string& path) {
        int code = 0;
        archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (archive_ == nullptr) {
            throw std::runtime_error("cannot create " + path);
        }
    }
    ~TestZip() {
        if (archive_ != nullptr) {
            zip_discard(archive_);
        }
    }
    TestZip(const TestZip&) = delete;
    TestZip& operator=(const TestZip&) = delete;

    TestZip& File(const std::string& name, const std::string& content) {
        Add(name, content);
        return *this;
    }
    TestZip& Folder(const std::string& name) {
        if (zip_dir_add(archive_, name.c_str(), ZIP_FL_ENC_UTF_8) < 0) {
            throw std::runtime_error("cannot add folder " + name);
        }
        return *this;
    }
    TestZip& Symlink(const std::string& name, const std::string& target) {
        const auto index = Add(name, target);
        // The target path is stored as the entry's content. The Unix mode belongs in the upper 16
        // bits of the attributes: S_IFLNK | 0777 is 0xA1FF, which shifted gives 0xA1FF0000.
        zip_file_set_external_attributes(archive_, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
        return *this;
    }
    void Close() {
        if (zip_close(archive_) != 0) {
            // archive_ is still set when this throws, so the destructor discards the handle.
            throw std::runtime_error(std::string("cannot write archive: ") + zip_strerror(archive_));
        }
        archive_ = nullptr;
    }

  private:
    zip_uint64_t Add(const std::string& name, const std::string& content) {
        // libzip reads the bytes when the archive is written and frees the copy then.
        auto* copy = static_cast<char*>(malloc(content.size() + 1));
        content.copy(copy, content.size());
        zip_source_t* source = zip_source_buffer(archive_, copy, content.size(), 1);
        const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // libzip takes over the source only when the add succeeds; after a failure it must be
            // freed here, together with the copied bytes.
            zip_source_free(source);
            throw std::runtime_error("cannot add " + name + ": " + zip_strerror(archive_));
        }
        return static_cast<zip_uint64_t>(index);
    }

    zip_t* archive_ = nullptr;
};

}  // namespace testsupport
