#pragma once
// The coordinator of the app's one SQLite store. Adding the store opens the
// file, refuses one it must not write (a newer schema, a damaged file),
// switches it to write-ahead logging and brings its schema up to the
// model's version. It then holds the connection the context works on.

#include "ManagedObjectModel.h"
#include "SQLiteConnection.h"

#include <Error.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace vantle {

struct StoreOptions {
    // How long a statement waits for another process's write before it
    // fails; the main thread must never hang on a stuck peer for longer.
    std::chrono::milliseconds busyTimeout{2000};
};

class PersistentStoreCoordinator {
public:
    explicit PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model);

    // Opens the store at the path. On failure nothing is attached and the
    // file is left as it was found.
    MaybeError addPersistentStore(const std::filesystem::path& file,
                                  const StoreOptions& options = {});

    const std::shared_ptr<const ManagedObjectModel>& managedObjectModel() const { return model_; }
    bool hasStore() const { return connection_ != nullptr; }
    // The open store's connection; null until a store was added.
    SQLiteConnection* connection() const { return connection_.get(); }
    const std::filesystem::path& storeFile() const { return file_; }

    // The schema version a store file records (PRAGMA user_version).
    static std::optional<std::int64_t> storeVersion(SQLiteConnection& connection,
                                                    Error* error = nullptr);

private:
    MaybeError migrate(SQLiteConnection& connection);

    std::shared_ptr<const ManagedObjectModel> model_;
    std::unique_ptr<SQLiteConnection> connection_;
    std::filesystem::path file_;
};

} // namespace vantle
