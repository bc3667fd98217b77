/*
 * Runs web and file requests on one libcurl multi handle that Update advances. Send checks the
 * request, builds a Transfer and stores it under a fresh id; Update lets curl move bytes, collects
 * the transfers that ended or went quiet, and completes their operations. Completing and aborting
 * both go through Take, which removes the transfer from the map, so whichever comes first settles
 * the operation and the other finds nothing. The handle and the map have no lock: a cancellation
 * from another thread is posted to the main thread's queue instead of touching them.
 */
#include "platform/services/CurlWebRequestService.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/FrameScheduler.h"
#include "platform/core/MainThreadQueue.h"

namespace platform {
namespace {

constexpr long maxRedirects = 10;

using Clock = std::chrono::steady_clock;

// Locale-independent, in the shortest form that reads back the same ("30", "0.5").
std::string SecondsText(double seconds) {
    // Long enough for the shortest form of any double, so the conversion cannot run out of room.
    char text[32];
    const auto end = std::to_chars(std::begin(text), std::end(text), seconds).ptr;
    return std::string(text, end) + " s";
}

std::string StallMessage(double seconds) { return "No data arrived for " + SecondsText(seconds); }

std::string TooLargeMessage(std::uint64_t maxBytes) {
    return "The answer is larger than its limit of " + std::to_string(maxBytes) + " bytes";
}

// Limits beyond what curl can hold mean "as long as it takes" anyway.
long Milliseconds(double seconds) {
    // 0.5 gives 500. The cap is applied while the value is still a double, because converting one
    // that is out of range to an integer is undefined.
    return static_cast<long>(std::min(seconds * 1000, static_cast<double>(std::numeric_limits<int>::max())));
}

void InitializeCurlOnce() {
    // Several services may be constructed, even on different threads; call_once runs the global
    // set-up a single time and makes the others wait for it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// The URL's scheme in lower case; throws for a text that is no URL of a scheme we fetch.
std::string CheckedScheme(const std::string& url) {
    UrlHandle handle(curl_url(), &curl_url_cleanup);
    char* scheme = nullptr;
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK ||
        curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
        throw ArgumentException("Invalid URI: " + url);
    }
    // Copied and freed before the check, so the throw below does not leak curl's string.
    std::string result(scheme);
    curl_free(scheme);
    if (result != "http" && result != "https" && result != "file") {
        throw ArgumentException("Unsupported URI scheme: " + result);
    }
    return result;
}

bool IsHeaderNameChar(char c) {
    // Printable ASCII without the space and these separators; bytes outside ASCII fail whether
    // char is signed or not.
    return c > 0x20 && c < 0x7F && c != ':' && c != '(' && c != ')' && c != ',' && c != ';' && c != '"';
}

// A header line; the value is checked but never put into a message, since it may be a credential.
std::string HeaderLine(const std::string& name, const std::string& value) {
    if (name.empty() || !std::ranges::all_of(name, IsHeaderNameChar)) {
        throw ArgumentException("Invalid request header name: " + name);
    }
    // A line break would end this header and begin another. The explicit length of 3 is needed
    // because the set contains a zero character, at which a plain literal would stop.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        throw ArgumentException("Invalid value for the request header: " + name);
    }
    // "Name;" is curl's way of sending a header with an empty value.
    return value.empty() ? name + ";" : name + ": " + value;
}

}  // namespace

// One request in flight. While it runs, curl holds pointers to this object, its header list and
// its error buffer, so it cannot be copied and lives behind a unique_ptr, which can be passed on
// without changing the address.
struct Transfer {
    std::uint64_t id = 0;
    std::shared_ptr<WebRequestOperation> operation;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    FILE* file = nullptr;
    bool isFileUrl = false;
    bool stalled = false;
    std::vector<std::uint8_t> body;
    // Counts the bytes written to a file too, where body stays empty.
    std::uint64_t bodyBytes = 0;
    Clock::time_point lastActivity = Clock::now();
    std::string statusLine;
    // Says what OnWrite ran into; curl itself would report only a general write error.
    std::string writeError;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CancellationRegistration cancellation;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // Serves every way out, including a Send that throws halfway: curl's two functions accept
    // null. A transfer added to the multi handle must be removed from it before it gets here.
    ~Transfer() {
        if (file != nullptr) {
            std::fclose(file);
        }
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }

