#pragma once

#include <memory>
#include <string>

class QLockFile;

namespace QUVO_Base {

// Holds the persistent data folder for one run: two runs on one folder would unpack the same databases and write
// the same settings over each other. A lock left by a run that ended without releasing it is taken over.
class DataFolderLock {
  public:
    static constexpr const char* kFileName = "hazardmap.lock";

    // Throws platform::IOException naming the folder when another run holds it or the lock cannot be made.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

  private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace QUVO_Base
