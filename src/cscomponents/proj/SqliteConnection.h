/*
 * Wraps a SQLite handle so that it is closed on reopening, on a failed open and on destruction.
 */
#pragma once

#include <sqlite3.h>

#include <string>

namespace rigwell::cs {

// An open SQLite file, closed with its owner.
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection() { close(); }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    bool open(const std::string& path, bool writable, bool create)
    {
        // Lets one object be reused: an earlier file is released before the new one is opened.
        close();
        int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        if (create)
            flags |= SQLITE_OPEN_CREATE;
        // NOMUTEX drops SQLite's own locking, so two threads must not use this connection at once.
        if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            // SQLite can return a handle even when opening fails, and it still has to be closed.
            close();
            return false;
        }
        // A locked database is retried for up to 2 seconds before a call fails as busy.
        sqlite3_busy_timeout(db_, 2000);
        return true;
    }
    void close()
    {
        if (db_)
            sqlite3_close_v2(db_);  // closes once the last statement is finalised
        db_ = nullptr;
    }
    bool exec(const char* sql) { return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace rigwell::cs
