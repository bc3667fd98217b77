#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A scratch folder per test and helpers to run the tool's commands and read its packages.
class ToolFixture : public ::testing::Test {
  protected:
    std::filesystem::path dir;

    void SetUp() override;
    void TearDown() override;

    std::filesystem::path Write(const std::string& relativePath, const std::string& content);
    // Runs "hazardmap-data args..." and returns its exit code; output and errors land in out and err.
    int Tool(const std::vector<std::string>& args);
    // The names of a ZIP's entries, in archive order.
    static std::vector<std::string> EntryNames(const std::filesystem::path& zip);
    // Unpacks one entry into a file and returns its path.
    std::filesystem::path Extract(const std::filesystem::path& zip, const std::string& entry);
    static std::string ReadFile(const std::filesystem::path& path);

    std::string out;
    std::string err;
};
