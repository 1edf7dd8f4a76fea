#pragma once
// A fresh folder for an error log, pointed at by the settings while the
// object lives, and the log's JSON lines read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/settings.h"

namespace quarnel::testing {

class TempErrorLog {
public:
    TempErrorLog() : saved_(settings()) {
        static int serial = 0;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("quarnel-log-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + "-" +
                   (test ? test->name() : "x"));
        std::filesystem::remove_all(folder_);
        Settings s = saved_;
        s.errorLogPath = path();
        setSettings(s);
    }
    ~TempErrorLog() {
        setSettings(saved_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Inside a folder that does not exist yet: the recorder creates it.
    std::string path() const { return (folder_ / "logs" / "error.log").string(); }

    static std::vector<nlohmann::json> lines(const std::string& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<nlohmann::json> lines() const { return lines(path()); }

private:
    Settings saved_;
    std::filesystem::path folder_;
};

}  // namespace quarnel::testing
