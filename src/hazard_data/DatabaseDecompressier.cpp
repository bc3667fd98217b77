#include "hazard_data/DatabaseDecompressier.h"

#include <exception>
#include <filesystem>
#include <string_view>

#include "hazard_data/HashKeyUtility.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PathUtility.h"

namespace QUVO_Base {
namespace {

namespace fs = std::filesystem;
using PelmoLib::Utils::HashKeyUtility;
using platform::Task;
using platform::WebRequest;

constexpr std::string_view tmpPrefix = "_tmp_";

std::string WithHashExt(const std::string& path) { return path + std::string(HashKeyUtility::sha256Ext); }

// The last path component; for a URL, without its query and fragment.
std::string FileNameOf(std::string_view pathOrUrl) {
    if (pathOrUrl.find("://") != std::string_view::npos) {
        pathOrUrl = pathOrUrl.substr(0, pathOrUrl.find_first_of("?#"));
    }
    const auto slash = pathOrUrl.find_last_of('/');
    return std::string(slash == std::string_view::npos ? pathOrUrl : pathOrUrl.substr(slash + 1));
}

std::string LastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return FileNameOf(path);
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
    } catch (const std::exception& e) {
        throw platform::Exception(std::string("DBのダウンロードに失敗しました:") + e.what());
    }
}

void RemoveInstalled(const std::string& dstDbPath, const std::string& dstHash) {
    try {
        DatabaseDecompressier::DeleteFolder(dstDbPath);
        DatabaseDecompressier::DeleteFile(dstHash);
    } catch (const std::exception& e) {
        throw platform::Exception(std::string("DBの削除に失敗しました:") + e.what());
    }
}

void UnpackInto(const std::string& tmpZip, const std::string& dstDbPath, std::uint64_t maxUnpackedBytes) {
    fs::create_directories(dstDbPath);
    ZipUtility::UnZip(tmpZip, dstDbPath, maxUnpackedBytes);
    if (!fs::is_regular_file(platform::JoinPath(dstDbPath, LastComponent(dstDbPath) + ".db"))) {
        throw platform::Exception("解凍後フォルダにDBが存在しません:");
    }
}

// The first deletion that fails skips the rest; its message goes to the log only.
void CleanUpFailedUnpack(const std::string& dstDbPath, const std::string& dstHash, const std::string& tmpZip) {
    try {
        DatabaseDecompressier::DeleteFolder(dstDbPath);
        DatabaseDecompressier::DeleteFile(dstHash);
        DatabaseDecompressier::DeleteFile(tmpZip);
    } catch (const std::exception& e) {
        platform::EngineLog::Error(e.what());
    }
}

void Install(const std::string& tmpZip, const std::string& dstDbPath, const std::string& dstHash,
             std::uint64_t maxUnpackedBytes) {
    try {
        UnpackInto(tmpZip, dstDbPath, maxUnpackedBytes);
    } catch (const std::exception& e) {
        CleanUpFailedUnpack(dstDbPath, dstHash, tmpZip);
        throw platform::Exception(std::string("DBの解凍に失敗しました:") + e.what());
    }
}

void DeleteTemporaryArchive(const std::string& tmpZip) {
    try {
        DatabaseDecompressier::DeleteFile(tmpZip);
    } catch (const std::exception& e) {
        platform::EngineLog::Error(std::string("一時フォルダの削除に失敗しました:") + e.what());
    }
}

}  // namespace

Task<> DatabaseDecompressier::Execute(Context context, std::string srcDbZipFilePath, std::string dstDbPath,
                                      std::optional<std::string> srcAuthorization) {
    const std::string srcHash = WithHashExt(srcDbZipFilePath);
    const std::string dstHash = WithHashExt(dstDbPath);
    // The package is installed whatever the answer.
    co_await CheckUpdate(context, srcHash, dstHash, srcAuthorization);

    const std::string tmpZip =
        platform::JoinPath(context.persistentDataPath, std::string(tmpPrefix) + FileNameOf(srcDbZipFilePath));
    WebRequest archiveRequest = SourceRequest(srcDbZipFilePath, srcAuthorization);
    archiveRequest.downloadFilePath = tmpZip;
    archiveRequest.maxBodyBytes = context.maxUnpackedBytes;
    co_await DownloadArchive(context.web, std::move(archiveRequest));

    RemoveInstalled(dstDbPath, dstHash);
    Install(tmpZip, dstDbPath, dstHash, context.maxUnpackedBytes);

    WebRequest hashRequest = SourceRequest(srcHash, srcAuthorization);
    hashRequest.downloadFilePath = dstHash;
    hashRequest.maxBodyBytes = HashKeyUtility::maxHashKeyBytes;
    co_await context.web.SendAsync(std::move(hashRequest));

    DeleteTemporaryArchive(tmpZip);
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
