/*
 * Wraps the life of a prepared SQLite statement: prepare, bind, step through rows, read columns,
 * reset. A failed prepare leaves the statement null, which valid() reports and which makes step()
 * and run() return false. Column readers are meant for use after step() has returned true, since
 * they read the current row.
 */
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell::cs {

// One prepared statement; binds by position from 1, reads columns from 0.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
            statement_ = nullptr;
    }
    ~SqliteStatement() { sqlite3_finalize(statement_); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool valid() const { return statement_ != nullptr; }

    SqliteStatement& bind(int index, const std::string& text)
    {
        // TRANSIENT makes SQLite take its own copy, so the caller's string may die before the
        // statement runs.
        sqlite3_bind_text(statement_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    SqliteStatement& bind(int index, std::int64_t value)
    {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    // Without this overload a plain int would be ambiguous between the 64-bit and the double
    // version.
    SqliteStatement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    SqliteStatement& bind(int index, double value)
    {
        sqlite3_bind_double(statement_, index, value);
        return *this;
    }
    SqliteStatement& bindNull(int index)
    {
        sqlite3_bind_null(statement_, index);
        return *this;
    }
    SqliteStatement& bindBlob(int index, const std::vector<std::uint8_t>& data)
    {
        sqlite3_bind_blob(statement_, index, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
        return *this;
    }

    // True while a row is available.
    bool step()
    {
        if (!statement_)
            return false;
        // The code is kept because false from step() covers both the normal end and an error;
        // run() tells them apart.
        last_ = sqlite3_step(statement_);
        return last_ == SQLITE_ROW;
    }
    // Runs a statement that returns no rows; true on success.
    bool run()
    {
        step();
        // On a null statement last_ keeps its initial SQLITE_OK, which is not SQLITE_DONE, so
        // run() reports failure. A statement that yields a row fails here too.
        bool ok = last_ == SQLITE_DONE;
        reset();
        return ok;
    }
    void reset()
    {
        if (statement_) {
            sqlite3_reset(statement_);
            // A reset alone would keep the old bindings. They are cleared here, so after run()
            // every parameter reads as NULL until it is bound again.
            sqlite3_clear_bindings(statement_);
        }
    }

    std::string text(int column) const
    {
        // The text is fetched before its size, so that the byte count refers to the converted
        // UTF-8 form. Using that count keeps embedded zero bytes, and NULL becomes an empty
        // string.
        const auto* p = sqlite3_column_text(statement_, column);
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                 : std::string();
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    double real(int column) const { return sqlite3_column_double(statement_, column); }
    bool isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    std::vector<std::uint8_t> blob(int column) const
    {
        // SQLite returns a null pointer both for NULL and for a zero-length blob, so both come
        // back empty; isNull() separates them.
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
        return p ? std::vector<std::uint8_t>(p, p + sqlite3_column_bytes(statement_, column)) : std::vector<std::uint8_t>();
    }

private:
    sqlite3_stmt* statement_ = nullptr;
    int last_ = SQLITE_OK;
};

}  // namespace rigwell::cs
