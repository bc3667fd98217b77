#include "platform/testing/LocalHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/Exceptions.h"

namespace platform {
namespace {

// A held answer never blocks the server's shutdown for longer than this.
constexpr auto maxHold = std::chrono::seconds(30);

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

struct Route {
    enum class Kind { Body, Redirect, Held } kind = Kind::Body;
    int status = 200;
    std::string body;
};

}  // namespace

std::optional<std::string> LocalHttpServer::RecordedRequest::Header(std::string_view name) const {
    const auto found =
        std::ranges::find_if(headers, [&](const auto& header) { return EqualsIgnoreCase(header.first, name); });
    if (found == headers.end()) {
        return std::nullopt;
    }
    return found->second;
}

struct LocalHttpServer::Impl {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool heldReleased = false;
    std::map<std::string, Route> routes;
    std::optional<std::string> requiredAuthorization;
    std::vector<RecordedRequest> requests;

    void Record(const httplib::Request& request) {
        RecordedRequest recorded{request.path, {}};
        for (const auto& [name, value] : request.headers) {
            recorded.headers.emplace_back(name, value);
        }
        std::lock_guard lock(mutex);
        requests.push_back(std::move(recorded));
    }

    void Answer(const httplib::Request& request, httplib::Response& response) {
        Record(request);
        std::unique_lock lock(mutex);
        if (requiredAuthorization && request.get_header_value("Authorization") != *requiredAuthorization) {
            response.status = 401;
            return;
        }
        const auto found = routes.find(request.path);
        if (found == routes.end()) {
            response.status = 404;
            return;
        }
        const Route route = found->second;
        lock.unlock();
        response.status = route.status;
        switch (route.kind) {
            case Route::Kind::Body:
                response.set_content(route.body, "application/octet-stream");
                break;
            case Route::Kind::Redirect:
                response.set_redirect(route.body);
                break;
            case Route::Kind::Held:
                AnswerHeld(route.body, response);
                break;
        }
    }

    void AnswerHeld(const std::string& body, httplib::Response& response) {
        response.set_content_provider(body.size(), "application/octet-stream",
                                      [this, body](size_t offset, size_t, httplib::DataSink& sink) {
                                          const size_t half = body.size() / 2;
                                          if (offset < half) {
                                              return sink.write(body.data(), half);
                                          }
                                          std::unique_lock lock(mutex);
                                          released.wait_for(lock, maxHold, [this] { return heldReleased; });
                                          lock.unlock();
                                          return sink.write(body.data() + offset, body.size() - offset);
                                      });
    }
};

LocalHttpServer::LocalHttpServer() : impl_(std::make_unique<Impl>()) {
    impl_->server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        impl_->Answer(request, response);
    });
    // Idle connections close soon, so stopping the server never waits long for them.
    impl_->server.set_keep_alive_timeout(1);
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) {
        throw IOException("The local HTTP server could not bind to 127.0.0.1.");
    }
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // stop() is lost on a server whose loop has not begun, so the loop must be running before we return.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!impl_->server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
}

LocalHttpServer::~LocalHttpServer() {
    ReleaseHeld();
    impl_->server.stop();
    impl_->thread.join();
}

std::string LocalHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

void LocalHttpServer::Serve(const std::string& path, std::string body, int status) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[path] = Route{Route::Kind::Body, status, std::move(body)};
}

void LocalHttpServer::ServeRedirect(const std::string& path, const std::string& location) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[path] = Route{Route::Kind::Redirect, 302, location};
}

void LocalHttpServer::ServeHeld(const std::string& path, std::string body) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[path] = Route{Route::Kind::Held, 200, std::move(body)};
}

void LocalHttpServer::ReleaseHeld() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->heldReleased = true;
    }
    impl_->released.notify_all();
}

void LocalHttpServer::RequireAuthorization(std::string value) {
    std::lock_guard lock(impl_->mutex);
    impl_->requiredAuthorization = std::move(value);
}

std::vector<LocalHttpServer::RecordedRequest> LocalHttpServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

}  // namespace platform
