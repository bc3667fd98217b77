#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace QUVO_Base::DataTool {

// `install SOURCE DEST [--user NAME] [--max-bytes N]`: installs a database package from a path or URL into
// the folder DEST, as the app does. With --user the password comes from HAZARDMAP_LAYER_PASSWORD or is asked
// for on the terminal; it is never an argument. DEST must name a folder, or nothing yet, in an existing folder;
// the temporary archive and the staged folder go beside it, and only DEST itself is ever replaced.
class InstallCommand {
  public:
    static constexpr const char* passwordVariable = "HAZARDMAP_LAYER_PASSWORD";
    static constexpr const char* usage = "SOURCE DEST [--user NAME] [--max-bytes N]";

    // Reads the password when the environment holds none; nothing when there is no way to ask.
    using PasswordPrompt = std::function<std::optional<std::string>()>;

    static int Run(const std::vector<std::string>& args, std::ostream& out);
    static int Run(const std::vector<std::string>& args, std::ostream& out, const PasswordPrompt& prompt);

    // Asks on the controlling terminal with echo off.
    static std::optional<std::string> PromptOnTerminal();
};

}  // namespace QUVO_Base::DataTool
