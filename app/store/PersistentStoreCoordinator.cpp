#include "PersistentStoreCoordinator.h"

#include <FileSystem.h>
#include <Log.h>

#include <sqlite3.h>

namespace vantle {

namespace {

Error storeError(std::int64_t code, std::string description, std::string reason) {
    return Error{kStoreErrorDomain, code, std::move(description), std::move(reason)};
}

bool isDamage(const Error& error) {
    const auto primary = error.code & 0xff;
    return error.domain == kSQLiteErrorDomain &&
           (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT);
}

} // namespace

PersistentStoreCoordinator::PersistentStoreCoordinator(
    std::shared_ptr<const ManagedObjectModel> model)
    : model_(std::move(model)) {}

std::optional<std::int64_t> PersistentStoreCoordinator::storeVersion(SQLiteConnection& connection,
                                                                     Error* error) {
    std::optional<std::vector<SqlRow>> rows = connection.query("PRAGMA user_version", {}, error);
    if (!rows) return std::nullopt;
    if (rows->empty() || rows->front().empty() || !sqlInteger(rows->front().front())) {
        if (error) *error = Error{kSQLiteErrorDomain, SQLITE_ERROR, "no schema version", {}};
        return std::nullopt;
    }
    return sqlInteger(rows->front().front());
}

MaybeError PersistentStoreCoordinator::addPersistentStore(const std::filesystem::path& file,
                                                          const StoreOptions& options) {
    if (connection_) return std::nullopt;
    if (!model_) return storeError(kStoreModelUnreadable, "The store has no model", file.string());
    if (MaybeError folder = fs::createDirectory(file.parent_path(), true)) return folder;

    Error error;
    std::unique_ptr<SQLiteConnection> connection = SQLiteConnection::open(file, &error);
    if (!connection) return error;
    connection->setBusyTimeout(options.busyTimeout);

    // Everything up to the switch to write-ahead logging only reads, so a
    // file this build must not touch stays exactly as it was.
    std::optional<std::int64_t> version = storeVersion(*connection, &error);
    if (!version) {
        if (isDamage(error))
            return storeError(kStoreDamaged, "The store file is damaged",
                              file.string() + ": " + error.description);
        return error;
    }
    if (*version > model_->version())
        return storeError(kStoreNewerVersion, "The store was written by a newer version of the app",
                          file.string() + ": schema " + std::to_string(*version) + ", this app " +
                              std::to_string(model_->version()));
    std::optional<std::vector<SqlRow>> check = connection->query("PRAGMA quick_check", {}, &error);
    if (!check) {
        if (isDamage(error))
            return storeError(kStoreDamaged, "The store file is damaged",
                              file.string() + ": " + error.description);
        return error;
    }
    if (check->size() != 1 || sqlText(check->front().front()) != std::optional<std::string>("ok"))
        return storeError(kStoreDamaged, "The store file is damaged",
                          file.string() + ": " +
                              sqlText(check->front().front()).value_or("integrity check failed"));

    std::optional<std::vector<SqlRow>> mode =
        connection->query("PRAGMA journal_mode=WAL", {}, &error);
    if (!mode) return error;
    if (mode->empty() || sqlText(mode->front().front()) != std::optional<std::string>("wal"))
        return Error{kSQLiteErrorDomain, SQLITE_ERROR, "The store cannot use write-ahead logging",
                     file.string()};

    if (MaybeError migration = migrate(*connection)) return migration;
    connection_ = std::move(connection);
    file_ = file;
    return std::nullopt;
}

// Every missing step runs in one transaction: a store is then only ever at
// a version some build of the app was made for, never at a step in between
// that no build ever runs on; a failing step leaves the file as it was, so
// the next attempt starts from the same place; and a second process opening
// the file at the same moment waits for the write lock, then finds nothing
// left to do.
MaybeError PersistentStoreCoordinator::migrate(SQLiteConnection& connection) {
    Error error;
    std::optional<std::int64_t> version = storeVersion(connection, &error);
    if (!version) return error;
    if (*version == model_->version()) return std::nullopt;

    if (MaybeError begin = connection.execute("BEGIN IMMEDIATE")) return begin;
    auto fail = [&](Error failure) -> MaybeError {
        connection.execute("ROLLBACK");
        return failure;
    };
    version = storeVersion(connection, &error);
    if (!version) return fail(error);
    if (*version > model_->version())
        return fail(storeError(kStoreNewerVersion,
                               "The store was written by a newer version of the app",
                               connection.file().string()));
    const auto& steps = model_->steps();
    for (auto step = static_cast<std::size_t>(*version); step < steps.size(); ++step) {
        log(LogLevel::Info, "store",
            "migrating " + connection.file().filename().string() + " to schema " +
                std::to_string(step + 1));
        for (const std::string& statement : steps[step].statements)
            if (MaybeError failed = connection.execute(statement)) return fail(*failed);
    }
    // A pragma takes no bound parameter; the number is the model's own.
    if (MaybeError failed =
            connection.execute("PRAGMA user_version = " + std::to_string(model_->version())))
        return fail(*failed);
    if (MaybeError failed = connection.execute("COMMIT")) return fail(*failed);
    return std::nullopt;
}

} // namespace vantle
