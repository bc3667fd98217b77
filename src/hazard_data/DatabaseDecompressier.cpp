#include "hazard_data/DatabaseDecompressier.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "hazard_data/HashKeyUtility.h"
#include "hazard_data/HazardDataConnection.h"
#include "hazard_data/InstallStaging.h"
#include "platform/core/Delays.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PathUtility.h"

namespace QUVO_Base {
namespace {

namespace fs = std::filesystem;
using PelmoLib::Utils::HashKeyUtility;
using platform::Task;
using platform::WebRequest;

std::string WithHashExt(const std::string& path) { return path + std::string(HashKeyUtility::sha256Ext); }

// The last path component; for a URL, without its query and fragment.
std::string FileNameOf(std::string_view pathOrUrl) {
    if (pathOrUrl.find("://") != std::string_view::npos) {
        pathOrUrl = pathOrUrl.substr(0, pathOrUrl.find_first_of("?#"));
    }
    const auto slash = pathOrUrl.find_last_of('/');
    return std::string(slash == std::string_view::npos ? pathOrUrl : pathOrUrl.substr(slash + 1));
}

WebRequest InstalledRequest(const std::string& path) { return WebRequest(WebRequest::ToAbsoluteUri(path)); }

WebRequest SourceRequest(const std::string& pathOrUrl, const std::optional<std::string>& authorization) {
    WebRequest request(WebRequest::ToAbsoluteUri(pathOrUrl));
    if (authorization && !authorization->empty()) {
        request.SetRequestHeader("AUTHORIZATION", *authorization);
    }
    return request;
}

// Nothing when the transfer or the decoding fails; a request that cannot be set up throws.
Task<std::optional<std::string>> ReadHashKey(platform::IWebRequestService& web, WebRequest request) {
    request.maxBodyBytes = HashKeyUtility::maxHashKeyBytes;
    const auto operation = web.Send(std::move(request));
    const platform::WebResponse response = co_await operation->Completion();
    if (!response.IsSuccess()) {
        co_return std::nullopt;
    }
    try {
        co_return HashKeyUtility::GetSHA256HashKeyFromBytes(response.data, HashKeyUtility::Encoding::UTF8);
    } catch (const platform::FormatException&) {
        co_return std::nullopt;
    }
}

Task<> DownloadArchive(platform::IWebRequestService& web, WebRequest request) {
    try {
        co_await web.SendAsync(std::move(request));
    } catch (const platform::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        throw platform::Exception(std::string("DBのダウンロードに失敗しました:") + e.what());
    }
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

// The database must lie at the top and open as a hazard database before it may replace the installed one.
void CheckDatabase(const fs::path& file) {
    if (!fs::is_regular_file(file)) {
        throw platform::Exception("解凍後フォルダにDBが存在しません:");
    }
    const HazardDataConnection connection(file.string());
    const auto missing = connection.MissingSchemaTables();
    if (!missing.empty()) {
        throw platform::FormatException("The database lacks the tables " + Joined(missing) + ": " + file.string());
    }
}

void Unpack(const std::string& tmpZip, const InstallStaging& staging, std::uint64_t maxUnpackedBytes) {
    try {
        ZipUtility::UnZip(tmpZip, staging.Staging().string(), maxUnpackedBytes);
        CheckDatabase(staging.StagedDatabase());
    } catch (const std::exception& e) {
        throw platform::Exception(std::string("DBの解凍に失敗しました:") + e.what());
    }
}

// Only a 200 answer is a hash key: an error page must never be kept as one.
Task<> DownloadHashKey(platform::IWebRequestService& web, WebRequest request) {
    const platform::WebResponse response = co_await web.SendAsync(std::move(request));
    if (response.responseCode != 200) {
        throw platform::HttpException(response.responseCode,
                                      "The hash key came with HTTP " + std::to_string(response.responseCode));
    }
}

void RecoverLeftovers(const InstallStaging& staging) {
    try {
        staging.Recover();
    } catch (const std::exception& e) {
        throw platform::Exception(std::string("DBの削除に失敗しました:") + e.what());
    }
}

// The first deletion that fails skips the rest; its message goes to the log only.
void CleanUpFailedInstall(const InstallStaging& staging, const std::string& tmpZip) {
    try {
        staging.Discard();
        DatabaseDecompressier::DeleteFile(tmpZip);
    } catch (const std::exception& e) {
        platform::EngineLog::Error(e.what());
    }
}

// Without a hash key from the source the checked database is installed all the same, and no key is kept, so the
// next check finds it out of date.
void SwapIn(const InstallStaging& staging, const std::string& tmpZip, bool withHashKey) {
    try {
        staging.SwapInFolder();
    } catch (const std::exception& e) {
        CleanUpFailedInstall(staging, tmpZip);
        throw platform::Exception(std::string("DBの削除に失敗しました:") + e.what());
    }
    try {
        if (withHashKey) {
            staging.SwapInHashKey();
        } else {
            staging.DropHashKey();
        }
    } catch (const std::exception& e) {
        throw platform::IOException(e.what());
    }
}

void DeleteTemporaries(const InstallStaging& staging, const std::string& tmpZip) {
    try {
        staging.RemoveRetired();
        DatabaseDecompressier::DeleteFile(tmpZip);
    } catch (const std::exception& e) {
        platform::EngineLog::Error(std::string("一時フォルダの削除に失敗しました:") + e.what());
    }
}

// Folders an installation runs into at the moment; main thread only.
std::set<std::string>& BusyFolders() {
    static std::set<std::string> folders;
    return folders;
}

// One installation's hold on its folder; the next one into the folder waits until it is let go.
class FolderTurn {
  public:
    explicit FolderTurn(std::string folder) : folder_(std::move(folder)) { BusyFolders().insert(folder_); }
    ~FolderTurn() { BusyFolders().erase(folder_); }
    FolderTurn(const FolderTurn&) = delete;
    FolderTurn& operator=(const FolderTurn&) = delete;

  private:
    std::string folder_;
};

Task<std::unique_ptr<FolderTurn>> AwaitTurn(const fs::path& folder) {
    std::string key = fs::absolute(folder).lexically_normal().string();
    co_await platform::WaitWhile([&key] { return BusyFolders().contains(key); });
    co_return std::make_unique<FolderTurn>(std::move(key));
}

}  // namespace

Task<> DatabaseDecompressier::Execute(Context context, std::string srcDbZipFilePath, std::string dstDbPath,
                                      std::optional<std::string> srcAuthorization) {
    const InstallStaging staging(dstDbPath);
    const auto turn = co_await AwaitTurn(staging.Target());
    RecoverLeftovers(staging);
    const std::string srcHash = WithHashExt(srcDbZipFilePath);
    const std::string dstHash = staging.HashKey().string();
    // The package is installed whatever the answer.
    co_await CheckUpdate(context, srcHash, dstHash, srcAuthorization);

    // Everything is fetched and checked beside the installation, which stays untouched until the swap.
    const std::string tmpZip =
        platform::JoinPath(context.persistentDataPath, InstallStaging::temporaryPrefix + FileNameOf(srcDbZipFilePath));
    try {
        WebRequest archiveRequest = SourceRequest(srcDbZipFilePath, srcAuthorization);
        archiveRequest.downloadFilePath = tmpZip;
        archiveRequest.maxBodyBytes = context.maxUnpackedBytes;
        co_await DownloadArchive(context.web, std::move(archiveRequest));
        Unpack(tmpZip, staging, context.maxUnpackedBytes);
    } catch (const std::exception&) {
        CleanUpFailedInstall(staging, tmpZip);
        throw;
    }
    // A failed hash key fails the operation with its own error, once the database is in place.
    std::exception_ptr hashKeyError;
    try {
        WebRequest hashRequest = SourceRequest(srcHash, srcAuthorization);
        hashRequest.downloadFilePath = staging.PendingHashKey().string();
        hashRequest.maxBodyBytes = HashKeyUtility::maxHashKeyBytes;
        co_await DownloadHashKey(context.web, std::move(hashRequest));
    } catch (const platform::OperationCanceledException&) {
        // A stopped install (the app quitting) changes nothing.
        CleanUpFailedInstall(staging, tmpZip);
        throw;
    } catch (const std::exception&) {
        hashKeyError = std::current_exception();
    }
    SwapIn(staging, tmpZip, hashKeyError == nullptr);
    DeleteTemporaries(staging, tmpZip);
    if (hashKeyError) {
        std::rethrow_exception(hashKeyError);
    }
    platform::EngineLog::Info("MainDBの更新に成功しました");
}

Task<bool> DatabaseDecompressier::CheckUpdate(Context context, std::string srcDbHashKeyFilePath,
                                              std::string dstDbHashKeyFilePath,
                                              std::optional<std::string> srcAuthorization) {
    const auto installed = co_await ReadHashKey(context.web, InstalledRequest(dstDbHashKeyFilePath));
    if (!installed) {
        co_return true;
    }
    const auto source = co_await ReadHashKey(context.web, SourceRequest(srcDbHashKeyFilePath, srcAuthorization));
    if (!source) {
        co_return true;
    }
    co_return *installed != *source;
}

void DatabaseDecompressier::DeleteFolder(const std::string& folderPath) {
    if (fs::exists(fs::symlink_status(folderPath))) {
        fs::remove_all(folderPath);
    }
}

void DatabaseDecompressier::DeleteFile(const std::string& filePath) {
    if (fs::exists(fs::symlink_status(filePath))) {
        fs::remove(filePath);
    }
}

}  // namespace QUVO_Base
