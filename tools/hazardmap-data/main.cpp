/*
 * Passes the arguments after the program name to ToolCommand and returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/hazardmap-data/ToolCommand.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return QUVO_Base::DataTool::ToolCommand::Run(args, std::cout, std::cerr);
}
