/*
 * Installs layer packages from a local HTTP server and checks the folder tree, the messages and
 * the requests that result. ServePackage builds and publishes the archive, then a test runs the
 * command either through Install, which calls it directly with a counted password prompt, or
 * through Tool, which gives the exit code and error text of the command line. The password
 * variable belongs to the whole process, so the fixture clears it before and after each test.
 */
#include "tools/hazardmap-data/InstallCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "ToolFixture.h"
#include "hazard_data/support/TestZip.h"
#include "platform/core/Exceptions.h"
#include "platform/testing/LocalHttpServer.h"
#include "support/LogCapture.h"
#include "tools/hazardmap-data/HazardDatabaseWriter.h"

using QUVO_Base::DataTool::InstallCommand;
namespace fs = std::filesystem;

namespace {

// A layer server that wants "user" / "pass" and holds package 12 (its database and one picture).
class InstallCommandTest : public ToolFixture {
  protected:
    platform::LocalHttpServer server;
    int prompts = 0;
    // What the prompt hands back; an empty optional stands for a prompt that got no answer.
    std::optional<std::string> promptAnswer;

    void SetUp() override {
        ToolFixture::SetUp();
        unsetenv(InstallCommand::passwordVariable);
        server.RequireAuthorization("Basic dXNlcjpwYXNz");
        // The key is a fixed text rather than the archive's hash; tests expect it back unchanged
        // in 12.sha256 beside the installed folder.
        server.Serve("/layers/12.zip.sha256", "beef");
    }
    void TearDown() override {
        unsetenv(InstallCommand::passwordVariable);
        ToolFixture::TearDown();
    }

    // An empty layer database as the tool writes it.
    std::string Database() {
        // The file is created once per test and then reused, so the database in the package and
        // the one compared after the install have the same bytes. The temporary writer is gone by
        // the end of its statement, before the file is read.
        const auto path = dir / "empty.db";
        if (!fs::exists(path)) {
            QUVO_Base::DataTool::HazardDatabaseWriter(path.string()).Commit();
        }
        return ReadFile(path);
    }

    void ServePackage(const std::vector<std::pair<std::string, std::string>>& entries) {
        const auto zip = dir / "12.zip";
        testsupport::TestZip archive(zip.string());
        for (const auto& [name, content] : entries) {
            archive.File(name, content);
        }
        // The archive has to be finished before its bytes are read for the server.
        archive.Close();
        server.Serve("/layers/12.zip", ReadFile(zip));
    }

    // Exceptions from the command pass straight to the test. In that case out keeps its earlier
    // value, since it is set only after Run returns.
    int Install(const std::vector<std::string>& args) {
        std::ostringstream output;
        const int code = InstallCommand::Run(args, output, [this] {
            ++prompts;
            return promptAnswer;
        });
        out = output.str();
        return code;
    }
};

}  // namespace

TEST_F(InstallCommandTest, InstallsALayerPackageFromTheServerWithBasicAuthorization) {
    ServePackage({{"12.db", Database()}, {"icons/a.png", "png"}});
    setenv(InstallCommand::passwordVariable, "pass", 1);
    fs::create_directories(dir / "D/db");
    const auto destination = (dir / "D/db/12").string();

    EXPECT_EQ(Install({server.Url("/layers/12.zip"), destination, "--user", "user"}), 0);

    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two binary databases.
    EXPECT_TRUE(ReadFile(dir / "D/db/12/12.db") == Database());
    EXPECT_EQ(ReadFile(dir / "D/db/12.sha256"), "beef");
    EXPECT_FALSE(fs::exists(dir / "D/db/_tmp_12.zip"));
    EXPECT_EQ(prompts, 0);
    for (const auto& line : testsupport::LogCapture::Current().Messages()) {
        EXPECT_EQ(line.find("pass"), std::string::npos) << line;
    }
}

// SetUp has cleared the variable, so the password can come only from the prompt. A prompt without
// an answer ends in an ArgumentException.
TEST_F(InstallCommandTest, AsksForThePasswordWhenTheEnvironmentHasNone) {
    ServePackage({{"12.db", Database()}});
    promptAnswer = "pass";
    EXPECT_EQ(Install({server.Url("/layers/12.zip"), (dir / "12").string(), "--user", "user"}), 0);
    EXPECT_EQ(prompts, 1);

    promptAnswer.reset();
    EXPECT_THROW(Install({server.Url("/layers/12.zip"), (dir / "12").string(), "--user", "user"}),
                 platform::ArgumentException);
}

