#pragma once
// One row of the appearance page's swatch table: a horizontal collection
// of six swatches (ThemeCollectionViewCell). Made from the nib
// "ThemeRowTableViewCell".

#include <UICollectionView.h>
#include <UITableView.h>

#include <memory>
#include <string>

namespace vantle {

class ThemeRowTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kNibName = "ThemeRowTableViewCell";
    static constexpr const char* kReuseIdentifier = "ThemeRowTableViewCell";
    static constexpr const char* kSwatchReuseIdentifier = "ThemeCell";

    // A cell from its nib, its outlet connected and its loading done.
    static std::shared_ptr<ThemeRowTableViewCell> fromNib();

    explicit ThemeRowTableViewCell(std::string reuseIdentifier = kReuseIdentifier)
        : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {}

    UICollectionView* collectionView() const { return collectionView_.lock().get(); }
    void connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view);

private:
    void didLoadFromNib();
    std::weak_ptr<UICollectionView> collectionView_;
};

} // namespace vantle
