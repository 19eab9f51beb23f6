#pragma once
// The containing app's delegate: it sets up the services once at launch
// (logging, the keychain store, the navigation bars' look, the activity
// flag, the URL cache, the crash reporter, the feedback service, the status
// bar, reachability, the shared settings suite, the word lists, the first
// run and the settings), owns the local store, and hears the app's events.

#include <CoreDataStack.h>
#include <KeychainStore.h>
#include <LogSinks.h>
#include <Reachability.h>
#include <UIApplication.h>
#include <UserDefaults.h>
#include <VNDictionaryManager.h>

#include <filesystem>
#include <memory>

namespace vantle {

inline constexpr const char* kVNReachabilityReachableNotification =
    "kVNReachabilityReachableNotification";
inline constexpr const char* kVNReachabilityUnreachableNotification =
    "kVNReachabilityUnreachableNotification";
inline constexpr const char* kVNAlreadyBeenRun = "kVNAlreadyBeenRun";

// Info.plist keys of the app's settings.
inline constexpr const char* kVNCrashReporterAPIKeyInfoKey = "VNCrashReporterAPIKey";
inline constexpr const char* kVNFeedbackSiteInfoKey = "VNFeedbackSite";
inline constexpr const char* kVNFeedbackTopicInfoKey = "VNFeedbackTopicID";
inline constexpr const char* kVNFeedbackForumInfoKey = "VNFeedbackForumID";

class AppDelegate : public UIApplicationDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    // Installs its store as the one CoreDataStack::context() serves.
    AppDelegate();
    ~AppDelegate() override;

    // The shared application's delegate, when it is one of these.
    static AppDelegate* appDelegate();
    // The badge store's entry point: the delegate's context.
    static std::shared_ptr<ManagedObjectContext> context();
    static void initialize() {}

    bool didFinishLaunchingWithOptions(UIApplication& application,
                                       const Dictionary& launchOptions) override;
    void didReceiveLocalNotification(UIApplication& application,
                                     const UILocalNotification& notification) override;
    void applicationDidEnterBackground(UIApplication& application) override;
    void applicationWillEnterForeground(UIApplication& application) override;
    void applicationWillTerminate(UIApplication& application) override;

    // The local store, each part made on first use.
    std::shared_ptr<ManagedObjectContext> managedObjectContext() { return stack_->managedObjectContext(); }
    std::shared_ptr<const ManagedObjectModel> managedObjectModel() { return stack_->managedObjectModel(); }
    std::shared_ptr<PersistentStoreCoordinator> persistentStoreCoordinator() {
        return stack_->persistentStoreCoordinator();
    }
    void saveContext() { stack_->saveContext(); }
    void clearCoreDataProperties() { stack_->clearCoreDataProperties(); }
    const std::shared_ptr<CoreDataStack>& coreDataStack() const { return stack_; }

    static std::filesystem::path applicationDocumentsDirectory();
    static std::filesystem::path applicationCachesDirectory();

    // Made at launch.
    VNDictionaryManager* dictionaryManager() const { return dictionaryManager_.get(); }
    const std::shared_ptr<Reachability>& reach() const { return reach_; }
    const std::shared_ptr<KeychainStore>& keychain() const { return keychain_; }
    const std::shared_ptr<UserDefaults>& vantleDefaults() const { return vantleDefaults_; }
    UIBackgroundTaskIdentifier backgroundTask() const { return backgroundTask_; }

    void configureAppearance();
    void setupReachability();
    void configureFirstRun();

protected:
    // The two log sinks launch adds; tests hand in their own.
    virtual std::shared_ptr<AbstractLogger> makeSystemLogSink();
    virtual std::shared_ptr<ConsoleLogger> makeConsoleSink();

private:
    std::shared_ptr<CoreDataStack> stack_;
    std::unique_ptr<VNDictionaryManager> dictionaryManager_;
    std::shared_ptr<Reachability> reach_;
    std::shared_ptr<KeychainStore> keychain_;
    std::shared_ptr<UserDefaults> vantleDefaults_;
    UIBackgroundTaskIdentifier backgroundTask_ = UIBackgroundTaskInvalid;
};

} // namespace vantle
