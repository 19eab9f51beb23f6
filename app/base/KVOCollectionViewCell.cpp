/*
 * Sorts property changes into watched and unwatched ones, using a set filled once from the
 * subclass and then kept.
 */
#include "KVOCollectionViewCell.h"

namespace vantle {

KVOCollectionViewCell::~KVOCollectionViewCell() {
    if (observableKeys_) observableKeys_->clear();
}

void KVOCollectionViewCell::setupKVO() {
    // An engaged set, even an empty one, means setup is done, so keyPaths() is asked once per
    // cell.
    if (observableKeys_) return;
    std::optional<std::vector<std::string>> paths = keyPaths();
    observableKeys_.emplace();
    if (paths) observableKeys_->insert(paths->begin(), paths->end());
}

const std::set<std::string>& KVOCollectionViewCell::observableKeys() {
    setupKVO();
    return *observableKeys_;
}

void KVOCollectionViewCell::didChangeValueForKey(const std::string& key) {
    setupKVO();
    if (observableKeys_->contains(key))
        objectDidChangeWithKeyPath(key);
    else
        observeValueForKeyPath(key);
}

} // namespace vantle
