#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace QUVO_Base::DataTool {

// A small layer server for deployers: answers GET with the regular files below one folder, to clients that send
// the right HTTP Basic credentials. Paths with "." or ".." parts, and links that lead out of the folder, are not
// served. Runs on its own thread once started.
class LayerServer {
  public:
    struct Options {
        std::filesystem::path root;
        std::string user;
        // Never logged; compared in constant time.
        std::string password;
        std::string bindAddress = "127.0.0.1";
        // 0 takes a free port.
        int port = 0;
    };
    // One line per answered request: method, path and status (never a header).
    using RequestLog = std::function<void(const std::string&)>;

    explicit LayerServer(Options options, RequestLog log = {});
    ~LayerServer();
    LayerServer(const LayerServer&) = delete;
    LayerServer& operator=(const LayerServer&) = delete;

    // Binds and starts answering; throws platform::IOException when the address or port cannot be bound.
    void Start();
    void Stop();
    int port() const { return port_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace QUVO_Base::DataTool
