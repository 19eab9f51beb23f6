#pragma once
// A collection cell that watches some of its own properties: a subclass
// names them in keyPaths() and calls didChangeValueForKey from their
// setters; a change of a watched one reaches objectDidChangeWithKeyPath,
// any other goes to observeValueForKeyPath. The set of watched paths is
// taken from keyPaths() on first use (a base constructor cannot ask the
// subclass).

#include <UICollectionView.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantle {

class KVOCollectionViewCell : public UICollectionViewCell {
public:
    using UICollectionViewCell::UICollectionViewCell;
    ~KVOCollectionViewCell() override;

    // None in the base.
    virtual std::optional<std::vector<std::string>> keyPaths() const { return std::nullopt; }
    const std::set<std::string>& observableKeys();

protected:
    // For the subclass's setters, after the value changed.
    void didChangeValueForKey(const std::string& key);
    virtual void objectDidChangeWithKeyPath(const std::string& keyPath) { (void)keyPath; }
    // Changes of paths the cell does not watch.
    virtual void observeValueForKeyPath(const std::string& keyPath) { (void)keyPath; }

private:
    void setupKVO();
    std::optional<std::set<std::string>> observableKeys_;
};

} // namespace vantle
