/*
 * Runs the install of a hazard database from the command line: it checks the arguments, then
 * drives an asynchronous download and unpack task to its end in a frame loop. Run settles the
 * destination, the authorization and the size limit before it creates the scheduler and the web
 * service, so bad arguments fail before a transfer starts. The task advances through the loop,
 * which serves the web service and the scheduler in turn.
 */
#include "tools/hazardmap-data/InstallCommand.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "hazard_data/BasicAuthenticate.h"
#include "hazard_data/DatabaseDecompressier.h"
#include "hazard_data/InstallStaging.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FrameScheduler.h"
#include "platform/services/CurlWebRequestService.h"
#include "tools/hazardmap-data/CommandLine.h"

namespace QUVO_Base::DataTool {
namespace {

// The frame loop of a tool without a display: frames follow the wall clock and wait for transfer activity.
void RunFramesUntil(platform::FrameScheduler& scheduler, platform::CurlWebRequestService& web,
                    const platform::Task<>& task) {
    constexpr int frameWaitMs = 20;
    const auto start = std::chrono::steady_clock::now();
    std::int64_t frame = 0;
    while (!task.IsCompleted()) {
        // The wait is limited to 20 ms per round, so the scheduler keeps getting frames even while
        // no transfer is active.
        web.Wait(frameWaitMs);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        scheduler.BeginFrame(elapsed.count(), ++frame);
        web.Update();
        scheduler.RunDue();
    }
}

std::optional<std::string> Authorization(const std::optional<std::string>& user,
                                         const InstallCommand::PasswordPrompt& prompt) {
    if (!user) {
        return std::nullopt;
    }
    std::optional<std::string> password;
    // The environment variable wins over the prompt. Set but empty, it does not fall back to the
    // prompt and is refused below.
    if (const char* fromEnvironment = std::getenv(InstallCommand::passwordVariable)) {
        password = fromEnvironment;
    } else {
        password = prompt();
    }
    if (!password || password->empty()) {
        throw platform::ArgumentException(std::string("--user needs a password: set ") +
                                          InstallCommand::passwordVariable + " or run on a terminal");
    }
    return BasicAuthenticate(user, password);
}

// DEST made absolute and normal. It must name a folder, or nothing yet, directly in an existing folder, so
// that the install replaces that one folder and nothing else.
std::filesystem::path CheckedDestination(const std::string& destination) {
    namespace fs = std::filesystem;
    fs::path target;
    try {
        target = fs::absolute(InstallStaging(destination).Target()).lexically_normal();
    } catch (const platform::ArgumentException&) {
        throw platform::ArgumentException("DEST must end in a folder name: \"" + destination + "\"");
    }
    if (!fs::is_directory(target.parent_path())) {
        throw platform::ArgumentException("DEST must lie in an existing folder: \"" + destination + "\"");
    }
    // symlink_status does not follow links, so a link is refused even when it points to a folder.
    // A target that does not exist yet passes.
    const auto status = fs::symlink_status(target);
    if (fs::exists(status) && !fs::is_directory(status)) {
        throw platform::ArgumentException("DEST is not a folder: \"" + destination + "\"");
    }
    return target;
}

}  // namespace

int InstallCommand::Run(const std::vector<std::string>& args, std::ostream& out) {
    return Run(args, out, &PromptOnTerminal);
}

int InstallCommand::Run(const std::vector<std::string>& args, std::ostream& out, const PasswordPrompt& prompt) {
    const CommandLine line(args, 2, {"user", "max-bytes"});
    const std::string& source = line.Positional(0);
    const std::string& destination = line.Positional(1);
    const auto target = CheckedDestination(destination);
    const auto authorization = Authorization(line.Option("user"), prompt);
    const long long maxBytes = line.Integer("max-bytes", static_cast<long long>(ZipUtility::defaultMaxUnpackedBytes));
    // Checked before the cast to an unsigned type below, where -1 would turn into
    // 18446744073709551615.
    if (maxBytes <= 0) {
        throw platform::ArgumentException("--max-bytes must be positive");
    }

    platform::FrameScheduler scheduler;
    platform::CurlWebRequestService web;
    DatabaseDecompressier::Context context{web, target.parent_path().string(), static_cast<std::uint64_t>(maxBytes)};
    auto task = DatabaseDecompressier::Execute(context, source, target.string(), authorization);
    RunFramesUntil(scheduler, web, task);
    task.Result();
    out << "installed " << source << " into " << destination << "\n";
    return 0;
}

std::optional<std::string> InstallCommand::PromptOnTerminal() {
    // Opens the terminal itself, so the prompt works with standard input or output redirected.
    // Without a terminal the empty result makes Authorization throw.
    const int fd = open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    termios saved{};
    const bool hidden = tcgetattr(fd, &saved) == 0;
    // False when the settings cannot be read; then echo is neither changed nor restored.
    if (hidden) {
        termios noEcho = saved;
        noEcho.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards input typed before the prompt.
        tcsetattr(fd, TCSAFLUSH, &noEcho);
    }
    constexpr std::string_view question = "Password: ";
    (void)!write(fd, question.data(), question.size());
    std::string password;
    char c = 0;
    // Ends at a newline, which is not kept, or at end of input or a read error, after which the
    // text typed so far is returned.
    while (read(fd, &c, 1) == 1 && c != '\n') {
        password += c;
    }
    if (hidden) {
        tcsetattr(fd, TCSAFLUSH, &saved);
    }
    (void)!write(fd, "\n", 1);
    close(fd);
    return password;
}

}  // namespace QUVO_Base::DataTool