    const WebRequest& Request() const { return operation->Request(); }

    bool HasStalled(Clock::time_point now) const {
        // A limit of 0 or less turns the check off. The clock starts when the transfer is created
        // and restarts with each header or body chunk received, so with a limit of 30 a server
        // that never answers counts as stalled after 30 seconds.
        const double limit = Request().stallSeconds;
        return limit > 0 && now - lastActivity > std::chrono::duration<double>(limit);
    }

    static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t length = size * count;
        self->lastActivity = Clock::now();
        // Checked before the bytes are kept, so neither the memory nor the file holds more than the limit.
        if (length > self->Request().maxBodyBytes - self->bodyBytes) {
            self->writeError = TooLargeMessage(self->Request().maxBodyBytes);
            // Any return other than the chunk's length makes curl end the transfer with an error.
            return 0;
        }
        self->bodyBytes += length;
        if (self->file == nullptr) {
            self->body.insert(self->body.end(), data, data + length);
            return length;
        }
        if (std::fwrite(data, 1, length, self->file) != length) {
            self->writeError = "Cannot write " + self->Request().downloadFilePath + ": " + std::strerror(errno);
            return 0;
        }
        return length;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        self->lastActivity = Clock::now();
        const std::string_view line(data, size * count);
        // After a redirect the last status line is the one that counts.
        if (line.starts_with("HTTP/")) {
            self->statusLine = std::string(line.substr(0, line.find_first_of("\r\n")));
        }
        return size * count;
    }

    static int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
        auto* self = static_cast<Transfer*>(user);
        // The total is 0 while the length is unknown; progress then stays where it was.
        if (dltotal > 0) {
            self->operation->SetProgress(static_cast<float>(static_cast<double>(dlnow) / static_cast<double>(dltotal)));
        }
        // A value other than 0 would abort the transfer.
        return 0;
    }
};

struct CurlWebRequestService::Impl : std::enable_shared_from_this<CurlWebRequestService::Impl> {
    CURLM* multi = nullptr;
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
    std::uint64_t nextId = 1;

    Impl() {
        InitializeCurlOnce();
        multi = curl_multi_init();
        if (multi == nullptr) {
            throw InvalidOperationException("libcurl could not be initialised.");
        }
    }
    ~Impl() {
        for (auto& [id, transfer] : transfers) {
            // Handles must leave the multi handle before either side is cleaned up. The transfers
            // themselves are destroyed after this body, with the map.
            curl_multi_remove_handle(multi, transfer->easy);
        }
        curl_multi_cleanup(multi);
    }

    // Hands over ownership and detaches the transfer from curl, so no callback runs for it
    // afterwards. Returns null for an id already settled, which Abort and Finish treat as nothing
    // to do.
    std::unique_ptr<Transfer> Take(std::uint64_t id) {
        const auto found = transfers.find(id);
        if (found == transfers.end()) {
            return nullptr;
        }
        auto transfer = std::move(found->second);
        transfers.erase(found);
        curl_multi_remove_handle(multi, transfer->easy);
        return transfer;
    }

    void Abort(std::uint64_t id) {
        if (auto transfer = Take(id)) {
            const auto operation = transfer->operation;
            // Destroyed before Cancel, so the download file is closed by the time the operation's
            // awaiters hear of it.
            transfer.reset();
            operation->Cancel();
        }
    }

    void CancelAll() {
        // The operations are gathered first because cancelling may run code that calls back into
        // this service, and a change to the map during the loop would invalidate its iterator.
        std::vector<std::shared_ptr<WebRequestOperation>> operations;
        for (auto& [id, transfer] : transfers) {
            curl_multi_remove_handle(multi, transfer->easy);
            operations.push_back(transfer->operation);
        }
        transfers.clear();
        for (const auto& operation : operations) {
            operation->Cancel();
        }
    }

