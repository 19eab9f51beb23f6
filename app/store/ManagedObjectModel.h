#pragma once
// The store's schema as the app's bundle describes it: a resource
// "<name>.json" holding the ordered schema steps,
//   {"name": "VantleContainer", "steps": [{"sql": ["CREATE TABLE …", …]}, …]}
// Step k (from 1) brings a store from version k - 1 to version k, so the
// model's version is the number of its steps. Steps are only ever added at
// the end: a store records how many it has applied.

#include <Error.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

// Domain of the store's own errors (codes below).
inline constexpr const char* kStoreErrorDomain = "com.vantle.store";

enum StoreErrorCode : std::int64_t {
    kStoreModelUnreadable = 1,
    kStoreNewerVersion = 2,
    kStoreDamaged = 3,
    kStoreUnavailable = 4,
};

class ManagedObjectModel {
public:
    struct Step {
        std::vector<std::string> statements;
    };

    // The model in the file; none (with the reason) when it is missing or
    // not a model.
    static std::shared_ptr<const ManagedObjectModel> load(const std::filesystem::path& file,
                                                          Error* error = nullptr);
    static std::shared_ptr<const ManagedObjectModel> parse(std::string_view json,
                                                           Error* error = nullptr);
    // The model resource of that name in a bundle folder.
    static std::filesystem::path resourceFile(const std::filesystem::path& bundleDirectory,
                                              std::string_view name);

    ManagedObjectModel(std::string name, std::vector<Step> steps)
        : name_(std::move(name)), steps_(std::move(steps)) {}

    const std::string& name() const { return name_; }
    const std::vector<Step>& steps() const { return steps_; }
    std::int64_t version() const { return static_cast<std::int64_t>(steps_.size()); }

private:
    std::string name_;
    std::vector<Step> steps_;
};

} // namespace vantle
