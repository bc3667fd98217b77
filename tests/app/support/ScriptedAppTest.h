#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace apptest {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Scripted headless runs of the real hazardmap at one window size, in a folder of the test's own with its data
// folder "data" and its log "log.txt"; needs an X display (xvfb-run).
class ScriptedAppTest : public ::testing::Test {
  protected:
    ScriptedAppTest(std::string prefix, int width, int height)
        : prefix_(std::move(prefix)), width_(width), height_(height) {}

    std::filesystem::path dir;

    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the whole-app tests need an X display (xvfb-run)";
        dir = std::filesystem::temp_directory_path() /
              ("hazardmap-" + prefix_ + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    int Run(const std::string& args, const std::string& script) {
        std::ofstream(dir / "script.json") << script;
        const std::string command = "cd '" + dir.string() + "' && '" HAZARDMAP_APP "' --headless --size " +
                                    std::to_string(width_) + "x" + std::to_string(height_) +
                                    " --lang English --data-dir data --log log.txt " + args +
                                    " --script script.json > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Err() const { return ReadFile(dir / "err.txt"); }
    // The lines of the run's log that begin with this level.
    std::vector<std::string> LogLines(const std::string& level) const {
        std::vector<std::string> lines;
        std::istringstream log(ReadFile(dir / "log.txt"));
        for (std::string line; std::getline(log, line);) {
            if (line.rfind(level + ": ", 0) == 0) lines.push_back(line);
        }
        return lines;
    }

  private:
    std::string prefix_;
    int width_;
    int height_;
};

}  // namespace apptest
