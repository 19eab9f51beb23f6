#pragma once
// What a table and a collection view share about their cells: the cells of
// the rows or items in view, and the ones that left the view waiting under
// their reuse identifier to be handed out again.

#include "NSIndexPath.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

template <typename Cell> class UICellReuse {
public:
    // A waiting cell of that identifier, ready for reuse; none when none waits.
    std::shared_ptr<Cell> take(const std::string& identifier) {
        auto& pool = waiting_[identifier];
        if (pool.empty()) return nullptr;
        std::shared_ptr<Cell> cell = pool.back();
        pool.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    bool hasWaiting(const std::string& identifier) const {
        auto it = waiting_.find(identifier);
        return it != waiting_.end() && !it->second.empty();
    }
    // The cell of a place leaves the view and, with an identifier, waits.
    void retire(const NSIndexPath& indexPath) {
        auto it = shown_.find(indexPath);
        if (it == shown_.end()) return;
        std::shared_ptr<Cell> cell = it->second;
        shown_.erase(it);
        cell->removeFromSuperview();
        if (!cell->reuseIdentifier().empty()) waiting_[cell->reuseIdentifier()].push_back(cell);
    }
    void retireAll() {
        std::vector<NSIndexPath> places;
        for (const auto& [indexPath, cell] : shown_) places.push_back(indexPath);
        for (const auto& indexPath : places) retire(indexPath);
    }
    // Those whose places are not wanted any more.
    template <typename Set> void retireAllBut(const Set& wanted) {
        std::vector<NSIndexPath> gone;
        for (const auto& [indexPath, cell] : shown_)
            if (!wanted.contains(indexPath)) gone.push_back(indexPath);
        for (const auto& indexPath : gone) retire(indexPath);
    }

    // After rows or items moved: each cell in view takes the place the map
    // gives its old one; where it gives none, the cell leaves the view.
    template <typename Map> void remap(const Map& newPlace) {
        std::map<NSIndexPath, std::shared_ptr<Cell>> moved;
        std::vector<NSIndexPath> gone;
        for (const auto& [indexPath, cell] : shown_) {
            std::optional<NSIndexPath> place = newPlace(indexPath);
            if (place)
                moved[*place] = cell;
            else
                gone.push_back(indexPath);
        }
        for (const auto& indexPath : gone) retire(indexPath);
        shown_ = std::move(moved);
    }

    void show(const NSIndexPath& indexPath, std::shared_ptr<Cell> cell) { shown_[indexPath] = std::move(cell); }
    std::shared_ptr<Cell> cellAt(const NSIndexPath& indexPath) const {
        auto it = shown_.find(indexPath);
        return it == shown_.end() ? nullptr : it->second;
    }
    std::vector<std::shared_ptr<Cell>> cells() const {
        std::vector<std::shared_ptr<Cell>> all;
        for (const auto& [indexPath, cell] : shown_) all.push_back(cell);
        return all;
    }
    std::optional<NSIndexPath> placeOf(const Cell& cell) const {
        for (const auto& [indexPath, shown] : shown_)
            if (shown.get() == &cell) return indexPath;
        return std::nullopt;
    }

private:
    std::map<NSIndexPath, std::shared_ptr<Cell>> shown_;
    std::map<std::string, std::vector<std::shared_ptr<Cell>>> waiting_;
};

} // namespace vantle
