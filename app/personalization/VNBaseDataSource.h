#pragma once
// The base of every personalization source: its name, which the word lists
// map to the source's file, and the usage counter counted after an import.

#include "KeywordsDataSource.h"

#include <memory>
#include <mutex>
#include <string>

namespace vantle {

// The name of the exception a source raises when it is used the wrong way.
inline constexpr const char* kInternalInconsistencyException = "InternalInconsistencyException";

// Sources are owned by shared pointers: their work on other threads keeps
// them alive until it ends.
class VNBaseDataSource : public KeywordsDataSource,
                         public std::enable_shared_from_this<VNBaseDataSource> {
public:
    std::string sourceName() const;
    void setSourceName(std::string name);
    std::string eventIdentifier() const;
    void setEventIdentifier(std::string identifier);

protected:
    VNBaseDataSource() = default;

private:
    mutable std::mutex mutex_;
    std::string sourceName_;
    std::string eventIdentifier_;
};

} // namespace vantle
