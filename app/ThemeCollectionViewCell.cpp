/*
 * Draws one theme swatch and reports the tap that picks it. fromNib builds the cell and connects
 * its outlets; after that the setters store a value and announce its key, and
 * objectDidChangeWithKeyPath brings the views into line with it. A tap sets the current flag,
 * tells the delegate and then animates the ring. The outlets are weak, so the code that uses them
 * first checks that the view is there.
 */
#include "ThemeCollectionViewCell.h"

#include "AppearanceLayout.h"

#include <CAGradientLayerVantle.h>
#include <ThemeManager.h>
#include <UIColorVantle.h>

#include <Error.h>
#include <UINib.h>
#include <UITapGestureRecognizer.h>

#include <algorithm>

namespace vantle {

namespace {
constexpr const char* kThemeDictionaryKey = "themeDictionary";
constexpr const char* kIsCurrentThemeKey = "isCurrentTheme";
constexpr double kCornerRadius = 4;

// None both for a missing key and for a value of another type, so a number stored under "name"
// counts as no name.
std::optional<std::string> entryString(const Dictionary& entry, std::string_view key) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->second.isString()) return std::nullopt;
    return *it->second.string();
}
} // namespace

// Throws when the nib is empty or its first view is of another class. The outlets go in before
// didLoadFromNib, which styles the views through them and would skip any that were not yet
// connected.
std::shared_ptr<ThemeCollectionViewCell> ThemeCollectionViewCell::fromNib(CGRect frame) {
    UINib::Contents contents = UINib::nibWithNibName(kNibName)->instantiate();
    auto cell = contents.views.empty()
                    ? nullptr
                    : std::dynamic_pointer_cast<ThemeCollectionViewCell>(contents.views.front());
    if (!cell)
        throw NamedException("NSInternalInconsistencyException",
                             std::string("the nib ") + kNibName + " holds no ThemeCollectionViewCell");
    for (const auto& [name, view] : contents.outlets) cell->connectOutlet(name, view);
    cell->setFrame(frame);
    cell->didLoadFromNib();
    return cell;
}

// Other names are ignored. The cell keeps weak references, so the view tree has to hold these
// views.
void ThemeCollectionViewCell::connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view) {
    if (name == "colorView") colorView_ = view;
    if (name == "selectionIndicatorView") selectionIndicatorView_ = view;
}

void ThemeCollectionViewCell::didLoadFromNib() {
    auto tap = std::make_shared<UITapGestureRecognizer>(
        this, [this](UIGestureRecognizer& recognizer) { tapGestureFired(recognizer); });
    tap->setDelegate(this);
    addGestureRecognizer(tap);
    if (UIView* ring = selectionIndicatorView()) {
        CALayer& layer = ring->layer();
        // Half the height makes the ends round for the nib's size; layoutSubviews works the radius
        // out again for the real one.
        layer.setCornerRadius(ring->bounds().size.height / 2);
        layer.setShadowColor(UIColor::blackColor());
        layer.setShadowOpacity(0.7);
        layer.setShadowOffset(CGSizeMake(0, 2));
        layer.setShadowRadius(1);
    }
    if (UIView* colour = colorView()) colour->layer().setCornerRadius(kCornerRadius);
    layer().setCornerRadius(kCornerRadius);
    setIsAccessibilityElement(true);
    setAccessibilityTraits(UIAccessibilityTraitButton);
}

// The keys announced by the two setters; objectDidChangeWithKeyPath needs a branch for each key
// listed here.
std::optional<std::vector<std::string>> ThemeCollectionViewCell::keyPaths() const {
    return std::vector<std::string>{kThemeDictionaryKey, kIsCurrentThemeKey};
}

void ThemeCollectionViewCell::setThemeDictionary(Dictionary themeDictionary) {
    // Stored before the announcement, because the handler reads the member and not a passed value.
    themeDictionary_ = std::move(themeDictionary);
    didChangeValueForKey(kThemeDictionaryKey);
}

// The dictionary is meant to hold one theme, so its first key is the theme string; further entries
// would be ignored.
std::string ThemeCollectionViewCell::themeString() const {
    return themeDictionary_.empty() ? std::string() : themeDictionary_.begin()->first;
}

void ThemeCollectionViewCell::setIsCurrentTheme(bool current) {
    isCurrentTheme_ = current;
    didChangeValueForKey(kIsCurrentThemeKey);
}

void ThemeCollectionViewCell::objectDidChangeWithKeyPath(const std::string& keyPath) {
    if (keyPath == kThemeDictionaryKey) {
        themeDictionaryChanged();
    } else if (keyPath == kIsCurrentThemeKey) {
        // Sets the alpha at once and leaves the scale alone; the animated way is showIndicator and
        // hideIndicator.
        if (UIView* ring = selectionIndicatorView()) ring->setAlpha(isCurrentTheme_ ? 1 : 0);
    }
}

