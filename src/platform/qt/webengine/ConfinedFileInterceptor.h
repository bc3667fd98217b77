#pragma once

#include <QWebEngineUrlRequestInterceptor>
#include <filesystem>

class QUrl;

namespace platform {

// Refuses every file: request (a page, a frame, a picture, a script's read) for a file that does not lie below one
// folder, the packaged assets', so that a page reads what is packaged with it and nothing else the user can. A file
// counts by its canonical path, so a link inside the folder to a file outside it is refused; a path with a ".." part
// or a host is refused outright. Requests of other schemes pass. Without the folder no file: request passes.
class ConfinedFileInterceptor final : public QWebEngineUrlRequestInterceptor {
  public:
    explicit ConfinedFileInterceptor(const std::filesystem::path& folder);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  private:
    bool Allows(const QUrl& url) const;

    // Canonical; empty when the folder does not exist.
    std::filesystem::path folder_;
};

}  // namespace platform
