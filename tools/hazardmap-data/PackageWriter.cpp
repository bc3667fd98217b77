/*
 * Builds a package in two stages: the archive and its hash file are first written under ".part"
 * names, then renamed to their final ones. Write drives the work, and WriteArchive checks every
 * entry name with IsSafeEntryName before it adds the file. The hash is computed from the finished
 * ".part" archive, so the archive must be closed before hashing starts. Errors surface as
 * exceptions, and the renames come last, after every step that writes content.
 */
#include "tools/hazardmap-data/PackageWriter.h"

#include <zip.h>

#include <fstream>
#include <memory>

#include "hazard_data/HashKeyUtility.h"
#include "platform/core/Exceptions.h"

namespace QUVO_Base::DataTool {

namespace {

constexpr time_t entryTime = 1577836800;  // 2020-01-01 00:00:00 UTC

// The message is built first because its text belongs to the archive, which zip_discard frees.
[[noreturn]] void Fail(zip_t* archive, const std::string& what) {
    const std::string message = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    throw platform::IOException(message);
}

// zlib's default level: a package of 100,000 polygons deflates five times faster than at level 9 and only about 1 %
// larger.
constexpr zip_uint32_t deflateLevel = 6;

bool IsPicture(const std::string& name) {
    const auto extension = std::filesystem::path(name).extension();
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

void WriteArchive(const std::filesystem::path& path, const std::vector<PackageWriter::Entry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, error);
        const std::string message = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        throw platform::IOException("cannot create " + path.string() + ": " + message);
    }
    for (const auto& entry : entries) {
        if (!PackageWriter::IsSafeEntryName(entry.name)) {
            zip_discard(archive);
            throw platform::ArgumentException("unsafe package entry name: \"" + entry.name + "\"");
        }
        // The source only refers to the file here; libzip reads the content during zip_close, so
        // the file must stay in place until then.
        zip_source_t* source = zip_source_file(archive, entry.source.c_str(), 0, 0);
        if (source == nullptr) {
            Fail(archive, "cannot read " + entry.source.string());
        }
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive takes ownership of the source only when the add succeeds, so a failed
            // add leaves it to be freed here.
            zip_source_free(source);
            Fail(archive, "cannot add " + entry.name);
        }
        const auto uindex = static_cast<zip_uint64_t>(index);
        if (zip_file_set_mtime(archive, uindex, entryTime, 0) != 0 ||
            zip_set_file_compression(archive, uindex, IsPicture(entry.name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, deflateLevel) != 0) {
            Fail(archive, "cannot add " + entry.name);
        }
    }
    // When zip_close fails the archive stays open, which is why Fail may still read its error and
    // discard it.
    if (zip_close(archive) != 0) {
        Fail(archive, "cannot write " + path.string());
    }
}

std::filesystem::path PartPath(const std::filesystem::path& path) { return path.string() + ".part"; }

}  // namespace

void PackageWriter::Write(const std::filesystem::path& zipPath, const std::vector<Entry>& entries) {
    const auto hashPath =
        std::filesystem::path(zipPath.string() + std::string(PelmoLib::Utils::HashKeyUtility::sha256Ext));
    // The old pair goes first, so a failure further down cannot leave a stale package that looks
    // current.
    std::filesystem::remove(zipPath);
    std::filesystem::remove(hashPath);
    WriteArchive(PartPath(zipPath), entries);
    const std::string hashKey = PelmoLib::Utils::HashKeyUtility::CreateSHA256HashKeyFromFile(PartPath(zipPath));
    {
        std::ofstream out(PartPath(hashPath), std::ios::binary | std::ios::trunc);
        out << hashKey;
        // Flushing before the rename brings a full disk or similar write error to light while the
        // file still has its ".part" name.
        if (!out.flush()) {
            throw platform::IOException("cannot write " + hashPath.string());
        }
    }
    std::filesystem::rename(PartPath(zipPath), zipPath);
    std::filesystem::rename(PartPath(hashPath), hashPath);
}

bool PackageWriter::IsSafeEntryName(const std::string& name) {
    if (name.empty() || name.starts_with("/") || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: for "a/" the second round starts
    // at 2, the size, and yields an empty component. For "a/b" start ends at 4 and the loop stops.
    while (start <= name.size()) {
        const size_t slash = std::min(name.find('/', start), name.size());
        const std::string component = name.substr(start, slash - start);
        if (component.empty() || component == "." || component == "..") {
            return false;
        }
        start = slash + 1;
    }
    return true;
}

}  // namespace QUVO_Base::DataTool