    // Aborts on the main thread: at once when cancelled there, through its queue from elsewhere.
    CancellationRegistration RegisterCancellation(const CancellationToken& token, std::uint64_t id) {
        auto* scheduler = FrameScheduler::TryCurrent();
        std::shared_ptr<MainThreadQueue> queue = scheduler != nullptr ? scheduler->Queue() : nullptr;
        // Weak, so a long-lived token does not keep the service's state alive; a cancellation
        // after its end does nothing.
        std::weak_ptr<Impl> weak = weak_from_this();
        return token.Register([weak, queue, id] {
            auto* current = FrameScheduler::TryCurrent();
            if (current != nullptr && current->IsMainThread()) {
                if (auto self = weak.lock()) {
                    self->Abort(id);
                }
            } else if (queue) {
                queue->Post([weak, id] {
                    if (auto self = weak.lock()) {
                        self->Abort(id);
                    }
                });
            }
        });
    }

    static void Configure(Transfer& transfer) {
        CURL* easy = transfer.easy;
        const WebRequest& request = transfer.operation->Request();
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // Narrower than the line above: a request may name a local file itself, but a server
        // cannot redirect one to it.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals for its timeouts, which does not go well with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent);
        // Curl does not copy the list, which is why the Transfer owns it until the handle is
        // cleaned up.
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        // Curl calls the progress function only with this switched off.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        // This bounds the whole transfer, the next one only the connecting; stallSeconds is not
        // curl's concern and is checked by CollectStalled. A value of 0 or less leaves curl's
        // default.
        if (request.timeoutSeconds > 0) {
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(request.timeoutSeconds));
        }
        if (request.connectTimeoutSeconds > 0) {
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.connectTimeoutSeconds));
        }
        // Refuses an announced length past the limit before any body byte comes; OnWrite caps the rest.
        const auto maxFileSize = static_cast<curl_off_t>(
            std::min<std::uint64_t>(request.maxBodyBytes, std::numeric_limits<curl_off_t>::max()));
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, maxFileSize);
    }

    // Turns the end of a transfer into a response, the most specific cause first: a write error or
    // the size limit, then a stall, then curl's own error, then the HTTP status. The order matters
    // because a refused write also ends in a curl error, whose general text would hide the real
    // reason.
    static WebResponse ResponseOf(Transfer& transfer, CURLcode code) {
        WebResponse response;
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        response.responseCode = status;
        if (transfer.file != nullptr) {
            // Closing writes out what is still buffered, so a full disk may show only here. The
            // pointer is cleared so that the destructor does not close the file again.
            const bool closed = std::fclose(transfer.file) == 0;
            transfer.file = nullptr;
            if (!closed && transfer.writeError.empty()) {
                transfer.writeError = "Cannot write " + transfer.Request().downloadFilePath;
            }
        }
        if (!transfer.writeError.empty() || code == CURLE_FILESIZE_EXCEEDED) {
            response.result = WebResponse::Result::DataProcessingError;
            response.error =
                transfer.writeError.empty() ? TooLargeMessage(transfer.Request().maxBodyBytes) : transfer.writeError;
            return response;
        }
        if (transfer.stalled) {
            response.result = WebResponse::Result::ConnectionError;
            response.error = StallMessage(transfer.Request().stallSeconds);
            return response;
        }
        if (code != CURLE_OK) {
            response.result = WebResponse::Result::ConnectionError;
            response.error = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(code);
        } else if (transfer.isFileUrl) {
            // Curl has no status for a local file and reports 0; callers get 200 as for a
            // successful download.
            response.responseCode = 200;
        } else if (status >= 400) {
            response.result = WebResponse::Result::ProtocolError;
            // The server's own line, such as "HTTP/1.1 404 Not Found", or "HTTP 404" if none was
            // seen.
            response.error = transfer.statusLine.empty() ? "HTTP " + std::to_string(status) : transfer.statusLine;
        }
        // Reached for HTTP errors too, so the body a server sends with a 404 is kept.
        response.data = std::move(transfer.body);
        return response;
    }

    // Transfers that curl has not ended but whose peer has gone quiet for longer than their limit.
    void CollectStalled(std::vector<std::pair<std::uint64_t, CURLcode>>& finished) {
        const auto now = Clock::now();
        for (auto& [id, transfer] : transfers) {
            // A transfer that curl has already ended keeps its real result and is not listed
            // twice.
            const bool ended = std::ranges::any_of(finished, [&](const auto& entry) { return entry.first == id; });
            if (!ended && transfer->HasStalled(now)) {
                transfer->stalled = true;
                finished.emplace_back(id, CURLE_OPERATION_TIMEDOUT);
            }
        }
    }

    void Finish(std::uint64_t id, CURLcode code) {
        auto transfer = Take(id);
        // Completing an earlier transfer in the same Update may have cancelled this one.
        if (!transfer) {
            return;
        }
        WebResponse response = ResponseOf(*transfer, code);
        const auto operation = transfer->operation;
        // Closes the file and frees the handle before the awaiters run, so they can open the
        // download at once.
        transfer.reset();
        operation->Complete(std::move(response));
    }
};

