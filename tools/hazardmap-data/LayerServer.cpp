/*
 * Answers HTTP GET requests with files from one folder after checking Basic credentials. The
 * constructor fixes the root, the expected header value and the handlers; Start then binds the
 * port and runs the server loop on its own thread. Each request passes the credential check, then
 * the path lookup, and only then is the file read. The handlers only read the shared state set up
 * by the constructor.
 */
#include "tools/hazardmap-data/LayerServer.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "hazard_data/BasicAuthenticate.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PathUtility.h"

namespace QUVO_Base::DataTool {
namespace fs = std::filesystem;

namespace {

// Hashing both sides first makes the comparison take the same time whatever the lengths and contents.
bool SameSecret(const std::string& given, const std::string& expected) {
    // Both digests have the same fixed size, so the comparison covers equal lengths even when the
    // given header is missing or shorter than the expected one.
    unsigned char a[SHA256_DIGEST_LENGTH];
    unsigned char b[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(given.data()), given.size(), a);
    SHA256(reinterpret_cast<const unsigned char*>(expected.data()), expected.size(), b);
    return CRYPTO_memcmp(a, b, sizeof a) == 0;
}

}  // namespace

// Keeps the httplib types out of the header, which is why the destructor has to be defined here,
// where the type is complete.
struct LayerServer::Impl {
    Options options;
    fs::path root;
    std::string authorization;
    RequestLog log;
    httplib::Server server;
    std::thread thread;

    // The regular file the decoded request path names below the root, if any.
    std::optional<fs::path> Resolve(const std::string& requestPath) const {
        // An embedded NUL is refused because the operating system would take the name as ending
        // there.
        if (requestPath.empty() || requestPath.front() != '/' || requestPath.find('\0') != std::string::npos) {
            return std::nullopt;
        }
        // The leading slash has to go: joining the root with an absolute path would drop the root.
        // "/a/b.zip" becomes "a/b.zip".
        const fs::path relative = fs::path(requestPath).relative_path();
        for (const auto& part : relative) {
            if (part == "." || part == "..") {
                return std::nullopt;
            }
        }
        std::error_code error;
        // canonical follows links and fails for a path that does not exist. The root is canonical
        // too, so the check that follows compares two resolved paths.
        const fs::path resolved = fs::canonical(root / relative, error);
        if (error || !platform::IsBelow(resolved, root) || !fs::is_regular_file(resolved, error)) {
            return std::nullopt;
        }
        return resolved;
    }

    // Credentials are checked before the path, so a client without them gets 401 whether or not
    // the file exists.
    void Answer(const httplib::Request& request, httplib::Response& response) const {
        if (!SameSecret(request.get_header_value("Authorization"), authorization)) {
            response.status = 401;
            response.set_header("WWW-Authenticate", "Basic realm=\"hazardmap layers\"");
            return;
        }
        const auto file = Resolve(request.path);
        if (!file) {
            response.status = 404;
            return;
        }
        std::ifstream in(*file, std::ios::binary);
        if (!in) {
            response.status = 404;
            return;
        }
        // The whole file is held in memory for each response, so large packages cost that much for
        // every request being answered.
        std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        response.set_content(std::move(body), file->extension() == ".zip" ? "application/zip" : "text/plain");
    }
};

LayerServer::LayerServer(Options options, RequestLog log) : impl_(std::make_unique<Impl>()) {
    std::error_code error;
    impl_->root = fs::canonical(options.root, error);
    if (error || !fs::is_directory(impl_->root)) {
        throw platform::IOException(options.root.string() + " is not a folder");
    }
    // Must be computed before options is moved from below. No value and an empty one are treated
    // alike, so the server never starts with an empty expected header.
    impl_->authorization = BasicAuthenticate(options.user, options.password).value_or("");
    if (impl_->authorization.empty()) {
        throw platform::ArgumentException("the server needs a user name and a password");
    }
    impl_->options = std::move(options);
    impl_->log = std::move(log);
    impl_->server.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        impl_->Answer(request, response);
    });
    if (impl_->log) {
        impl_->server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
            impl_->log(request.method + " " + request.path + " " + std::to_string(response.status));
        });
    }
}

LayerServer::~LayerServer() { Stop(); }

void LayerServer::Start() {
    const std::string& address = impl_->options.bindAddress;
    const int port = impl_->options.port;
    // For port 0 the system picks the port and port_ takes it; a result of 0 or less counts as
    // failure. A fixed port is stored only after it has been bound.
    const bool bound =
        port == 0 ? (port_ = impl_->server.bind_to_any_port(address)) > 0 : impl_->server.bind_to_port(address, port);
    if (!bound) {
        throw platform::IOException("cannot listen on " + address + ":" + std::to_string(port));
    }
    if (port != 0) {
        port_ = port;
    }
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // A stop before the loop runs would be lost, so Start returns once it does.
    while (!impl_->server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Can be called more than once or without Start, since a thread that never ran or was already
// joined is not joinable. The destructor relies on this, as destroying a joinable thread ends the
// program.
void LayerServer::Stop() {
    impl_->server.stop();
    if (impl_->thread.joinable()) {
        impl_->thread.join();
    }
}

}  // namespace QUVO_Base::DataTool
