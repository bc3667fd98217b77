/*
 * Runs an httplib server on its own thread and answers GET requests from a table that the Serve
 * methods fill, even while it runs. A request is recorded, checked for authorization, looked up by
 * path and then answered according to its route's kind. Slow or large answers are content
 * providers, which httplib calls for the body after the handler has returned. One mutex guards the
 * state shared between the caller and the server's threads, and a condition variable lets
 * ReleaseHeld() wake the answers that wait.
 */
#include "platform/testing/LocalHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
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
// Announced as the length of a stalled answer, whose body does not come.
constexpr std::size_t stalledLength = 1000;
constexpr std::size_t largeChunk = 64 * 1024;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // tolower is undefined for negative values, which a plain char above 127 can be, hence the
        // casts.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The Serve methods fill the leading fields by position, so their order matters. For a redirect,
// body holds the target location.
struct Route {
    enum class Kind { Body, Redirect, Held, Trickle, Stalled, Silent, Large } kind = Kind::Body;
    int status = 200;
    std::string body;
    std::uint64_t size = 0;
    bool announceLength = true;
    int pieces = 1;
    std::chrono::milliseconds pause{0};
    std::string contentType = "application/octet-stream";
};

}  // namespace

// Returns a copy of the value, so the result may outlive the recorded request.
std::optional<std::string> LocalHttpServer::RecordedRequest::Header(std::string_view name) const {
    const auto found =
        std::ranges::find_if(headers, [&](const auto& header) { return EqualsIgnoreCase(header.first, name); });
    if (found == headers.end()) {
        return std::nullopt;
    }
    return found->second;
}

// The mutex guards heldReleased, routes, requiredAuthorization, responseDelay and requests. The
// port is set before the thread starts and only read afterwards; largeBytesSent is atomic because
// providers add to it without the lock.
struct LocalHttpServer::Impl {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool heldReleased = false;
    std::map<std::string, Route> routes;
    std::optional<std::string> requiredAuthorization;
    std::chrono::milliseconds responseDelay{0};
    std::vector<RecordedRequest> requests;
    std::atomic<std::uint64_t> largeBytesSent = 0;

    void Record(const httplib::Request& request) {
        RecordedRequest recorded{request.path, {}};
        for (const auto& [name, value] : request.headers) {
            recorded.headers.emplace_back(name, value);
        }
        // The copy is made before locking, so the lock covers only the append.
        std::lock_guard lock(mutex);
        requests.push_back(std::move(recorded));
    }

    void Answer(const httplib::Request& request, httplib::Response& response) {
        // Record takes the same non-recursive mutex, so it must run before the lock below.
        // Requests that end in 401 or 404 are therefore recorded too.
        Record(request);
        std::unique_lock lock(mutex);
        // An absent header reads as empty text. This check precedes the lookup, so an unknown path
        // also answers 401 without the right value.
        if (requiredAuthorization && request.get_header_value("Authorization") != *requiredAuthorization) {
            response.status = 401;
            return;
        }
        const auto found = routes.find(request.path);
        if (found == routes.end()) {
            response.status = 404;
            return;
        }
        // Route and delay are copied so that the lock can go before the sleep and the waits:
        // WaitForRelease locks the same mutex, and a Serve call may replace the route meanwhile.
        const Route route = found->second;
        const auto delay = responseDelay;
        lock.unlock();
        if (delay.count() > 0) {
            std::this_thread::sleep_for(delay);
        }
        response.status = route.status;
        switch (route.kind) {
            case Route::Kind::Body:
                response.set_content(route.body, route.contentType);
                break;
            case Route::Kind::Redirect:
                response.set_redirect(route.body);
                break;
            case Route::Kind::Held:
                AnswerHeld(route.body, response);
                break;
            case Route::Kind::Trickle:
                AnswerTrickle(route, response);
                break;
            case Route::Kind::Stalled:
                // The status line and headers go out before the provider runs; its false then
                // makes httplib drop the connection.
                response.set_content_provider(stalledLength, "application/octet-stream",
                                              [this](size_t, size_t, httplib::DataSink&) {
                                                  WaitForRelease();
                                                  return false;
                                              });
                break;
            case Route::Kind::Silent:
                // Waiting inside the handler holds back even the status line, as httplib sends
                // nothing before the handler returns.
                WaitForRelease();
                response.status = 503;
                break;
            case Route::Kind::Large:
                AnswerLarge(route, response);
                break;
        }
    }

