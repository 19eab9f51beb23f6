#pragma once
// The app's local store as its users reach it: the model from the bundle,
// the coordinator with the SQLite file in the app's Documents folder, and
// the main-thread context, each made on first use and kept.
//
// A store that cannot be added (a damaged file, one from a newer version)
// is logged and leaves no coordinator and no context; the file is not
// touched, and the next access tries again. The app delegate owns the
// stack; until one is installed, a process-wide stack serves context().

#include "ManagedObjectContext.h"
#include "ManagedObjectModel.h"
#include "PersistentStoreCoordinator.h"

#include <Error.h>

#include <filesystem>
#include <memory>
#include <string>

namespace vantle {

inline constexpr const char* kVantleContainerModelName = "VantleContainer";
inline constexpr const char* kVantleContainerStoreFile = "VantleContainer.sqlite";

struct CoreDataStackOptions {
    std::string modelName = kVantleContainerModelName;
    // Empty: the main bundle's resource folder.
    std::filesystem::path bundleDirectory;
    // Empty: the app's Documents folder.
    std::filesystem::path documentsDirectory;
    std::string storeFileName = kVantleContainerStoreFile;
    StoreOptions store;
};

class CoreDataStack {
public:
    explicit CoreDataStack(CoreDataStackOptions options = {});

    std::shared_ptr<const ManagedObjectModel> managedObjectModel();
    // None while the store cannot be added.
    std::shared_ptr<PersistentStoreCoordinator> persistentStoreCoordinator();
    // None without a coordinator.
    std::shared_ptr<ManagedObjectContext> managedObjectContext();

    // Saves the context when it has changes; a failure is logged and the
    // changes stay.
    void saveContext();
    // Drops the context, the coordinator and the model; the next access
    // builds them again.
    void clearCoreDataProperties();

    std::filesystem::path storeFile() const;
    // Why the last access found no store (none once a store is attached).
    const MaybeError& lastError() const { return lastError_; }

    // Last URL of the user-domain Documents directory.
    static std::filesystem::path applicationDocumentsDirectory();

    // The stack that context() serves.
    static std::shared_ptr<CoreDataStack> shared();
    static void setShared(std::shared_ptr<CoreDataStack> stack);
    // The entry point of every Core Data user: the shared stack's context.
    static std::shared_ptr<ManagedObjectContext> context();

private:
    CoreDataStackOptions options_;
    std::shared_ptr<const ManagedObjectModel> model_;
    std::shared_ptr<PersistentStoreCoordinator> coordinator_;
    std::shared_ptr<ManagedObjectContext> context_;
    MaybeError lastError_;
};

// The text of an error as the store logs it: "Unresolved error %@, %@" with
// the error and its detail.
std::string unresolvedErrorMessage(const Error& error);

} // namespace vantle
