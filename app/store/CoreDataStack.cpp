#include "CoreDataStack.h"

#include <Log.h>
#include <Paths.h>
#include <SharedSlot.h>

namespace vantle {

namespace {

SharedSlot<CoreDataStack>& sharedStack() {
    static SharedSlot<CoreDataStack> slot([] { return std::make_shared<CoreDataStack>(); });
    return slot;
}

} // namespace

std::string unresolvedErrorMessage(const Error& error) {
    return "Unresolved error " + error.domain + " " + std::to_string(error.code) + " \"" +
           error.description + "\", {reason = \"" + error.failureReason + "\"}";
}

CoreDataStack::CoreDataStack(CoreDataStackOptions options) : options_(std::move(options)) {}

std::filesystem::path CoreDataStack::applicationDocumentsDirectory() {
    return paths::documentsDirectory();
}

std::filesystem::path CoreDataStack::storeFile() const {
    const std::filesystem::path folder = options_.documentsDirectory.empty()
                                             ? applicationDocumentsDirectory()
                                             : options_.documentsDirectory;
    return paths::join(folder, options_.storeFileName);
}

std::shared_ptr<const ManagedObjectModel> CoreDataStack::managedObjectModel() {
    if (model_) return model_;
    const std::filesystem::path bundle = options_.bundleDirectory.empty()
                                             ? paths::bundleResourcesDirectory()
                                             : options_.bundleDirectory;
    Error error;
    model_ = ManagedObjectModel::load(ManagedObjectModel::resourceFile(bundle, options_.modelName),
                                      &error);
    if (!model_) {
        lastError_ = error;
        log(LogLevel::Error, "store", unresolvedErrorMessage(error));
    }
    return model_;
}

std::shared_ptr<PersistentStoreCoordinator> CoreDataStack::persistentStoreCoordinator() {
    if (coordinator_) return coordinator_;
    std::shared_ptr<const ManagedObjectModel> model = managedObjectModel();
    if (!model) return nullptr;
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
    // The system would abort here; the app goes on without its badges and
    // asks again at the next access.
    if (MaybeError error = coordinator->addPersistentStore(storeFile(), options_.store)) {
        lastError_ = error;
        log(LogLevel::Error, "store", unresolvedErrorMessage(*error));
        return nullptr;
    }
    lastError_.reset();
    coordinator_ = std::move(coordinator);
    return coordinator_;
}

std::shared_ptr<ManagedObjectContext> CoreDataStack::managedObjectContext() {
    if (context_) return context_;
    std::shared_ptr<PersistentStoreCoordinator> coordinator = persistentStoreCoordinator();
    if (!coordinator) return nullptr;
    context_ = std::make_shared<ManagedObjectContext>();
    context_->setPersistentStoreCoordinator(std::move(coordinator));
    return context_;
}

void CoreDataStack::saveContext() {
    if (!context_ || !context_->hasChanges()) return;
    if (MaybeError error = context_->save())
        log(LogLevel::Error, "store", unresolvedErrorMessage(*error));
}

void CoreDataStack::clearCoreDataProperties() {
    context_.reset();
    coordinator_.reset();
    model_.reset();
}

std::shared_ptr<CoreDataStack> CoreDataStack::shared() {
    return sharedStack().get();
}

void CoreDataStack::setShared(std::shared_ptr<CoreDataStack> stack) {
    sharedStack().set(std::move(stack));
}

std::shared_ptr<ManagedObjectContext> CoreDataStack::context() {
    return shared()->managedObjectContext();
}

} // namespace vantle
