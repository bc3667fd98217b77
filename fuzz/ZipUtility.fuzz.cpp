// Database packages may come from a server: unpacking any bytes either writes regular files and folders below the
// export folder only, or throws an IOException or a FormatException. Half the inputs are taken as an archive as it
// is; the other half as a list of entries (name, kind, content) written into a well-formed archive, so that the
// entry checks see names and kinds that mutated bytes would rarely get past the archive's own checks.
#include <sys/stat.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

#include "FuzzTempFolder.h"
#include "hazard_data/ZipUtility.h"
#include "platform/core/Exceptions.h"

using QUVO_Base::ZipUtility;
namespace fs = std::filesystem;

namespace {

// Small enough that one input stays fast, large enough for several entries.
constexpr std::uint64_t kMaxUnpackedBytes = 1 << 16;

// The file types an entry's Unix attributes may claim.
constexpr std::uint32_t kTypes[] = {0, S_IFREG, S_IFDIR, S_IFLNK, S_IFIFO, S_IFCHR};

void WriteEntries(FuzzedDataProvider& input, const fs::path& archivePath) {
    int code = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) {
        std::abort();
    }
    const int count = input.ConsumeIntegralInRange(1, 6);
    // libzip reads the contents when the archive is closed.
    std::vector<std::string> contents;
    contents.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count && input.remaining_bytes() > 0; ++i) {
        const auto name = input.ConsumeRandomLengthString(48);
        const bool folder = input.ConsumeBool();
        const auto type = input.PickValueInArray(kTypes);
        const auto& content = contents.emplace_back(input.ConsumeRandomLengthString(512));
        zip_int64_t index = -1;
        if (folder) {
            index = zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
            index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                zip_source_free(source);
            }
        }
        if (index >= 0 && type != 0) {
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             (type | 0644u) << 16);
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
    }
}

// Beside the archive, only the export folder's parent "db" may have appeared.
void ExpectOnlyFilesAndFoldersBelowDb(const fs::path& root) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_symlink() || !(entry.is_regular_file() || entry.is_directory())) {
            std::abort();
        }
        const auto top = *fs::relative(entry.path(), root).begin();
        if (top != "package.zip" && top != "db") {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzTempFolder folder;
    const auto& root = folder.Reset();
    const auto archive = root / "package.zip";
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool()) {
        WriteEntries(input, archive);
    } else {
        const auto bytes = input.ConsumeRemainingBytes<std::uint8_t>();
        FuzzTempFolder::Write(archive, bytes.data(), bytes.size());
    }
    try {
        ZipUtility::UnZip(archive.string(), (root / "db" / "1").string(), kMaxUnpackedBytes);
    } catch (const platform::IOException&) {
        // A refused or broken package: the install reports it.
    } catch (const platform::FormatException&) {
    }
    ExpectOnlyFilesAndFoldersBelowDb(root);
    return 0;
}
