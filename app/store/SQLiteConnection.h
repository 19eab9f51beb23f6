#pragma once
// One connection to an SQLite file. Statements take their values as bound
// parameters only, and each call runs exactly one statement, so no value
// can ever change what a statement does.

#include <Error.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace vantle {

// Domain of errors reported by SQLite; the code is SQLite's extended result code.
inline constexpr const char* kSQLiteErrorDomain = "com.vantle.store.sqlite";

using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using SqlRow = std::vector<SqlValue>;

// Typed reads of a column; none for NULL or another type (an integer reads
// as a real too).
std::optional<std::int64_t> sqlInteger(const SqlValue& value);
std::optional<double> sqlReal(const SqlValue& value);
std::optional<std::string> sqlText(const SqlValue& value);

class SQLiteConnection {
public:
    // Opens (creating when missing) the file for reading and writing.
    // Opening reads nothing yet: a file that is no database fails at its
    // first statement.
    static std::unique_ptr<SQLiteConnection> open(const std::filesystem::path& file,
                                                  Error* error = nullptr);
    ~SQLiteConnection();
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;

    // How long a statement waits for another connection's lock before it
    // fails with SQLITE_BUSY.
    void setBusyTimeout(std::chrono::milliseconds timeout);

    MaybeError execute(std::string_view sql, const std::vector<SqlValue>& parameters = {});
    std::optional<std::vector<SqlRow>> query(std::string_view sql,
                                             const std::vector<SqlValue>& parameters = {},
                                             Error* error = nullptr);

    bool inTransaction() const;
    const std::filesystem::path& file() const { return file_; }

private:
    SQLiteConnection(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}
    Error lastError(int code, std::string_view sql) const;
    // Runs one statement, handing each result row to the collector when given.
    MaybeError run(std::string_view sql, const std::vector<SqlValue>& parameters,
                   std::vector<SqlRow>* rows);

    sqlite3* db_;
    std::filesystem::path file_;
};

} // namespace vantle
