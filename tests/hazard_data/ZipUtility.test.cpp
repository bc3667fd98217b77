#include "hazard_data/ZipUtility.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "hazard_data/support/TestZip.h"
#include "platform/core/Exceptions.h"

using QUVO_Base::ZipUtility;
using testsupport::TestZip;
namespace fs = std::filesystem;

namespace {

class ZipUtilityTest : public ::testing::Test {
  protected:
    fs::path root;
    fs::path zip;
    fs::path out;

    void SetUp() override {
        // The folder carries the test's name, so tests running side by side do not share files.
        // Removing it first clears what an aborted run may have left.
        root = fs::temp_directory_path() /
               ("zip-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "out");
        zip = root / "package.zip";
        out = root / "out";
    }
    void TearDown() override { fs::remove_all(root); }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Every path below root other than the archive and the export folder itself.
    std::vector<fs::path> WrittenFiles() const {
        std::vector<fs::path> files;
        for (const auto& item : fs::recursive_directory_iterator(root)) {
            if (item.path() != zip && item.path() != out) {
                files.push_back(item.path());
            }
        }
        return files;
    }
};

}  // namespace

TEST_F(ZipUtilityTest, ExtractsEntriesKeepingTheirPaths) {
    TestZip(zip.string())
        .File("main.db", "db")
        .Folder("icons/")
        .File("icons/a.png", "png")
        .File("./b.txt", "b")
        .Close();

    ZipUtility::UnZip(zip.string(), out.string());

    EXPECT_EQ(Read(out / "main.db"), "db");
    EXPECT_EQ(Read(out / "icons/a.png"), "png");
    // The leading ./ adds no folder level, so the entry lands directly in the export folder.
    EXPECT_EQ(Read(out / "b.txt"), "b");
}

TEST_F(ZipUtilityTest, RefusesToOverwriteAnExistingFile) {
    TestZip(zip.string()).File("main.db", "new").File("icons/a.png", "png").Close();
    std::ofstream(out / "main.db") << "old";
    EXPECT_THROW(ZipUtility::UnZip(zip.string(), out.string()), platform::IOException);
    EXPECT_EQ(Read(out / "main.db"), "old");

    // With main.db gone the only obstacle left is a plain file named icons, standing where
    // icons/a.png needs a folder. Creating that file also relies on the first, refused call not
    // having left an icons folder behind.
    fs::remove(out / "main.db");
    std::ofstream(out / "icons") << "old";
    EXPECT_THROW(ZipUtility::UnZip(zip.string(), out.string()), platform::IOException);
    EXPECT_EQ(Read(out / "icons"), "old");
}

TEST_F(ZipUtilityTest, RefusesCraftedArchivesBeforeWritingAnything) {
    struct Case {
        std::string name;
        std::function<void(TestZip&)> fill;
    };
    const Case cases[] = {
        {"parent traversal", [](TestZip& z) { z.File("ok.txt", "x").File("../evil.txt", "x"); }},
        {"nested traversal", [](TestZip& z) { z.File("a/../../evil.txt", "x"); }},
        {"absolute path", [&](TestZip& z) { z.File((root / "abs.txt").string(), "x"); }},
        {"drive letter", [](TestZip& z) { z.File("C:/evil.txt", "x"); }},
        {"backslash", [](TestZip& z) { z.File("..\\evil.txt", "x"); }},
        {"symbolic link", [](TestZip& z) { z.File("ok.txt", "x").Symlink("link", "/etc/passwd"); }},
        {"duplicate name", [](TestZip& z) { z.File("a.txt", "1").File("./a.txt", "2"); }},
        {"folder and file of one name", [](TestZip& z) { z.Folder("a/").File("a", "x"); }},
        {"entry below a file", [](TestZip& z) { z.File("a", "x").File("a/b", "y"); }},
        {"file above an entry", [](TestZip& z) { z.File("a/b/c", "y").File("a", "x"); }},
        {"the folder itself", [](TestZip& z) { z.Folder("./"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(out);
        fs::create_directories(out);
        TestZip archive(zip.string());
        c.fill(archive);
        archive.Close();

        EXPECT_THROW(ZipUtility::UnZip(zip.string(), out.string()), platform::FormatException);
        EXPECT_TRUE(WrittenFiles().empty());
    }
}

// Links that were in the export folder before the unpack: one leading out of it refuses what would pass through it;
// one naming the folder itself keeps what passes through it inside, so it is taken.
TEST_F(ZipUtilityTest, FollowsLinksAlreadyInTheFolderOnlyWhileTheyStayInside) {
    struct Case {
        std::string name;
        std::string entry;
        bool isFolder;
        bool taken;
    };
    const Case cases[] = {
        {"a file through a link out", "outside/evil.txt", false, false},
        {"a folder through a link out", "outside/sub/", true, false},
        {"a file through a link to the folder", "self/a.txt", false, true},
        {"the folder through a link to it", "self/", true, true},
    };
    fs::create_directories(root / "elsewhere");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(out);
        fs::create_directories(out);
        fs::create_directory_symlink(root / "elsewhere", out / "outside");
        fs::create_directory_symlink(".", out / "self");
        TestZip archive(zip.string());
        c.isFolder ? archive.Folder(c.entry) : archive.File(c.entry, "x");
        archive.Close();

        if (c.taken) {
            ZipUtility::UnZip(zip.string(), out.string());
            EXPECT_TRUE(fs::exists(out / c.entry));
        } else {
            EXPECT_THROW(ZipUtility::UnZip(zip.string(), out.string()), platform::FormatException);
        }
        EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
    }
}

TEST_F(ZipUtilityTest, StopsAtTheUnpackLimitCountingBytesRead) {
    // 3 MiB of zeros compress to a few kilobytes.
    TestZip(zip.string()).File("bomb.bin", std::string(3 << 20, '\0')).Close();
    // Makes sure the archive itself is far below the limit, so only counting unpacked bytes can
    // trigger the refusal.
    ASSERT_LT(fs::file_size(zip), 100000u);

    EXPECT_THROW(ZipUtility::UnZip(zip.string(), out.string(), 1 << 20), platform::IOException);
    // The partly written file remains after the exception. It may exceed the limit of 1,048,576
    // bytes by one block of 65,536, but must stay well short of the full 3,145,728.
    EXPECT_LE(fs::file_size(out / "bomb.bin"), (1u << 20) + (1u << 16));

    // A leftover bomb.bin would be refused as an existing file. The export folder goes as well, so
    // UnZip has to create it.
    fs::remove_all(out);
    ZipUtility::UnZip(zip.string(), out.string(), 4 << 20);
    EXPECT_EQ(fs::file_size(out / "bomb.bin"), 3u << 20);
}

TEST_F(ZipUtilityTest, ReportsArchivesThatAreNoZip) {
    std::ofstream(zip) << "not a zip";
    EXPECT_THROW(ZipUtility::UnZip(zip.string(), out.string()), platform::IOException);
    EXPECT_THROW(ZipUtility::UnZip((root / "missing.zip").string(), out.string()), platform::IOException);
}