void ThemeCollectionViewCell::themeDictionaryChanged() {
    // A reused cell must show its new theme only: the gradient of the one
    // it showed before goes.
    if (backgroundLayer_) {
        backgroundLayer_->removeFromSuperlayer();
        backgroundLayer_.reset();
    }
    if (themeDictionary_.empty()) return;
    const std::string& theme = themeDictionary_.begin()->first;
    const Dictionary* entry = themeDictionary_.begin()->second.dictionary();
    // Stands in for an entry that is not a dictionary, so the lookups below find nothing and need
    // no null check.
    static const Dictionary none;
    if (!entry) entry = &none;
    setAccessibilityLabel(entryString(*entry, "name").value_or(std::string()));
    const bool darkTint = ThemeManager::darkTintOfTheme(theme);

    // The flag may be a number or a string that reads as one: 1 gives a gradient, while 0 or a
    // missing flag gives the flat "icontop" colour.
    auto gradient = entry->find("gradient");
    const bool isGradient = gradient != entry->end() &&
                            (gradient->second.isString() || gradient->second.isNumber()) &&
                            gradient->second.doubleValue() != 0;
    const std::optional<UIColor> top = UIColorVantle::colorWithHexString(entryString(*entry, "icontop"));
    if (UIView* colour = colorView()) {
        if (isGradient) {
            const std::optional<UIColor> bottom =
                UIColorVantle::colorWithHexString(entryString(*entry, "iconbottom"));
            backgroundLayer_ = CAGradientLayerVantle::verticalGradientLayerWithTop(
                top.value_or(UIColor::clearColor()), bottom.value_or(UIColor::clearColor()));
            backgroundLayer_->setFrame(colour->bounds());
            // Index 0 puts the gradient beneath the other sublayers of the colour view.
            colour->layer().insertSublayer(backgroundLayer_, 0);
        } else {
            colour->setBackgroundColor(top);
        }
    }
    if (UIView* ring = selectionIndicatorView()) {
        ring->setBackgroundColor(UIColorVantle::iconSelectionColorForDarkTint(darkTint));
        // The shadow goes the other way from the tint: black for a dark tint, white for a light
        // one.
        ring->layer().setShadowColor(darkTint ? UIColor::blackColor() : UIColor::whiteColor());
    }
}

void ThemeCollectionViewCell::layoutSubviews() {
    KVOCollectionViewCell::layoutSubviews();
    const CGRect b = bounds();
    if (backgroundLayer_) backgroundLayer_->setFrame(b);
    if (UIView* ring = selectionIndicatorView()) {
        const double inset = AppearanceLayout::current().ringInset;
        // With a cell 60 high and an inset of 10 the ring is 50 high and its radius 25. A cell
        // smaller than the inset gives 0, not a negative size.
        const double side = std::max(0.0, b.size.height - inset);
        // Bounds and centre, not the frame: the ring may be scaled up while hidden.
        ring->setBounds(CGRectMake(0, 0, std::max(0.0, b.size.width - inset), side));
        ring->setCenter(CGPointMake(b.midX(), b.midY()));
        ring->layer().setCornerRadius(side * 0.5);
    }
}

void ThemeCollectionViewCell::prepareForReuse() {
    KVOCollectionViewCell::prepareForReuse();
    // Only the scale is put back here; the alpha follows when the next setIsCurrentTheme is
    // observed.
    if (UIView* ring = selectionIndicatorView()) ring->setTransform(CGAffineTransformIdentity);
}

void ThemeCollectionViewCell::tapGestureFired(UIGestureRecognizer& recognizer) {
    if (recognizer.state() != UIGestureRecognizerState::Ended) return;
    // Keeps the cell alive to the end of the method, even if the delegate drops the last other
    // reference to it.
    auto self = weak_from_this().lock();
    setIsCurrentTheme(true);
    // A copy, so the delegate's argument stays valid if it gives this cell another theme during
    // the call.
    const Dictionary chosen = themeDictionary_;
    if (auto listener = delegate()) listener->themeCollectionViewCell(*this, chosen);
    showIndicator(true);
}

void ThemeCollectionViewCell::showIndicator(bool animated) {
    // Written to the field directly: through the setter the observer would set the alpha at once
    // and leave nothing to fade.
    isCurrentTheme_ = true;
    animateIndicator(true, animated);
}

void ThemeCollectionViewCell::hideIndicator(bool animated) {
    isCurrentTheme_ = false;
    animateIndicator(false, animated);
}

void ThemeCollectionViewCell::animateIndicator(bool shown, bool animated) {
    std::shared_ptr<UIView> ring = selectionIndicatorView_.lock();
    if (!ring) return;
    // Holds the ring by a shared pointer, so it outlives the cell's weak outlet for as long as the
    // block is kept.
    auto change = [ring, shown] {
        ring->setTransform(shown ? CGAffineTransformIdentity
                                 : CGAffineTransformMakeScale(kIndicatorHiddenScale, kIndicatorHiddenScale));
        ring->setAlpha(shown ? 1 : 0);
    };
    if (!animated) {
        UIView::performWithoutAnimation(change);
        return;
    }
    // The ring's one key frame spans the whole animation: its scale and
    // alpha move together from where they are.
    UIView::animateWithDuration(kIndicatorDuration, 0,
                                UIViewAnimationOptionBeginFromCurrentState |
                                    UIViewAnimationOptionAllowUserInteraction,
                                change);
}

} // namespace vantle
