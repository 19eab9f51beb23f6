#include "VNBaseDataSource.h"

namespace vantle {

std::string VNBaseDataSource::sourceName() const {
    std::lock_guard lock(mutex_);
    return sourceName_;
}

void VNBaseDataSource::setSourceName(std::string name) {
    std::lock_guard lock(mutex_);
    sourceName_ = std::move(name);
}

std::string VNBaseDataSource::eventIdentifier() const {
    std::lock_guard lock(mutex_);
    return eventIdentifier_;
}

void VNBaseDataSource::setEventIdentifier(std::string identifier) {
    std::lock_guard lock(mutex_);
    eventIdentifier_ = std::move(identifier);
}

} // namespace vantle
