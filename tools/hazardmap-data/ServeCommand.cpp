/*
 * Runs the serve subcommand: it turns the arguments and an environment variable into server
 * options, starts the server, and holds the calling thread until SIGINT or SIGTERM before stopping
 * it. Both signals are blocked before the server exists and unblocked after it has stopped. The
 * log callback and the start-up message write to one stream, so both take the same mutex.
 */
#include "tools/hazardmap-data/ServeCommand.h"

#include <csignal>
#include <cstdlib>
#include <mutex>

#include "platform/core/Exceptions.h"
#include "tools/hazardmap-data/CommandLine.h"
#include "tools/hazardmap-data/LayerServer.h"

namespace QUVO_Base::DataTool {
namespace {

bool IsLoopback(const std::string& address) {
    return address == "localhost" || address == "::1" || address.starts_with("127.");
}

LayerServer::Options ParseOptions(const std::vector<std::string>& args) {
    const CommandLine line(args, 1, {"port", "user", "bind"});
    LayerServer::Options options;
    options.root = line.Positional(0);
    const long long port = line.Integer("port", ServeCommand::defaultPort);
    // Checked while still a long long, since narrowing first could turn a huge number into a valid
    // port. 0 passes; Run prints the port the server reports, not this one.
    if (port < 0 || port > 65535) {
        throw platform::ArgumentException("--port is not a port number (0 to 65535)");
    }
    options.port = static_cast<int>(port);
    options.user = line.Option("user").value_or(ServeCommand::defaultUser);
    // Basic authorization joins user and password with a colon, so a colon in the user name would
    // move the split.
    if (options.user.empty() || options.user.find(':') != std::string::npos) {
        throw platform::ArgumentException("--user is empty or holds a colon");
    }
    options.bindAddress = line.Option("bind").value_or(options.bindAddress);
    const char* password = std::getenv(ServeCommand::passwordVariable);
    if (password == nullptr || *password == '\0') {
        throw platform::ArgumentException(std::string(ServeCommand::passwordVariable) +
                                          " is empty: set the password the app will send");
    }
    options.password = password;
    return options;
}

// Waits in this thread for Ctrl+C or a termination request, which the server's threads never see.
void WaitForInterrupt() {
    // sigwait needs these signals already blocked, as Run has done; otherwise their default action
    // could end the process before Stop runs.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    int received = 0;
    sigwait(&signals, &received);
}

}  // namespace

int ServeCommand::Run(const std::vector<std::string>& args, std::ostream& out) {
    LayerServer::Options options = ParseOptions(args);
    // Copied now because options is moved into the server below, while the messages still need
    // these values.
    const std::string address = options.bindAddress;
    const std::string user = options.user;
    const std::string root = options.root.string();
    // Blocked before the server's threads start, so that they inherit the mask and the signals wait here.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::mutex outLock;
    LayerServer server(std::move(options), [&](const std::string& line) {
        const std::lock_guard lock(outLock);
        out << line << std::endl;
    });
    server.Start();
    {
        const std::lock_guard lock(outLock);
        if (!IsLoopback(address)) {
            out << "warning: listening on " << address
                << " over plain HTTP; the password crosses the network readable\n";
        }
        out << "serving " << root << " at http://" << address << ":" << server.port() << "/ as user " << user
            << " (Ctrl+C stops)\n"
            << "  the app: --layer-server http://" << address << ":" << server.port() << " --layer-user " << user
            << std::endl;
    }
    WaitForInterrupt();
    server.Stop();
    // A further Ctrl+C during Stop stays pending and is delivered here.
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    return 0;
}

}  // namespace QUVO_Base::DataTool