    static void AnswerTrickle(const Route& route, httplib::Response& response) {
        // Rounds up, so 10 bytes in 3 pieces go as 4, 4 and 2. A short body may take fewer pieces:
        // 5 bytes in 4 give a size of 2 and go as 2, 2 and 1.
        const std::size_t piece = (route.body.size() + route.pieces - 1) / route.pieces;
        // The provider outlives the handler's route, so it owns a copy of the body.
        response.set_content_provider(
            route.body.size(), "application/octet-stream",
            [body = route.body, piece, pause = route.pause](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0) {
                    std::this_thread::sleep_for(pause);
                }
                return sink.write(body.data() + offset, std::min(piece, body.size() - offset));
            });
    }

    void WaitForRelease() {
        std::unique_lock lock(mutex);
        // The predicate lets a release that came earlier pass at once and ignores spurious
        // wakeups. After maxHold the caller goes on as if released.
        released.wait_for(lock, maxHold, [this] { return heldReleased; });
    }

    // Writes one chunk at offset; false once the peer is gone.
    bool WriteFiller(std::uint64_t offset, std::uint64_t size, httplib::DataSink& sink) {
        static const std::string filler(largeChunk, 'z');
        // The last chunk is shorter: 100000 bytes go as 65536 and 34464. The offset must not
        // exceed size, or the unsigned difference would wrap.
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(largeChunk, size - offset));
        if (!sink.write(filler.data(), length)) {
            return false;
        }
        // Counted only after a successful write, over all large routes together.
        largeBytesSent += length;
        return true;
    }

    void AnswerLarge(const Route& route, httplib::Response& response) {
        const std::uint64_t size = route.size;
        if (route.announceLength) {
            // With a known length httplib stops calling by itself once that many bytes are
            // written.
            response.set_content_provider(static_cast<size_t>(size), "application/octet-stream",
                                          [this, size](size_t offset, size_t, httplib::DataSink& sink) {
                                              return WriteFiller(offset, size, sink);
                                          });
            return;
        }
        response.set_chunked_content_provider("application/octet-stream",
                                              [this, size](size_t offset, httplib::DataSink& sink) {
                                                  // A chunked body has no length to end it, so done()
                                                  // must mark the end; a size of 0 ends at the first
                                                  // call.
                                                  if (offset >= size) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  return WriteFiller(offset, size, sink);
                                              });
    }

    void AnswerHeld(const std::string& body, httplib::Response& response) {
        response.set_content_provider(body.size(), "application/octet-stream",
                                      [this, body](size_t offset, size_t, httplib::DataSink& sink) {
                                          // For "abcde" the half is 2: the first call sends "ab",
                                          // the next waits and sends "cde". A one-byte body has a
                                          // half of 0 and waits before sending anything.
                                          const size_t half = body.size() / 2;
                                          if (offset < half) {
                                              return sink.write(body.data(), half);
                                          }
                                          WaitForRelease();
                                          return sink.write(body.data() + offset, body.size() - offset);
                                      });
    }
};

LocalHttpServer::LocalHttpServer() : impl_(std::make_unique<Impl>()) {
    // One pattern catches GET requests for all paths, so routes can change without registering
    // handlers anew.
    impl_->server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        impl_->Answer(request, response);
    });
    // Idle connections close soon, so stopping the server never waits long for them.
    impl_->server.set_keep_alive_timeout(1);
    // Small answers go out at once instead of waiting for the peer's delayed acknowledgement.
    impl_->server.set_tcp_nodelay(true);
    // Binding here, before the thread starts, makes the port known to Url() and lets a failure
    // throw while there is no thread to join.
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

// Waiting answers are released first, since httplib finishes its running handlers before the loop
// ends and join() would wait for them.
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
    // Serving a path again replaces its earlier route; answers already begun keep their copy.
    impl_->routes[path] = Route{Route::Kind::Body, status, std::move(body)};
}

void LocalHttpServer::ServePage(const std::string& path, std::string html) {
    Route route{Route::Kind::Body, 200, std::move(html)};
    route.contentType = "text/html; charset=utf-8";
    std::lock_guard lock(impl_->mutex);
    impl_->routes[path] = std::move(route);
}

void LocalHttpServer::ServeRedirect(const std::string& path, const std::string& location) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[path] = Route{Route::Kind::Redirect, 302, location};
}

void LocalHttpServer::ServeHeld(const std::string& path, std::string body) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[path] = Route{Route::Kind::Held, 200, std::move(body)};
}

void LocalHttpServer::ServeTrickle(const std::string& path, std::string body, int pieces,
                                   std::chrono::milliseconds pause) {
    std::lock_guard lock(impl_->mutex);
    Route route{Route::Kind::Trickle, 200, std::move(body)};
    // AnswerTrickle divides by this, so it must be at least 1.
    route.pieces = std::max(1, pieces);
    route.pause = pause;
    impl_->routes[path] = std::move(route);
}

void LocalHttpServer::ServeStalled(const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[path] = Route{Route::Kind::Stalled, 200, {}};
}

void LocalHttpServer::ServeSilent(const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[path] = Route{Route::Kind::Silent, 200, {}};
}

void LocalHttpServer::ServeLarge(const std::string& path, std::uint64_t size, bool announceLength) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[path] = Route{Route::Kind::Large, 200, {}, size, announceLength};
}

std::uint64_t LocalHttpServer::LargeBytesSent() const { return impl_->largeBytesSent; }

// The flag stays set, so held, stalled and silent routes requested after this call no longer wait.
void LocalHttpServer::ReleaseHeld() {
    {
        // Setting the flag under the mutex keeps a waiter from missing the wakeup between its
        // check and its sleep.
        std::lock_guard lock(impl_->mutex);
        impl_->heldReleased = true;
    }
    impl_->released.notify_all();
}

void LocalHttpServer::SetResponseDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(impl_->mutex);
    impl_->responseDelay = delay;
}

void LocalHttpServer::RequireAuthorization(std::string value) {
    std::lock_guard lock(impl_->mutex);
    // The whole header value is compared exactly, scheme word and case included.
    impl_->requiredAuthorization = std::move(value);
}

std::vector<LocalHttpServer::RecordedRequest> LocalHttpServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    // A copy taken under the lock, which later requests do not change.
    return impl_->requests;
}

}  // namespace platform
