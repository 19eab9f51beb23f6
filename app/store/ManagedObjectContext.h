#pragma once
// The main thread's context on the store. Its first write opens a
// transaction on the coordinator's connection, so its own reads see its
// unsaved changes, and save commits them. A save that fails is rolled back
// and returns the error, but the changes stay in the context: the next
// save writes them again. Writes are therefore kept as statements to
// replay, and they name rows by a unique key (never by a row id a rolled
// back insert handed out).
//
// The context also keeps one object per row, so every fetch of a row hands
// out the same object, with whatever changes it carries.
//
// Main thread only.

#include "PersistentStoreCoordinator.h"
#include "SQLiteConnection.h"

#include <Error.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantle {

class ManagedObjectContext : public std::enable_shared_from_this<ManagedObjectContext> {
public:
    ManagedObjectContext() = default;
    ~ManagedObjectContext();
    ManagedObjectContext(const ManagedObjectContext&) = delete;
    ManagedObjectContext& operator=(const ManagedObjectContext&) = delete;

    void setPersistentStoreCoordinator(std::shared_ptr<PersistentStoreCoordinator> coordinator);
    const std::shared_ptr<PersistentStoreCoordinator>& persistentStoreCoordinator() const {
        return coordinator_;
    }

    // A change. It is kept even when it cannot be written now (another
    // process holds the write lock): the returned error says so, and save
    // tries it again.
    MaybeError execute(std::string_view sql, std::vector<SqlValue> parameters = {});
    // A read; it sees the changes not saved yet as long as they could be written.
    std::optional<std::vector<SqlRow>> query(std::string_view sql,
                                             const std::vector<SqlValue>& parameters = {},
                                             Error* error = nullptr);
    // Takes the write lock now, before reads whose answers the coming
    // writes depend on (a find-or-insert).
    MaybeError beginWriting();

    bool hasChanges() const { return !pending_.empty(); }
    // Commits the changes in one transaction (an open transaction without
    // changes is closed too).
    MaybeError save();

    // One object per row: objects registered under an entity and the row's
    // unique key.
    template <typename T>
    std::shared_ptr<T> registeredObject(std::string_view entity, std::string_view key) const {
        auto it = objects_.find(std::pair<std::string_view, std::string_view>(entity, key));
        return it == objects_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }
    template <typename T>
    std::vector<std::shared_ptr<T>> registeredObjects(std::string_view entity) const {
        std::vector<std::shared_ptr<T>> result;
        for (const auto& [entityName, key] : registrationOrder_)
            if (entityName == entity) result.push_back(registeredObject<T>(entityName, key));
        return result;
    }
    void registerObject(std::string entity, std::string key, std::shared_ptr<void> object);

private:
    struct Change {
        std::string sql;
        std::vector<SqlValue> parameters;
    };
    struct KeyLess {
        using is_transparent = void;
        template <typename A, typename B> bool operator()(const A& a, const B& b) const {
            return std::pair<std::string_view, std::string_view>(a.first, a.second) <
                   std::pair<std::string_view, std::string_view>(b.first, b.second);
        }
    };

    SQLiteConnection* connection() const;
    // Opens the transaction and writes every kept change into it.
    MaybeError apply();
    void rollback();

    std::shared_ptr<PersistentStoreCoordinator> coordinator_;
    std::vector<Change> pending_;
    // The transaction is open and holds exactly the kept changes.
    bool open_ = false;
    // A write failed since the last save: later changes wait for the save
    // instead of each waiting out the lock again.
    bool failed_ = false;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<void>, KeyLess> objects_;
    std::vector<std::pair<std::string, std::string>> registrationOrder_;
};

} // namespace vantle
