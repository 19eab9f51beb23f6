#include "ManagedObjectContext.h"

namespace vantle {

namespace {

Error noStore() {
    return Error{kStoreErrorDomain, kStoreUnavailable, "The store is not available", {}};
}

} // namespace

ManagedObjectContext::~ManagedObjectContext() {
    rollback();
}

void ManagedObjectContext::setPersistentStoreCoordinator(
    std::shared_ptr<PersistentStoreCoordinator> coordinator) {
    rollback();
    coordinator_ = std::move(coordinator);
}

SQLiteConnection* ManagedObjectContext::connection() const {
    return coordinator_ ? coordinator_->connection() : nullptr;
}

void ManagedObjectContext::rollback() {
    SQLiteConnection* db = connection();
    if (db && db->inTransaction()) db->execute("ROLLBACK");
    open_ = false;
}

MaybeError ManagedObjectContext::apply() {
    SQLiteConnection* db = connection();
    if (!db) return noStore();
    if (MaybeError begin = db->execute("BEGIN IMMEDIATE")) {
        failed_ = true;
        return begin;
    }
    for (const Change& change : pending_) {
        if (MaybeError failed = db->execute(change.sql, change.parameters)) {
            rollback();
            failed_ = true;
            return failed;
        }
    }
    open_ = true;
    failed_ = false;
    return std::nullopt;
}

MaybeError ManagedObjectContext::execute(std::string_view sql, std::vector<SqlValue> parameters) {
    SQLiteConnection* db = connection();
    if (!db) return noStore();
    pending_.push_back(Change{std::string(sql), std::move(parameters)});
    if (failed_)
        return Error{kStoreErrorDomain, kStoreUnavailable, "The change waits for the next save",
                     std::string(sql)};
    if (!open_) return apply();
    if (MaybeError failed = db->execute(pending_.back().sql, pending_.back().parameters)) {
        rollback();
        failed_ = true;
        return failed;
    }
    return std::nullopt;
}

std::optional<std::vector<SqlRow>>
ManagedObjectContext::query(std::string_view sql, const std::vector<SqlValue>& parameters,
                            Error* error) {
    SQLiteConnection* db = connection();
    if (!db) {
        if (error) *error = noStore();
        return std::nullopt;
    }
    return db->query(sql, parameters, error);
}

MaybeError ManagedObjectContext::beginWriting() {
    if (open_) return std::nullopt;
    return apply();
}

MaybeError ManagedObjectContext::save() {
    SQLiteConnection* db = connection();
    if (!db) return pending_.empty() ? MaybeError() : MaybeError(noStore());
    if (!open_) {
        if (pending_.empty()) return std::nullopt;
        if (MaybeError failed = apply()) return failed;
    }
    if (MaybeError failed = db->execute("COMMIT")) {
        rollback();
        failed_ = true;
        return failed;
    }
    open_ = false;
    failed_ = false;
    pending_.clear();
    return std::nullopt;
}

void ManagedObjectContext::registerObject(std::string entity, std::string key,
                                          std::shared_ptr<void> object) {
    auto [it, inserted] = objects_.insert_or_assign({entity, key}, std::move(object));
    (void)it;
    if (inserted) registrationOrder_.emplace_back(std::move(entity), std::move(key));
}

} // namespace vantle
