#pragma once

#include <filesystem>
#include <string>

namespace QUVO_Base {

// What an installation keeps beside its target folder F/N while it runs: the package is unpacked into
// F/_tmp_N, the source hash key is fetched into F/_tmp_N.sha256, and the installed folder waits at F/_old_N
// while the new one takes its name. Installed are F/N and its hash key F/N.sha256. Everything named "_tmp_"
// is an unfinished install's and is thrown away; an "_old_" folder is put back where its target is missing.
class InstallStaging {
  public:
    static constexpr const char* temporaryPrefix = "_tmp_";
    static constexpr const char* retiredPrefix = "_old_";

    // The target is normalised; throws platform::ArgumentException when it does not end in a plain folder
    // name (a trailing "/", ".", ".." or nothing).
    explicit InstallStaging(const std::string& targetFolder);

    const std::filesystem::path& Target() const { return target_; }
    std::filesystem::path HashKey() const;
    std::filesystem::path Staging() const;
    std::filesystem::path PendingHashKey() const;
    std::filesystem::path Retired() const;
    // Where the package's database lies once unpacked: its top level, named after the target.
    std::filesystem::path StagedDatabase() const;

    // Clears what an interrupted install into this target left and puts a moved-aside installation back.
    // Throws std::filesystem::filesystem_error.
    void Recover() const;
    // Removes the staging folder and the pending hash key. Throws std::filesystem::filesystem_error.
    void Discard() const;
    // Renames the staging folder to the target, the installed folder moving aside first and back when the
    // second rename fails. Throws std::filesystem::filesystem_error with the installation as it was.
    void SwapInFolder() const;
    // Renames the pending hash key over the installed one.
    void SwapInHashKey() const;
    // Removes the pending hash key and the installed one. Throws std::filesystem::filesystem_error.
    void DropHashKey() const;
    // Removes the folder that was moved aside. Throws std::filesystem::filesystem_error.
    void RemoveRetired() const;

    // At start, for every install into the folder: removes each "_tmp_" entry and puts each "_old_" folder back
    // when its target is missing, else removes it. A failure is logged and the rest goes on.
    static void RecoverFolder(const std::string& folder);

  private:
    std::filesystem::path Beside(const std::string& name) const;

    std::filesystem::path target_;
    std::string name_;
};

}  // namespace QUVO_Base
