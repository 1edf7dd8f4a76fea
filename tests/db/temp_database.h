/*
 * Builds a fresh SQLite file in the system temporary folder by running a SQL script once, lends
 * tests its path, and deletes the file on destruction; copying is disabled so one object owns each
 * file.
 */
#pragma once
// A small SQLite file built from a script for one test, removed afterwards.
#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace quarnel::testing {

class TempDatabase {
public:
    explicit TempDatabase(const std::string& script) {
        static int counter = 0;
        // The process id plus a counter shared by all instances keep names apart across parallel
        // test processes and within one, as in quarnel-db-test-4242-1.db then -2.db.
        path_ = (std::filesystem::temp_directory_path() /
                 ("quarnel-db-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".db"))
                    .string();
        std::filesystem::remove(path_);
        sqlite3* db = nullptr;
        sqlite3_open(path_.c_str(), &db);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
        // Copied before sqlite3_free releases SQLite's buffer.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        if (rc != SQLITE_OK) throw std::runtime_error("fixture script failed: " + message);
    }
    ~TempDatabase() { std::filesystem::remove(path_); }
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace quarnel::testing