CurlWebRequestService::CurlWebRequestService() : impl_(std::make_shared<Impl>()) {}

// Leaves no operation pending: whoever awaits one is told it was cancelled.
CurlWebRequestService::~CurlWebRequestService() { impl_->CancelAll(); }

std::shared_ptr<WebRequestOperation> CurlWebRequestService::Send(WebRequest request, CancellationToken token) {
    // Checked before anything is allocated; a bad URL throws here instead of giving a failed
    // response.
    const bool isFileUrl = CheckedScheme(request.url) == "file";
    auto transfer = std::make_unique<Transfer>();
    for (const auto& [name, value] : request.headers) {
        curl_slist* appended = curl_slist_append(transfer->headers, HeaderLine(name, value).c_str());
        if (appended == nullptr) {
            throw InvalidOperationException("The request headers could not be set.");
        }
        // Assigned only after the null check, so on failure the Transfer still owns and frees the
        // headers added so far.
        transfer->headers = appended;
    }
    transfer->operation = std::make_shared<WebRequestOperation>(std::move(request));
    transfer->isFileUrl = isFileUrl;
    const auto operation = transfer->operation;
    // Comes before the file is opened, since "wb" would empty an existing file for a request that
    // never runs.
    if (token.IsCancellationRequested()) {
        operation->Cancel();
        return operation;
    }
    const std::string& filePath = operation->Request().downloadFilePath;
    if (!filePath.empty()) {
        transfer->file = std::fopen(filePath.c_str(), "wb");
        if (transfer->file == nullptr) {
            throw IOException("Cannot create " + filePath + ": " + std::strerror(errno));
        }
    }
    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr) {
        throw InvalidOperationException("A web request could not be created.");
    }
    Impl::Configure(*transfer);
    transfer->id = impl_->nextId++;
    // The handle carries the id rather than a pointer. Ids count up from 1 and are not reused, so
    // one that outlives its transfer simply finds nothing in the map.
    curl_easy_setopt(transfer->easy, CURLOPT_PRIVATE,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(transfer->id)));
    if (curl_multi_add_handle(impl_->multi, transfer->easy) != CURLM_OK) {
        throw InvalidOperationException("A web request could not be started.");
    }
    const auto id = transfer->id;
    impl_->transfers.emplace(id, std::move(transfer));
    // A token cancelled meanwhile aborts inside Register, so the transfer may be gone already.
    auto registration = impl_->RegisterCancellation(token, id);
    if (const auto found = impl_->transfers.find(id); found != impl_->transfers.end()) {
        found->second->cancellation = std::move(registration);
        // Connecting and sending the request start now, not a frame later; Update still completes the transfer.
        int running = 0;
        curl_multi_perform(impl_->multi, &running);
    }
    return operation;
}

void CurlWebRequestService::Update() {
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    // Collect first: completing resumes awaiters, which may start new transfers.
    std::vector<std::pair<std::uint64_t, CURLcode>> finished;
    int queued = 0;
    // Id and result are copied out because the message does not survive curl_multi_remove_handle,
    // which Finish calls through Take.
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        void* privateData = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        finished.emplace_back(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(privateData)),
                              message->data.result);
    }
    impl_->CollectStalled(finished);
    for (const auto& [id, code] : finished) {
        impl_->Finish(id, code);
    }
}

// Sleeps until there is network activity or the time is up. It completes nothing; that takes the
// next Update.
void CurlWebRequestService::Wait(int timeoutMs) { curl_multi_poll(impl_->multi, nullptr, 0, timeoutMs, nullptr); }

// Includes transfers that curl has ended but Update has not yet completed.
std::size_t CurlWebRequestService::RunningCount() const { return impl_->transfers.size(); }

}  // namespace platform
