#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Work posted from any thread, run on the main thread when drained. Closed queues drop posts.
class MainThreadQueue {
public:
    void Post(std::function<void()> fn);
    // Runs what was posted before the call; work posted while draining waits for the next drain.
    void Drain();
    void Close();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> items_;
    bool closed_ = false;
};

}  // namespace platform
