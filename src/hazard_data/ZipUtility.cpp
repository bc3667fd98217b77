/*
 * Unpacks a ZIP archive into a folder in two passes. The first turns each entry's name into a path
 * below the folder and throws at the first entry it does not accept, while nothing is on disk yet.
 * The second writes the entries in archive order; it checks where each target really lies, because
 * links already in the folder can lead elsewhere, and counts the bytes against one limit for the
 * whole archive. A failure in the second pass leaves what was already written in place.
 */
#include "hazard_data/ZipUtility.h"

#include <sys/stat.h>
#include <zip.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/PathUtility.h"

namespace QUVO_Base {
namespace {

namespace fs = std::filesystem;

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// The index is the entry's number in the archive, by which WriteFile opens it; relativePath has
// already been through SafeRelativePath.
struct Entry {
    zip_uint64_t index;
    fs::path relativePath;
    bool isFolder;
};

Archive OpenArchive(const std::string& path) {
    int code = 0;
    // ZIP_CHECKCONS makes libzip compare its directory with the local headers and fail on a
    // mismatch.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw platform::IOException("Cannot open the ZIP archive " + path + ": " + reason);
    }
    // zip_discard closes the archive without writing changes back, which suits one opened
    // read-only.
    return Archive(archive, &zip_discard);
}

bool HasDriveLetter(const std::string& name) {
    // The cast matters: isalpha is undefined for a negative char, which a byte of a non-ASCII name
    // can be.
    return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

// The entry's path below the export folder; throws for a name that could land anywhere else.
fs::path SafeRelativePath(const std::string& name) {
    const auto refuse = [&] { throw platform::FormatException("Unsafe ZIP entry name: " + name); };
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos || HasDriveLetter(name) ||
        name.find('\0') != std::string::npos) {
        refuse();
    }
    fs::path relative;
    // Rebuilding the path drops "." and empty parts, so "a/./b/" becomes "a/b". Different
    // spellings of one path thereby compare equal in the later checks.
    for (const auto& part : fs::path(name)) {
        if (part == "..") {
            refuse();
        }
        if (!part.empty() && part != ".") {
            relative /= part;
        }
    }
    // A name such as "./" has no part left and would mean the export folder itself.
    if (relative.empty()) {
        refuse();
    }
    return relative;
}

// Unix archives carry the file type in the high half of the external attributes; others carry none.
bool IsFileOrFolder(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX) {
        return true;
    }
    // For example, a symbolic link with mode 0120777 gives S_IFLNK and is refused; zero means that
    // no type was recorded.
    const auto type = (attributes >> 16) & S_IFMT;
    return type == 0 || type == S_IFREG || type == S_IFDIR;
}

// A path cannot be a file and hold entries of its own, in whichever order the archive lists them.
void RefuseEntriesBelowFiles(const std::vector<Entry>& entries) {
    // The files are gathered first, so an entry listed before the file it lies below is found too.
    std::set<fs::path> files;
    for (const auto& entry : entries) {
        if (!entry.isFolder) {
            files.insert(entry.relativePath);
        }
    }
    for (const auto& entry : entries) {
        // For "a/b/c" this looks up "a/b" and then "a"; the parent of "a" is empty and ends the
        // loop.
        for (auto parent = entry.relativePath.parent_path(); !parent.empty(); parent = parent.parent_path()) {
            if (files.count(parent) != 0) {
                throw platform::FormatException("ZIP entry lies below a file entry: " + entry.relativePath.string());
            }
        }
    }
}

std::vector<Entry> CheckedEntries(zip_t* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::vector<Entry> entries;
    std::set<fs::path> seen;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        if (rawName == nullptr) {
            throw platform::FormatException(std::string("Unreadable ZIP entry name: ") + zip_strerror(archive));
        }
        const std::string name(rawName);
        // Braced initialisers run from left to right, so an empty name throws in SafeRelativePath
        // before name.back() is reached.
        Entry entry{index, SafeRelativePath(name), name.back() == '/'};
        if (!IsFileOrFolder(archive, index)) {
            throw platform::FormatException("ZIP entry is not a regular file or folder: " + name);
        }
        // The cleaned paths are compared, so a file "a" and a folder "a/" count as duplicates.
        if (!seen.insert(entry.relativePath).second) {
            throw platform::FormatException("Duplicate ZIP entry: " + name);
        }
        entries.push_back(std::move(entry));
    }
    RefuseEntriesBelowFiles(entries);
    return entries;
}

