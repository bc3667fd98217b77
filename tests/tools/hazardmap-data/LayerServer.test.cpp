/*
 * Starts a LayerServer on a free-standing folder for each test and queries it with an HTTP client,
 * checking paths, credentials, log lines and the address it listens on. The server's log callback
 * appends to a list shared with the test, guarded by a mutex. The serve command's own checks run
 * through Tool instead, with arguments that are each refused with an exit code.
 */
#include "tools/hazardmap-data/LayerServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <mutex>

#include "ToolFixture.h"
#include "platform/core/Exceptions.h"
#include "tools/hazardmap-data/ServeCommand.h"

using namespace QUVO_Base::DataTool;
using ::testing::HasSubstr;

namespace {

// DIR holds two packages, a link to one of them and a link out; a file beside DIR must never be served.
class LayerServerTest : public ToolFixture {
  protected:
    // The log callback uses logLock and log, which are declared later and so destroyed earlier
    // than this pointer. TearDown therefore resets the server explicitly while both still exist.
    std::unique_ptr<LayerServer> server;
    std::mutex logLock;
    std::vector<std::string> log;

    void SetUp() override {
        ToolFixture::SetUp();
        Write("srv/db/101.zip", "package 101");
        Write("srv/db/101.zip.sha256", "key 101");
        Write("secret.txt", "outside");
        std::filesystem::create_symlink(dir / "srv/db/101.zip", dir / "srv/db/in.zip");
        std::filesystem::create_symlink(dir / "secret.txt", dir / "srv/db/out.txt");
        server = std::make_unique<LayerServer>(LayerServer::Options{dir / "srv", "resident", "s3cret pass"},
                                               [this](const std::string& line) {
                                                   const std::lock_guard lock(logLock);
                                                   log.push_back(line);
                                               });
        server->Start();
    }
    void TearDown() override {
        server.reset();
        ToolFixture::TearDown();
    }

    // An empty user sends no Authorization header at all. The result converts to false when no
    // response arrived, so it has to be tested before its status is read.
    httplib::Result Get(const std::string& path, const std::string& user = "resident",
                        const std::string& password = "s3cret pass") {
        httplib::Client client("127.0.0.1", server->port());
        if (!user.empty()) {
            client.set_basic_auth(user, password);
        }
        return client.Get(path);
    }
};

class ServeCommandTest : public ToolFixture {};

}  // namespace

TEST_F(LayerServerTest, ServesTheFilesBelowItsFolderToTheRightCredentials) {
    struct Case {
        std::string path;
        int status;
        std::string body;
    };
    // Counted from srv, both /../secret.txt and /db/../../secret.txt would name the file beside
    // it, and %2e is an encoded dot. A folder gives 404 rather than a listing. /db/./101.zip gives
    // 404 although the file exists, so dot segments are refused, not resolved.
    const Case cases[] = {
        {"/db/101.zip", 200, "package 101"},
        {"/db/101.zip.sha256", 200, "key 101"},
        {"/db/in.zip", 200, "package 101"},
        {"/db/102.zip", 404, ""},
        {"/db", 404, ""},
        {"/", 404, ""},
        {"/db/out.txt", 404, ""},
        {"/../secret.txt", 404, ""},
        {"/db/../../secret.txt", 404, ""},
        {"/db/%2e%2e/%2E%2E/secret.txt", 404, ""},
        {"/db/./101.zip", 404, ""},
        {"/db/101.zip%00.sha256", 404, ""},
    };
    for (const Case& c : cases) {
        const auto result = Get(c.path);
        ASSERT_TRUE(result) << c.path;
        EXPECT_EQ(result->status, c.status) << c.path;
        if (c.status == 200) {
            EXPECT_EQ(result->body, c.body) << c.path;
        } else {
            // The body of a refusal is not compared with the table; it just must not carry the
            // text of secret.txt.
            EXPECT_THAT(result->body, ::testing::Not(HasSubstr("outside"))) << c.path;
        }
    }
}

TEST_F(LayerServerTest, RefusesMissingOrWrongCredentialsWithoutLoggingThem) {
    // One wrong password is the right one less its last character, which a comparison of prefixes
    // would accept, and the last pair has the right password under another user.
    for (const auto& [user, password] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"resident", "wrong"}, {"resident", "s3cret pas"}, {"other", "s3cret pass"}}) {
        const auto result = Get("/db/101.zip", user, password);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 401) << user << ":" << password;
        EXPECT_EQ(result->get_header_value("WWW-Authenticate"), "Basic realm=\"hazardmap layers\"");
        EXPECT_TRUE(result->body.empty());
    }
    // Destroying the server ends the callbacks, so the log can be read without the lock. Four
    // requests must have left four lines, refused ones included.
    server.reset();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "GET /db/101.zip 401");
    for (const auto& line : log) {
        EXPECT_THAT(line, ::testing::Not(HasSubstr("s3cret")));
    }
}

TEST_F(LayerServerTest, ListensOnLoopbackOnly) {
    ASSERT_TRUE(Get("/db/101.zip"));
    httplib::Client client("127.0.0.2", server->port());
    client.set_connection_timeout(1);
    client.set_basic_auth("resident", "s3cret pass");
    EXPECT_FALSE(client.Get("/db/101.zip")) << "answered on an address it was not bound to";
}

// Bad options and a missing password end with code 2, a folder that does not exist with code 1. An
// unset and an empty variable count as the same.
TEST_F(ServeCommandTest, RefusesAnEmptyPasswordAFolderThatIsNotOneAndBadOptions) {
    unsetenv(ServeCommand::passwordVariable);
    EXPECT_EQ(Tool({"serve", dir.string()}), 2);
    EXPECT_THAT(err, HasSubstr("HAZARDMAP_LAYER_PASSWORD is empty"));
    setenv(ServeCommand::passwordVariable, "", 1);
    EXPECT_EQ(Tool({"serve", dir.string()}), 2);
    EXPECT_THAT(err, HasSubstr("HAZARDMAP_LAYER_PASSWORD is empty"));

    // With a password set, the remaining cases can show their own errors. Port 70000 is above the
    // limit of 65535, and a colon in the user name would be taken as the end of the name in Basic
    // authorization.
    setenv(ServeCommand::passwordVariable, "pw", 1);
    EXPECT_EQ(Tool({"serve", (dir / "missing").string()}), 1);
    EXPECT_THAT(err, HasSubstr("is not a folder"));
    EXPECT_EQ(Tool({"serve", dir.string(), "--port", "70000"}), 2);
    EXPECT_THAT(err, HasSubstr("--port is not a port number"));
    EXPECT_EQ(Tool({"serve", dir.string(), "--user", "a:b"}), 2);
    EXPECT_THAT(err, HasSubstr("--user is empty or holds a colon"));
    unsetenv(ServeCommand::passwordVariable);
}
