/*
 * Gives each test a scratch directory of its own, runs the tool inside the test process and reads
 * the zip packages it produces. Helpers that fail on an archive record the failure but still
 * return a value, so the calling test continues unless it checks the result.
 */
#include "ToolFixture.h"

#include <unistd.h>
#include <zip.h>

#include <fstream>
#include <sstream>

#include "tools/hazardmap-data/ToolCommand.h"

void ToolFixture::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test and process number together keep tests that run in parallel processes apart. The
    // directory is cleared first because process numbers are reused and an aborted run may have
    // left files behind.
    dir = std::filesystem::temp_directory_path() / ("hazardmap_data_" + std::string(info->test_suite_name()) + "_" +
                                                    info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
}

void ToolFixture::TearDown() { std::filesystem::remove_all(dir); }

std::filesystem::path ToolFixture::Write(const std::string& relativePath, const std::string& content) {
    const auto path = dir / relativePath;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the content is
    // flushed before the path is handed to a reader.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Each call replaces the output and error text of the one before, so a test has to check them
// before it runs the tool again.
int ToolFixture::Tool(const std::vector<std::string>& args) {
    std::ostringstream outStream, errStream;
    const int code = QUVO_Base::DataTool::ToolCommand::Run(args, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    return code;
}

std::vector<std::string> ToolFixture::EntryNames(const std::filesystem::path& zip) {
    zip_t* archive = zip_open(zip.c_str(), ZIP_RDONLY, nullptr);
    EXPECT_NE(archive, nullptr) << zip;
    std::vector<std::string> names;
    for (zip_int64_t i = 0; archive != nullptr && i < zip_get_num_entries(archive, 0); ++i) {
        // The name belongs to the archive, so it is copied into a string before the archive is
        // released.
        names.push_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
    }
    if (archive != nullptr) {
        // Discarding suits an archive opened just for reading: it frees the handle without trying
        // to write anything back.
        zip_discard(archive);
    }
    return names;
}

// Copies one entry to the extracted folder under its own relative path, so that code needing a
// real file can open it. If the archive or entry is missing, the failure is recorded and an empty
// file is still written.
std::filesystem::path ToolFixture::Extract(const std::filesystem::path& zip, const std::string& entry) {
    zip_t* archive = zip_open(zip.c_str(), ZIP_RDONLY, nullptr);
    zip_file_t* file = archive != nullptr ? zip_fopen(archive, entry.c_str(), 0) : nullptr;
    EXPECT_NE(file, nullptr) << entry;
    std::string bytes;
    char buffer[8192];
    zip_int64_t read = 0;
    // A read gives 0 at the end of the entry and -1 on an error, and both end the loop.
    while (file != nullptr && (read = zip_fread(file, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<size_t>(read));
    }
    if (file != nullptr) {
        // The entry is closed before the archive it was opened from.
        zip_fclose(file);
    }
    if (archive != nullptr) {
        zip_discard(archive);
    }
    return Write("extracted/" + entry, bytes);
}

// Binary mode keeps the bytes unchanged, which matters for PNG data. A file that cannot be opened
// gives an empty string.
std::string ToolFixture::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
