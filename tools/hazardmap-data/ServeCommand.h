#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace QUVO_Base::DataTool {

// `serve DIR [--port N] [--user NAME] [--bind ADDRESS]`: serves the packages below DIR to the app as its layer
// server would, with HTTP Basic authorization, until interrupted. The password comes from
// HAZARDMAP_LAYER_PASSWORD and is refused when empty; the server listens on 127.0.0.1 unless --bind says otherwise.
class ServeCommand {
  public:
    static constexpr const char* passwordVariable = "HAZARDMAP_LAYER_PASSWORD";
    static constexpr const char* usage = "DIR [--port N] [--user NAME] [--bind ADDRESS]";
    static constexpr const char* defaultUser = "resident";
    static constexpr int defaultPort = 8080;

    static int Run(const std::vector<std::string>& args, std::ostream& out);
};

}  // namespace QUVO_Base::DataTool
