#include "SQLiteConnection.h"

#include <sqlite3.h>

#include <limits>

namespace vantle {

std::optional<std::int64_t> sqlInteger(const SqlValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
    return std::nullopt;
}

std::optional<double> sqlReal(const SqlValue& value) {
    if (const auto* d = std::get_if<double>(&value)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    return std::nullopt;
}

std::optional<std::string> sqlText(const SqlValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    return std::nullopt;
}

std::unique_ptr<SQLiteConnection> SQLiteConnection::open(const std::filesystem::path& file,
                                                         Error* error) {
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                               nullptr);
    if (code != SQLITE_OK) {
        if (error)
            *error = Error{kSQLiteErrorDomain, code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code),
                           file.string()};
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    return std::unique_ptr<SQLiteConnection>(new SQLiteConnection(db, file));
}

SQLiteConnection::~SQLiteConnection() {
    sqlite3_close_v2(db_);
}

void SQLiteConnection::setBusyTimeout(std::chrono::milliseconds timeout) {
    auto ms = timeout.count();
    if (ms < 0) ms = 0;
    if (ms > std::numeric_limits<int>::max()) ms = std::numeric_limits<int>::max();
    sqlite3_busy_timeout(db_, static_cast<int>(ms));
}

bool SQLiteConnection::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

Error SQLiteConnection::lastError(int code, std::string_view sql) const {
    return Error{kSQLiteErrorDomain, code, sqlite3_errmsg(db_), std::string(sql)};
}

MaybeError SQLiteConnection::execute(std::string_view sql,
                                     const std::vector<SqlValue>& parameters) {
    return run(sql, parameters, nullptr);
}

std::optional<std::vector<SqlRow>> SQLiteConnection::query(std::string_view sql,
                                                           const std::vector<SqlValue>& parameters,
                                                           Error* error) {
    std::vector<SqlRow> rows;
    if (MaybeError failure = run(sql, parameters, &rows)) {
        if (error) *error = *failure;
        return std::nullopt;
    }
    return rows;
}

MaybeError SQLiteConnection::run(std::string_view sql, const std::vector<SqlValue>& parameters,
                                 std::vector<SqlRow>* rows) {
    if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return Error{kSQLiteErrorDomain, SQLITE_TOOBIG, "statement too long", {}};
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int code = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, &tail);
    if (code != SQLITE_OK) return lastError(code, sql);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(statement, sqlite3_finalize);
    if (!statement) return Error{kSQLiteErrorDomain, SQLITE_MISUSE, "empty statement", {}};
    // One statement a call: a second one hidden behind the first never runs.
    for (const char* p = tail; p && p < sql.data() + sql.size(); ++p)
        if (*p != ' ' && *p != '\n' && *p != '\t' && *p != '\r' && *p != ';')
            return Error{kSQLiteErrorDomain, SQLITE_MISUSE, "more than one statement",
                         std::string(sql)};
    if (static_cast<int>(parameters.size()) != sqlite3_bind_parameter_count(statement))
        return Error{kSQLiteErrorDomain, SQLITE_RANGE, "parameter count does not match",
                     std::string(sql)};

    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        const SqlValue& value = parameters[i];
        if (std::holds_alternative<std::nullptr_t>(value))
            code = sqlite3_bind_null(statement, index);
        else if (const auto* n = std::get_if<std::int64_t>(&value))
            code = sqlite3_bind_int64(statement, index, *n);
        else if (const auto* d = std::get_if<double>(&value))
            code = sqlite3_bind_double(statement, index, *d);
        else {
            const std::string& text = std::get<std::string>(value);
            code = sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
        }
        if (code != SQLITE_OK) return lastError(code, sql);
    }

    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!rows) continue;
        const int columns = sqlite3_column_count(statement);
        SqlRow row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, c)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(statement, c));
                break;
            case SQLITE_NULL:
                row.emplace_back(nullptr);
                break;
            default: {
                const auto* text = sqlite3_column_text(statement, c);
                const int bytes = sqlite3_column_bytes(statement, c);
                row.emplace_back(text ? std::string(reinterpret_cast<const char*>(text),
                                                    static_cast<std::size_t>(bytes))
                                      : std::string());
                break;
            }
            }
        }
        rows->push_back(std::move(row));
    }
    if (code != SQLITE_DONE) return lastError(code, sql);
    return std::nullopt;
}

} // namespace vantle
