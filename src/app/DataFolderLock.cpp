#include "app/DataFolderLock.h"

#include <QLockFile>
#include <QString>

#include "platform/core/Exceptions.h"
#include "platform/core/PathUtility.h"

namespace QUVO_Base {

DataFolderLock::DataFolderLock(const std::string& folder)
    : lock_(std::make_unique<QLockFile>(QString::fromStdString(platform::JoinPath(folder, kFileName)))) {
    // A run lasts for hours: only a lock whose process has gone is stale, never one that is merely old.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        return;
    }
    if (lock_->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString application;
        const std::string owner = lock_->getLockInfo(&pid, &host, &application)
                                      ? " (process " + std::to_string(pid) + " on " + host.toStdString() + ")"
                                      : "";
        throw platform::IOException("the data folder \"" + folder + "\" is in use by another hazardmap" + owner +
                                    "; quit it first");
    }
    throw platform::IOException("cannot lock the data folder \"" + folder + "\"");
}

DataFolderLock::~DataFolderLock() = default;

}  // namespace QUVO_Base
