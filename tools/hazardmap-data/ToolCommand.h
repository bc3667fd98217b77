#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace QUVO_Base::DataTool {

// One sub-command of hazardmap-data. Commands are listed in ToolCommand.cpp, one line each.
struct ToolCommand {
    using Body = std::function<int(const std::vector<std::string>& args, std::ostream& out)>;

    std::string name;
    std::string usage;
    Body run;

    static const std::vector<ToolCommand>& All();

    // Dispatches args[0] to its command. A failure is printed to err and exits with 1; bad usage with 2.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace QUVO_Base::DataTool
