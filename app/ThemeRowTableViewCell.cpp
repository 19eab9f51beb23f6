/*
 * Loads a swatch row from its nib and prepares the collection view inside it. fromNib connects the
 * outlet first, since didLoadFromNib configures the collection through it. The swatches themselves
 * are made later, on demand, by the factory registered here.
 */
#include "ThemeRowTableViewCell.h"

#include "ThemeCollectionViewCell.h"

#include <UIColorVantle.h>

#include <Error.h>
#include <UINib.h>

namespace vantle {

std::shared_ptr<ThemeRowTableViewCell> ThemeRowTableViewCell::fromNib() {
    UINib::Contents contents = UINib::nibWithNibName(kNibName)->instantiate();
    auto cell = contents.views.empty()
                    ? nullptr
                    : std::dynamic_pointer_cast<ThemeRowTableViewCell>(contents.views.front());
    // An empty nib and a first view of another class both end here.
    if (!cell)
        throw NamedException("NSInternalInconsistencyException",
                             std::string("the nib ") + kNibName + " holds no ThemeRowTableViewCell");
    for (const auto& [name, view] : contents.outlets) cell->connectOutlet(name, view);
    cell->didLoadFromNib();
    return cell;
}

void ThemeRowTableViewCell::connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view) {
    // A view that is not a collection view leaves the outlet null, and didLoadFromNib then stops
    // after styling the row.
    if (name == "collectionView") collectionView_ = std::dynamic_pointer_cast<UICollectionView>(view);
}

void ThemeRowTableViewCell::didLoadFromNib() {
    setBackgroundColor(UIColorVantle::vantleGray());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    UICollectionView* swatches = collectionView();
    if (!swatches) return;
    swatches->collectionViewLayout().scrollDirection = UICollectionViewScrollDirection::Horizontal;
    swatches->setAllowsMultipleSelection(false);
    // Going through fromNib gives each new swatch its outlets and tap recognizer.
    swatches->registerClass([](CGRect frame) { return ThemeCollectionViewCell::fromNib(frame); },
                            kSwatchReuseIdentifier);
}

} // namespace vantle