// The target must stay inside the export folder even through links that were there before; the folder itself is
// where top-level entries go.
void CheckInside(const fs::path& target, const fs::path& root) {
    // weakly_canonical resolves links in the part of the path that exists and accepts a target
    // that is not there yet.
    const auto resolved = fs::weakly_canonical(target);
    if (resolved != root && !platform::IsBelow(resolved, root)) {
        throw platform::FormatException("ZIP entry resolves outside the folder: " + target.string());
    }
}

// One Extractor serves one archive: written_ runs on across its entries, so the limit bounds their
// sum and not a single file. The root must be canonical, since CheckInside compares resolved paths
// with it.
class Extractor {
  public:
    Extractor(zip_t* archive, fs::path root, std::uint64_t limit)
        : archive_(archive), root_(std::move(root)), limit_(limit) {}

    void Extract(const Entry& entry) {
        const fs::path target = root_ / entry.relativePath;
        // This comes before create_directories, which would follow a link out of the root.
        CheckInside(target, root_);
        if (entry.isFolder) {
            fs::create_directories(target);
            return;
        }
        fs::create_directories(target.parent_path());
        // The parent now exists in full, so this resolves all of it before a file is created
        // there.
        CheckInside(target.parent_path(), root_);
        WriteFile(entry, target);
    }

  private:
    void WriteFile(const Entry& entry, const fs::path& target) {
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> source(zip_fopen_index(archive_, entry.index, 0),
                                                                  &zip_fclose);
        if (!source) {
            throw platform::FormatException("Cannot read ZIP entry " + entry.relativePath.string() + ": " +
                                            zip_strerror(archive_));
        }
        // "x": an existing file (or a link planted in its place) is never written through.
        std::unique_ptr<FILE, decltype(&std::fclose)> out(std::fopen(target.c_str(), "wbx"), &std::fclose);
        if (!out) {
            throw platform::IOException("Cannot create " + target.string() + ": " + std::strerror(errno));
        }
        std::vector<char> buffer(1 << 16);
        while (true) {
            const zip_int64_t read = zip_fread(source.get(), buffer.data(), buffer.size());
            if (read < 0) {
                throw platform::FormatException("Corrupt ZIP entry " + entry.relativePath.string() + ": " +
                                                zip_file_strerror(source.get()));
            }
            if (read == 0) {
                break;
            }
            // Counting comes before writing, so the block that passes the limit is not written.
            // With a limit of 100, exactly 100 bytes succeed and the 101st throws.
            written_ += static_cast<std::uint64_t>(read);
            if (written_ > limit_) {
                throw platform::IOException("The ZIP archive unpacks to more than " + std::to_string(limit_) +
                                            " bytes.");
            }
            if (std::fwrite(buffer.data(), 1, static_cast<size_t>(read), out.get()) != static_cast<size_t>(read)) {
                throw platform::IOException("Cannot write " + target.string() + ": " + std::strerror(errno));
            }
        }
        // fclose writes out what is still buffered, so a full disk may show only here. release()
        // keeps the deleter from closing the file a second time.
        if (std::fclose(out.release()) != 0) {
            throw platform::IOException("Cannot write " + target.string() + ": " + std::strerror(errno));
        }
    }

    zip_t* archive_;
    fs::path root_;
    std::uint64_t limit_;
    std::uint64_t written_ = 0;
};

}  // namespace

void ZipUtility::UnZip(const std::string& srcZipFilePath, const std::string& exportPath,
                       std::uint64_t maxUnpackedBytes) {
    const Archive archive = OpenArchive(srcZipFilePath);
    const std::vector<Entry> entries = CheckedEntries(archive.get());
    try {
        fs::create_directories(exportPath);
        // canonical needs an existing path, hence the folder is created first.
        Extractor extractor(archive.get(), fs::canonical(exportPath), maxUnpackedBytes);
        for (const auto& entry : entries) {
            extractor.Extract(entry);
        }
    } catch (const fs::filesystem_error& e) {
        // A folder that cannot be made, for example where the export folder already holds a file of that name.
        throw platform::IOException("Cannot unpack into " + exportPath + ": " + e.what());
    }
}

}  // namespace QUVO_Base
