#pragma once
// One colour swatch of the appearance page: the theme's colour (or its
// gradient), a selection ring over it, and a tap that chooses the theme.
// Made from the nib "ThemeCell".

#include <KVOCollectionViewCell.h>

#include <CAGradientLayer.h>
#include <UIGestureRecognizer.h>
#include <Value.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

class ThemeCollectionViewCell;

class ThemeCollectionViewCellDelegate {
public:
    virtual ~ThemeCollectionViewCellDelegate() = default;
    // The cell's themeDictionary: {theme string: its entry of the theme table}.
    virtual void themeCollectionViewCell(ThemeCollectionViewCell& cell,
                                         const Dictionary& didSelectTheme) = 0;
};

class ThemeCollectionViewCell : public KVOCollectionViewCell, public UIGestureRecognizerDelegate {
public:
    static constexpr const char* kNibName = "ThemeCell";
    static constexpr double kIndicatorDuration = 0.3;
    static constexpr double kIndicatorHiddenScale = 4;

    // A cell from its nib, its outlets connected and its loading done.
    static std::shared_ptr<ThemeCollectionViewCell> fromNib(CGRect frame);

    using KVOCollectionViewCell::KVOCollectionViewCell;

    std::shared_ptr<ThemeCollectionViewCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ThemeCollectionViewCellDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    const Dictionary& themeDictionary() const { return themeDictionary_; }
    void setThemeDictionary(Dictionary themeDictionary);
    // The theme string of themeDictionary; empty without one.
    std::string themeString() const;
    bool isCurrentTheme() const { return isCurrentTheme_; }
    void setIsCurrentTheme(bool current);

    UIView* colorView() const { return colorView_.lock().get(); }
    UIView* selectionIndicatorView() const { return selectionIndicatorView_.lock().get(); }
    const std::shared_ptr<CAGradientLayer>& backgroundLayer() const { return backgroundLayer_; }

    // The ring to its normal size and shown, or four times larger and gone;
    // both set isCurrentTheme without the change being observed.
    void showIndicator(bool animated);
    void hideIndicator(bool animated);
    void tapGestureFired(UIGestureRecognizer& recognizer);

    std::optional<std::vector<std::string>> keyPaths() const override;
    void layoutSubviews() override;
    // A ring left scaled up by a hidden indicator comes back to its size.
    void prepareForReuse() override;
    void connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view);

protected:
    void objectDidChangeWithKeyPath(const std::string& keyPath) override;

private:
    // What loading from the nib does, once the outlets are in.
    void didLoadFromNib();
    void themeDictionaryChanged();
    void animateIndicator(bool shown, bool animated);

    std::weak_ptr<ThemeCollectionViewCellDelegate> delegate_;
    Dictionary themeDictionary_;
    bool isCurrentTheme_ = false;
    std::weak_ptr<UIView> colorView_;
    std::weak_ptr<UIView> selectionIndicatorView_;
    std::shared_ptr<CAGradientLayer> backgroundLayer_;
};

} // namespace vantle