TEST_F(InstallCommandTest, RefusesACraftedPackageAndWritesNothingOutsideTheFolder) {
    // The second entry would land in D/escaped.txt if resolved from D/db/12, and in escaped.txt at
    // the top of the test folder if resolved from D/db; both places are checked below.
    ServePackage({{"12.db", Database()}, {"../../escaped.txt", "x"}});
    setenv(InstallCommand::passwordVariable, "pass", 1);
    fs::create_directories(dir / "D/db");
    try {
        Install({server.Url("/layers/12.zip"), (dir / "D/db/12").string(), "--user", "user"});
        FAIL() << "crafted package installed";
    } catch (const platform::Exception& e) {
        // rfind with position 0 tests for a prefix, so the detail after the colon is free to vary.
        EXPECT_EQ(std::string(e.what()).rfind("DBの解凍に失敗しました:", 0), 0u) << e.what();
    }
    EXPECT_FALSE(fs::exists(dir / "escaped.txt"));
    EXPECT_FALSE(fs::exists(dir / "D/escaped.txt"));
    // The valid database comes first in the archive, so this also shows that no half-unpacked
    // folder is left behind.
    EXPECT_FALSE(fs::exists(dir / "D/db/12"));
}

// Each DEST would reach past the folder it names; the tool refuses it before any request, and the installed
// layers beside it and the folders above it stay as they are.
TEST_F(InstallCommandTest, RefusesADestinationThatIsNoPlainFolderInAnExistingFolder) {
    ServePackage({{"12.db", Database()}});
    fs::create_directories(dir / "D/db/12");
    Write("D/db/12/12.db", "installed 12");
    Write("D/db/11/11.db", "installed 11");
    Write("D/db/11.sha256", "key 11");
    Write("D/file", "a file");
    // The list covers names ending in a dot segment or slash, a parent that is a file, a parent
    // that does not exist, and a destination that is itself a file.
    for (const std::string destination :
         {"D/db/12/..", "D/db/12/.", "D/db/12/", "D/db/", "D/db/..", "D/file/12", "D/missing/12", "D/file", "."}) {
        SCOPED_TRACE(destination);
        EXPECT_EQ(Tool({"install", server.Url("/layers/12.zip"), (dir / destination).string()}), 2);
        EXPECT_EQ(err.rfind("hazardmap-data install: DEST ", 0), 0u) << err;
    }
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(ReadFile(dir / "D/db/12/12.db"), "installed 12");
    EXPECT_EQ(ReadFile(dir / "D/db/11/11.db"), "installed 11");
    EXPECT_EQ(ReadFile(dir / "D/db/11.sha256"), "key 11");
    EXPECT_EQ(ReadFile(dir / "D/file"), "a file");
    EXPECT_FALSE(fs::exists(dir / "D/missing"));
}

// Here the dot segment lies in the middle: D/db/11/../12 comes down to D/db/12, a plain name in an
// existing folder. The missing old.txt shows that the folder is replaced and not merged, while its
// neighbour 11 stays untouched.
TEST_F(InstallCommandTest, ANormalisedDestinationReplacesOnlyThatFolder) {
    ServePackage({{"12.db", Database()}});
    setenv(InstallCommand::passwordVariable, "pass", 1);
    Write("D/db/12/old.txt", "old");
    Write("D/db/11/11.db", "installed 11");
    EXPECT_EQ(Install({server.Url("/layers/12.zip"), (dir / "D/db/11/../12").string(), "--user", "user"}), 0);
    EXPECT_TRUE(ReadFile(dir / "D/db/12/12.db") == Database());
    EXPECT_FALSE(fs::exists(dir / "D/db/12/old.txt"));
    EXPECT_EQ(ReadFile(dir / "D/db/11/11.db"), "installed 11");
    EXPECT_EQ(ReadFile(dir / "D/db/12.sha256"), "beef");
}
