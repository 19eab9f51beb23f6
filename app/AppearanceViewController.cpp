/*
 * Runs the settings page where the user picks a theme, a keyboard size and whether the spacebar
 * row shows, with a small phone picture that previews the result. A touch saves the choice,
 * redraws the preview and tells the keyboard extension by briefly writing a notification into a
 * hidden text field, which the keyboard reads before the cursor. viewDidLoad sorts the themes
 * once, and that order is shared by the table sections, the swatches inside them and the search
 * for the current theme. Changes made elsewhere arrive through the settings notification and
 * update the same buttons and preview without being saved again. Callbacks that run later hold the
 * screen weakly, so they do nothing once it is gone.
 */
#include "AppearanceViewController.h"

#include "PageTabItem.h"
#include "ThemeRowTableViewCell.h"

#include <UIColorVantle.h>
#include <VantleExtensionSetupStatus.h>
#include <VantleNotifications.h>
#include <VantleSettingsManager.h>

#include <Error.h>
#include <UISeconds.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace vantle {

namespace {

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts to unsigned char are needed since tolower is undefined for negative values, which a plain
// char above 127 can be.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The sort key of one theme. A theme that is missing, or whose "order" is absent or neither a
// number nor a string, counts as 0 and so sorts ahead of those with a positive order.
double orderOf(const Dictionary& themes, const std::string& key) {
    auto it = themes.find(key);
    if (it == themes.end()) return 0;
    const Value* order = it->second.find("order");
    return order && (order->isNumber() || order->isString()) ? order->doubleValue() : 0;
}

// Text for the exception in sizeButtonFor: a missing setting reads "(null)", a string stands as it
// is, and any other value goes through describe.
std::string describeSize(const std::optional<Value>& size) {
    if (!size) return "(null)";
    if (const std::string* text = size->string()) return *text;
    return describe(*size);
}

} // namespace

AppearanceViewController::AppearanceViewController() {
    setTabBarItem(makePageTabItem("Appearance Tab Off", "Appearance Tab On", "Appearance Tab"));
}

AppearanceViewController::~AppearanceViewController() {
    // This takes out the observers of both notifications, whether or not the page is still on
    // screen.
    NotificationCenter::defaultCenter().removeObserver(this);
    pendingUnhide_.cancel();
    // The table and its rows' collections outlive nothing of this screen's
    // but may outlive the screen itself.
    if (auto table = rowTableView_.lock()) {
        for (const auto& cell : table->visibleCells())
            if (auto* row = dynamic_cast<ThemeRowTableViewCell*>(cell.get()))
                if (UICollectionView* swatches = row->collectionView()) {
                    // cellForRowAtIndexPath gave each collection a raw pointer to this screen, so
                    // it must be cleared here or a surviving row would call into a destroyed
                    // object. The table's own pointers below are cleared for the same reason.
                    swatches->setDataSource(nullptr);
                    swatches->setDelegate(nullptr);
                }
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

// Works only while a shared_ptr owns the screen, so it can't be called from the constructor or the
// destructor.
std::weak_ptr<AppearanceViewController> AppearanceViewController::weakSelf() {
    return std::static_pointer_cast<AppearanceViewController>(shared_from_this());
}

// The views are kept weakly, so every use has to lock them and cope with null. A view of another
// kind than its name calls for casts to null and leaves that outlet empty. Names not listed here
// go to the base class alone.
void AppearanceViewController::connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view) {
    VNViewController::connectOutlet(name, view);
    auto button = std::dynamic_pointer_cast<UIButton>(view);
    if (name == "scrollView") scrollView_ = std::dynamic_pointer_cast<UIScrollView>(view);
    else if (name == "scrollViewContentsContainerView") contents_ = view;
    else if (name == "rowTableView") rowTableView_ = std::dynamic_pointer_cast<UITableView>(view);
    else if (name == "largeTextButton") large_ = button;
    else if (name == "smallTextButton") small_ = button;
    else if (name == "mediumTextButton") medium_ = button;
    else if (name == "spacebarButton") spacebar_ = button;
    else if (name == "miniButton") mini_ = button;
    else if (name == "screenView") screenView_ = view;
    else if (name == "phoneLetterImageView") phoneLetter_ = std::dynamic_pointer_cast<UIImageView>(view);
    else if (name == "phoneKeyboardView") phoneKeyboard_ = view;
    else if (name == "phoneSpacebarView") phoneSpacebar_ = view;
    else if (name == "phoneSpacebarColorView") phoneSpacebarColor_ = view;
}

// --- Load, appearance, layout ------------------------------------------------------------

void AppearanceViewController::viewDidLoad() {
    VNViewController::viewDidLoad();
    std::shared_ptr<UIScrollView> scroll = scrollView_.lock();
    if (scroll) scroll->setBackgroundColor(UIColorVantle::vantleGray());

    // The lists hold just the buttons that were connected, and are emptied first so that loading
    // again can't enter a button twice.
    textButtons_.clear();
    for (const auto& weak : {large_, small_, medium_})
        if (auto button = weak.lock()) textButtons_.push_back(button);
    spacebarButtons_.clear();
    for (const auto& weak : {spacebar_, mini_})
        if (auto button = weak.lock()) spacebarButtons_.push_back(button);
    // The border colour set here is provisional: setDefaults, later in viewDidLoad, makes it dark
    // gray for the chosen button and clear for the others.
    auto outline = [](UIButton& button) {
        button.layer().setCornerRadius(14);
        button.layer().setBorderWidth(1);
        button.layer().setBorderColor(button.titleLabel().textColor());
    };
    for (const auto& button : textButtons_) {
        outline(*button);
        button->addTarget(this, [this](UIControl& sender, const UIEvent*) {
            sizingButtonsTouched(static_cast<UIButton&>(sender));
        }, UIControlEventTouchUpInside);
    }
    for (const auto& button : spacebarButtons_) {
        outline(*button);
        button->addTarget(this, [this](UIControl& sender, const UIEvent*) {
            spacebarButtonsTouched(static_cast<UIButton&>(sender));
        }, UIControlEventTouchUpInside);
    }

    ThemeManager& themeManager = ThemeManager::sharedManager();
    themeManager.subscribe(this);
    // themes_ and sortedThemeKeys_ are filled together and must stay in step, because
    // setupThemeCell looks up each sorted key with at(), which throws for an absent one.
    themes_ = themeManager.getThemes();
    sortedThemeKeys_.clear();
    for (const auto& [key, entry] : themes_) sortedThemeKeys_.push_back(key);
    // A stable sort, so themes with equal order keep the sequence in which themes_ lists them. For
    // orders 2, 1, 1 the second theme comes first, then the third, then the first.
    std::stable_sort(sortedThemeKeys_.begin(), sortedThemeKeys_.end(),
                     [this](const std::string& a, const std::string& b) {
                         return orderOf(themes_, a) < orderOf(themes_, b);
                     });

    if (auto table = rowTableView_.lock()) {
        table->setDataSource(this);
        table->setDelegate(this);
        // The table is made as tall as all its sections, and the surrounding scroll view does the
        // scrolling.
        table->setScrollEnabled(false);
        table->setBackgroundColor(UIColorVantle::vantleGray());
        table->registerClass([](const std::string&) { return ThemeRowTableViewCell::fromNib(); },
                             ThemeRowTableViewCell::kReuseIdentifier);
        // The constraint starts at the table's present height; viewDidLayoutSubviews gives it the
        // real one, worked out from the number of sections.
        tableViewHeightConstraint_ = NSLayoutConstraint::constraintWithItem(
            table.get(), NSLayoutAttribute::Height, NSLayoutRelation::Equal, nullptr,
            NSLayoutAttribute::NotAnAttribute, 1, table->frame().size.height);
        tableViewHeightConstraint_->setActive(true);
    }

    addTextfieldWithPlaceholder("Check it out!", scroll, UIScrollViewKeyboardDismissMode::None, true);
    // This must come after the button lists and the sorted keys are filled: it outlines buttons
    // from those lists and finds the current swatch by its place among the keys.
    setDefaults();
    // The observer gets a weak pointer, as a shared one would keep the screen alive for as long as
    // the notification centre holds the block.
    std::weak_ptr<AppearanceViewController> weak = weakSelf();
    NotificationCenter::defaultCenter().addObserver(
        this, VANTLE_SETTINGS_DidChangeNotification, [weak](const Notification& notification) {
            if (auto me = weak.lock()) me->settingsChanged(notification);
        });
}

void AppearanceViewController::viewDidAppear(bool animated) {
    VNViewController::viewDidAppear(animated);
    // Guards against two appearances with no disappearance between them, which would otherwise
    // register the restart observer twice and send every state twice.
    if (observingRestart_) return;
    observingRestart_ = true;
    std::weak_ptr<AppearanceViewController> weak = weakSelf();
    NotificationCenter::defaultCenter().addObserver(
        this, VantleFileManagerRestart, [weak](const Notification& notification) {
            if (auto me = weak.lock()) me->vantleDidBecomeActive(notification);
        });
}

void AppearanceViewController::viewDidDisappear(bool animated) {
    VNViewController::viewDidDisappear(animated);
    observingRestart_ = false;
    // Only the restart observer goes. The settings observer stays until the destructor, so the
    // preview follows changes made while the page is off screen.
    NotificationCenter::defaultCenter().removeObserver(this, VantleFileManagerRestart);
}

void AppearanceViewController::viewDidLayoutSubviews() {
    VNViewController::viewDidLayoutSubviews();
    auto table = rowTableView_.lock();
    if (table && tableViewHeightConstraint_) {
        // On a phone three sections need 3 * 57 = 171 points. If the table's frame was 200 high,
        // change is -29 and whatever starts at or below its old bottom edge moves up by 29. On the
        // next layout change is 0, so nothing is shifted a second time.
        const double height = numberOfSectionsInTableView(*table) * AppearanceLayout::current().sectionHeight;
        tableViewHeightConstraint_->setConstant(height);
        const CGRect frame = table->frame();
        const double change = height - frame.size.height;
        if (change != 0) {
            // What stands below the table moves with its bottom edge.
            if (UIView* container = table->superview())
                for (const auto& sibling : container->subviews())
                    if (sibling.get() != table.get() && sibling->frame().origin.y >= frame.maxY()) {
                        CGRect moved = sibling->frame();
                        moved.origin.y += change;
                        sibling->setFrame(moved);
                    }
            table->setFrame(CGRectMake(frame.origin.x, frame.origin.y, frame.size.width, height));
        }
    }
    if (auto scroll = scrollView_.lock())
        if (auto contents = contents_.lock()) {
            // The contents grow to reach the lowest subview but never shrink here, and the scroll
            // view's content size follows. This has to run after the views below the table have
            // moved, or the old bottom would be measured.
            double bottom = 0;
            for (const auto& view : contents->subviews()) bottom = std::max(bottom, view->frame().maxY());
            CGRect frame = contents->frame();
            frame.size.height = std::max(frame.size.height, bottom);
            contents->setFrame(frame);
            scroll->setContentSize(frame.size);
        }
    // The preview's positions are computed from the screen view's height, which layout may just
    // have changed.
    refreshKeyboardState(true);
}

void AppearanceViewController::didGainFocus(UIViewController&, bool focus) {
    if (focus) {
        // The choices are read again from the settings on each gain of focus, before the keyboard
        // is raised.
        setDefaults();
        showKeyboard();
    } else {
        hideKeyboard();
    }
}

void AppearanceViewController::didUpdateToTheme(ThemeManager&, const std::string&) {}

// --- Current theme -----------------------------------------------------------------------

int AppearanceViewController::currentThemeIndex() const {
    // The match ignores case, since the manager's name may be written differently from the key. An
    // unknown name gives 0, so the first theme then counts as current.
    const std::string& current = ThemeManager::sharedManager().currentTheme();
    for (std::size_t i = 0; i < sortedThemeKeys_.size(); ++i)
        if (equalsIgnoringCase(sortedThemeKeys_[i], current)) return static_cast<int>(i);
    return 0;
}

// Turns the flat index into a swatch place: the item is the column and the section is the table
// section. With five themes a row, index 7 would be item 2 of section 1. cellForItemAtIndexPath
// does the reverse.
NSIndexPath AppearanceViewController::indexPathForCurrentTheme() const {
    const int index = currentThemeIndex();
    return NSIndexPath::indexPathForItem(index % kThemesPerRow, index / kThemesPerRow);
}

// Takes two steps, as the swatches are nested: first the table row of the theme's section, then
// the item in that row's collection, where the section is 0. The result is null when the row or
// swatch has no cell at the moment, so callers must check it.
ThemeCollectionViewCell* AppearanceViewController::getCurrentThemeCell() const {
    auto table = rowTableView_.lock();
    if (!table) return nullptr;
    const NSIndexPath position = indexPathForCurrentTheme();
    auto row = std::dynamic_pointer_cast<ThemeRowTableViewCell>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, position.section())));
    UICollectionView* swatches = row ? row->collectionView() : nullptr;
    if (!swatches) return nullptr;
    auto cell = swatches->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(position.item(), 0));
    return dynamic_cast<ThemeCollectionViewCell*>(cell.get());
}

// --- Settings ---------------------------------------------------------------------------------

bool AppearanceViewController::storedSpacebar() const {
    std::optional<Value> value = VantleSettingsManager::sharedSettingsManager().getSetting(VANTLE_SETTINGS_SPACEBAR_ROW);
    return value && value->boolValue();
}

// Gives an empty string when the setting is absent or not a string; the preview then uses the base
// height.
std::string AppearanceViewController::storedKeyboardSize() const {
    std::optional<Value> value =
        VantleSettingsManager::sharedSettingsManager().getSetting(VANTLE_SETTINGS_KEYBOARD_SIZE);
    return value && value->isString() ? *value->string() : std::string();
}

// Throws InvalidKeyboardSize for a missing, non-string or unknown size, with "<(null)>" as the
// reason when it is missing. One of the three sizes must therefore be stored before setDefaults
// runs, which viewDidLoad already does. The button returned may itself be null if its outlet isn't
// connected.
UIButton* AppearanceViewController::sizeButtonFor(const std::optional<Value>& size) const {
    const std::string* name = size ? size->string() : nullptr;
    if (name && *name == VANTLE_KEYBOARD_SIZE_SMALL) return smallTextButton();
    if (name && *name == VANTLE_KEYBOARD_SIZE_ORIGINAL) return mediumTextButton();
    if (name && *name == VANTLE_KEYBOARD_SIZE_LARGE) return largeTextButton();
    throw NamedException("InvalidKeyboardSize", "<" + describeSize(size) + ">");
}

void AppearanceViewController::setDefaults() {
    if (ThemeCollectionViewCell* cell = getCurrentThemeCell()) cell->showIndicator(false);
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    // The same setting decides both the outlined button here and the preview's height below, so
    // the two agree.
    updateSizingButtonsUI(sizeButtonFor(settings.getSetting(VANTLE_SETTINGS_KEYBOARD_SIZE)));
    updateSpacebarButtonsUI(storedSpacebar() ? spacebarButton() : miniButton());
    refreshKeyboardState(false);
}

void AppearanceViewController::settingsChanged(const Notification& notification) {
    const Dictionary* changed = notification.object.dictionary();
    if (!changed) return;
    // Starts from the values the preview last settled on, so a notification naming just one
    // setting leaves the other as shown. If only the spacebar row changed, the size stays that of
    // the last preview.
    std::string size = tempKeyboardSize_;
    bool showSpacebar = tempShowSpacebar_;
    for (const auto& [key, value] : *changed) {
        if (key == VANTLE_SETTINGS_KEYBOARD_SIZE) {
            updateSizingButtonsUI(sizeButtonFor(value));
            // The dereference relies on the line above: sizeButtonFor has thrown by now unless
            // value is one of the three known strings.
            size = *value.string();
        } else if (key == VANTLE_SETTINGS_SPACEBAR_ROW) {
            showSpacebar = value.boolValue();
            updateSpacebarButtonsUI(showSpacebar ? spacebarButton() : miniButton());
        }
    }
    if (!changed->empty()) refreshKeyboardState(false, showSpacebar, size);
}

// After a restart the extension is told all three states again. That puts three notifications in
// the field, each with its own removal, while only the last send's unhiding remains due.
void AppearanceViewController::vantleDidBecomeActive(const Notification&) {
    updateExtensionStateTheme(ThemeManager::sharedManager().currentTheme());
    updateExtensionStateSize();
    updateExtensionStateSpacebar();
}

// --- Choices --------------------------------------------------------------------------------------

void AppearanceViewController::updateSizingButtonsUI(UIButton* button) {
    for (const auto& each : textButtons_)
        each->layer().setBorderColor(each.get() == button ? UIColorVantle::vantleDarkGray()
                                                          : UIColor::clearColor());
}

void AppearanceViewController::updateSpacebarButtonsUI(UIButton* button) {
    for (const auto& each : spacebarButtons_)
        each->layer().setBorderColor(each.get() == button ? UIColorVantle::vantleDarkGray()
                                                          : UIColor::clearColor());
}

void AppearanceViewController::sizingButtonsTouched(UIButton& sender) {
    const char* size = nullptr;
    if (&sender == largeTextButton()) size = VANTLE_KEYBOARD_SIZE_LARGE;
    else if (&sender == mediumTextButton()) size = VANTLE_KEYBOARD_SIZE_ORIGINAL;
    else if (&sender == smallTextButton()) size = VANTLE_KEYBOARD_SIZE_SMALL;
    // A sender that is none of the three buttons changes nothing.
    if (!size) return;
    // Keeps the screen alive to the end of the method, whatever the calls below set off.
    auto self = shared_from_this();
    updateSizingButtonsUI(&sender);
    VantleSettingsManager::sharedSettingsManager().saveSetting(VANTLE_SETTINGS_KEYBOARD_SIZE, Value(size));
    // The save has to come first, because both this call and the preview read the size back from
    // the settings manager.
    updateExtensionStateSize();
    refreshKeyboardState(true);
}

void AppearanceViewController::spacebarButtonsTouched(UIButton& sender) {
    auto self = shared_from_this();
    updateSpacebarButtonsUI(&sender);
    // Any button other than the spacebar one stores false.
    VantleSettingsManager::sharedSettingsManager().saveSetting(VANTLE_SETTINGS_SPACEBAR_ROW,
                                                               Value(&sender == spacebarButton()));
    refreshKeyboardState(true);
    updateExtensionStateSpacebar();
}

void AppearanceViewController::themeCollectionViewCell(ThemeCollectionViewCell&, const Dictionary& didSelectTheme) {
    // setupThemeCell gives each swatch a dictionary with a single entry, its key being the theme's
    // name, or an empty one for a place without a theme.
    if (didSelectTheme.empty()) return;
    auto self = shared_from_this();
    // The name is copied, so it doesn't depend on the caller's dictionary during the calls that
    // follow.
    const std::string theme = didSelectTheme.begin()->first;
    // The old ring must be hidden before setCurrentTheme, since getCurrentThemeCell goes by the
    // manager's current theme and would afterwards find the new swatch.
    if (ThemeCollectionViewCell* current = getCurrentThemeCell()) current->hideIndicator(true);
    updateExtensionStateTheme(theme);
    ThemeManager::sharedManager().setCurrentTheme(theme, {}, true);
    refreshKeyboardState(true);
}

void AppearanceViewController::updateExtensionStateTheme(const std::string& theme) {
    sendExtensionNotification(VantleNotifications::themePayload(theme));
}

void AppearanceViewController::updateExtensionStateSize() {
    sendExtensionNotification(storedKeyboardSize());
}

void AppearanceViewController::updateExtensionStateSpacebar() {
    sendExtensionNotification(storedSpacebar() ? VANTLE_PAYLOAD_SPACEBAR_ON : VANTLE_PAYLOAD_SPACEBAR_OFF);
}

// --- Notifications through the field ---------------------------------------------------------------

void AppearanceViewController::sendExtensionNotification(const std::string& payload) {
    // An unhiding still due from an earlier send would show the field while this notification is
    // in it. Cancelling it leaves the text hidden until the last send's delay has passed.
    pendingUnhide_.cancel();
    const std::shared_ptr<UITextField>& field = realTextfield();
    if (!field) return;
    // Has to be read before showKeyboard, so that it tells whether the keyboard was already up
    // when the send began; the delay below depends on it.
    const bool wasFirstResponder = field->isFirstResponder();
    showKeyboard();
    hideTextviewContents();
    // The insertion point goes to the end, just after the notification:
    // the keyboard reads it from the text before the cursor.
    field->setText(field->text() + VantleNotifications::createNotificationWithPayload(payload));
    const RunLoop::Duration delay =
        durationFromSeconds(wasFirstResponder ? kRemovalWhenRaised : kRemovalWhenRaising);
    std::weak_ptr<AppearanceViewController> weak = weakSelf();
    // Each send takes out one notification of its own: earlier removals stay due.
    RunLoop::main().postAfter(delay, [weak] {
        if (auto me = weak.lock()) me->clearNotification();
    });
    // Posted after the removal with the same delay, and kept in pendingUnhide_ so that the next
    // send can cancel it. The removal has no such handle and can't be cancelled.
    pendingUnhide_ = RunLoop::main().postAfter(delay, [weak] {
        if (auto me = weak.lock()) me->unhideTextviewContents();
    });
}

// Takes out the first notification in the text, which is the oldest since sends append at the end.
// The user's own text stays; if the stripping yields no string, the field is emptied.
void AppearanceViewController::clearNotification() {
    if (const std::shared_ptr<UITextField>& field = realTextfield())
        field->setText(VantleNotifications::stringByStrippingFirstNotificationFromString(field->text())
                           .value_or(std::string()));
}

void AppearanceViewController::hideTextviewContents() {
    const std::shared_ptr<UITextField>& field = realTextfield();
    if (!field) return;
    // The colours change at once while the alpha fades, so the notification's characters are
    // invisible from the start and not just at the end of the fade.
    field->setTextColor(UIColor::clearColor());
    field->setTintColor(UIColor::clearColor());
    // The block holds its own pointer, as the reference above may not outlive this call.
    std::shared_ptr<UITextField> shown = field;
    UIView::animateWithDuration(kFieldFadeDuration, 0, UIViewAnimationOptionBeginFromCurrentState,
                                [shown] { shown->setAlpha(0); });
}

void AppearanceViewController::unhideTextviewContents() {
    const std::shared_ptr<UITextField>& field = realTextfield();
    if (!field) return;
    field->setTextColor(UIColor::blackColor());
    field->setTintColor(UIColorVantle::widgetTintColor());
    std::shared_ptr<UITextField> shown = field;
    UIView::animateWithDuration(kFieldFadeDuration, 0, UIViewAnimationOptionBeginFromCurrentState,
                                [shown] { shown->setAlpha(1); });
}

// --- The preview ----------------------------------------------------------------------------------

void AppearanceViewController::refreshKeyboardState(bool animated) {
    // Previews what is stored. settingsChanged uses the longer form instead, with the values that
    // its notification carries.
    refreshKeyboardState(animated, storedSpacebar(), storedKeyboardSize());
}

void AppearanceViewController::refreshKeyboardState(bool animated, bool showSpacebar,
                                                    const std::string& keyboardSize) {
    std::shared_ptr<UIView> spacebar = phoneSpacebar_.lock();
    std::shared_ptr<UIView> keyboard = phoneKeyboard_.lock();
    std::shared_ptr<UIImageView> letter = phoneLetter_.lock();
    std::shared_ptr<UIView> screen = screenView_.lock();
    // The preview needs all four views; the spacebar's colour view alone is optional.
    if (!spacebar || !keyboard || !letter || !screen) return;
    const CGRect spacebarFrame = spacebar->frame();
    const CGRect keyboardFrame = keyboard->frame();
    const CGRect letterFrame = letter->frame();
    const double screenHeight = screen->frame().size.height;

    // The layout is built from the bottom up. A hidden spacebar row isn't removed but placed just
    // below the screen's lower edge, so it can slide in and out.
    const double spacebarTop = showSpacebar ? screenHeight - spacebarFrame.size.height : screenHeight;
    double keyboardHeight = AppearanceLayout::current().keyboardBaseHeight;
    if (keyboardSize == VANTLE_KEYBOARD_SIZE_LARGE) keyboardHeight += kPreviewSizeStep;
    if (keyboardSize == VANTLE_KEYBOARD_SIZE_SMALL) keyboardHeight -= kPreviewSizeStep;
    // Without the spacebar row the keyboard takes over its height, so its top stays put. On a
    // phone at the original size, with a screen 200 high and a row of 20, the keyboard runs from
    // 156 to 180 with the row and from 156 to 200 without it.
    if (!showSpacebar) keyboardHeight += spacebarFrame.size.height;
    const double keyboardTop = spacebarTop - keyboardHeight;

    std::shared_ptr<UIView> spacebarColour = phoneSpacebarColor_.lock();
    // Captures by value, since the animation may run the block after this method has returned. The
    // frames in it are those read above.
    auto change = [=] {
        spacebar->setFrame(CGRectMake(spacebarFrame.origin.x, spacebarTop, spacebarFrame.size.width,
                                      spacebarFrame.size.height));
        keyboard->setFrame(
            CGRectMake(keyboardFrame.origin.x, keyboardTop, keyboardFrame.size.width, keyboardHeight));
        // The letter picture's height is set to the keyboard's top, so it gives up or gains room
        // as the keyboard changes size.
        letter->setFrame(
            CGRectMake(letterFrame.origin.x, letterFrame.origin.y, letterFrame.size.width, keyboardTop));
        const std::optional<UIColor> grey = UIColorVantle::colorWithHexString(kPreviewKeyboardColor);
        keyboard->setBackgroundColor(grey);
        if (spacebarColour) spacebarColour->setBackgroundColor(grey);
    };
    std::weak_ptr<AppearanceViewController> weak = weakSelf();
    // The values count as shown only when the change is over, and the flag passed in is ignored.
    // Until then settingsChanged still starts from the previous ones.
    auto finished = [weak, keyboardSize, showSpacebar](bool) {
        if (auto me = weak.lock()) {
            me->tempKeyboardSize_ = keyboardSize;
            me->tempShowSpacebar_ = showSpacebar;
        }
    };
    if (animated) {
        UIView::animateWithDuration(kPreviewDuration, 0, UIViewAnimationOptionBeginFromCurrentState,
                                    change, finished);
        return;
    }
    UIView::performWithoutAnimation(change);
    // As after an animation: once the current event is over.
    RunLoop::main().post([finished] { finished(true); });
}

// --- The swatch table -------------------------------------------------------------------------------

int AppearanceViewController::numberOfSectionsInTableView(UITableView&) {
    // The cast to double keeps the fraction for ceil to round up: with five themes a row, 11
    // themes give 2.2 and so 3 sections, where whole-number division would give 2. No themes give
    // no sections.
    return static_cast<int>(std::ceil(static_cast<double>(sortedThemeKeys_.size()) / kThemesPerRow));
}

// Each section holds one row, and that row holds a collection with kThemesPerRow swatches.
int AppearanceViewController::numberOfRowsInSection(UITableView&, int) {
    return 1;
}

std::optional<double> AppearanceViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
    // This is 6 points less than the sectionHeight used for the table's total, on both phone and
    // pad; the rest belongs to the section's spacing.
    return AppearanceLayout::current().swatchRowHeight;
}

std::shared_ptr<UITableViewCell> AppearanceViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                 const NSIndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ThemeRowTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(ThemeRowTableViewCell::kReuseIdentifier, indexPath));
    if (!cell) return nullptr;
    if (UICollectionView* swatches = cell->collectionView()) {
        const AppearanceLayout layout = AppearanceLayout::current();
        // The width of all swatches with the gaps between them, one gap fewer than swatches. For
        // five on a phone that is 5 * 47 + 4 * 1 = 239.
        const double width = kThemesPerRow * layout.swatchSize + (kThemesPerRow - 1) * layout.swatchSpacing;
        const double rowWidth = tableView.bounds().size.width;
        // Centred in the row. In a table narrower than the swatches the left edge stays at 0
        // instead of going negative.
        swatches->setFrame(CGRectMake(std::max(0.0, (rowWidth - width) / 2),
                                      (layout.swatchRowHeight - layout.swatchSize) / 2, width,
                                      layout.swatchSize));
        swatches->setDataSource(this);
        swatches->setDelegate(this);
        // The tag tells cellForItemAtIndexPath which table section the collection stands for, as
        // its own index path gives only the place in the row. It must be set before reloadData,
        // above all on a reused row that still carries another section's tag.
        swatches->setTag(indexPath.section());
        swatches->reloadData();
    }
    return cell;
}

int AppearanceViewController::numberOfItemsInSection(UICollectionView&, int) {
    // The full count even for a short last row; setupThemeCell hides the places left over.
    return kThemesPerRow;
}

std::shared_ptr<UICollectionViewCell> AppearanceViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(
        ThemeRowTableViewCell::kSwatchReuseIdentifier, indexPath);
    if (auto* swatch = dynamic_cast<ThemeCollectionViewCell*>(cell.get()))
        setupThemeCell(*swatch, collectionView.tag() * kThemesPerRow + indexPath.item());
    return cell;
}

bool AppearanceViewController::shouldSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) {
    // The collection's own selection is off. A choice arrives from the cell itself, through
    // themeCollectionViewCell.
    return false;
}

std::optional<CGSize> AppearanceViewController::sizeForItemAtIndexPath(UICollectionView&, const NSIndexPath&) {
    const double side = AppearanceLayout::current().swatchSize;
    return CGSizeMake(side, side);
}

std::optional<double> AppearanceViewController::minimumLineSpacingForSectionAtIndex(UICollectionView&, int) {
    return AppearanceLayout::current().swatchSpacing;
}

std::optional<double> AppearanceViewController::minimumInteritemSpacingForSectionAtIndex(UICollectionView&,
                                                                                         int) {
    return AppearanceLayout::current().swatchSpacing;
}

// Swatch cells are reused, so both branches set the theme, the current mark and the hidden state;
// otherwise a cell would keep what its former place left in it.
void AppearanceViewController::setupThemeCell(ThemeCollectionViewCell& cell, int atIndex) {
    if (atIndex < 0 || atIndex >= static_cast<int>(sortedThemeKeys_.size())) {
        // A short last row: the place shows no theme.
        cell.setThemeDictionary({});
        cell.setIsCurrentTheme(false);
        cell.setHidden(true);
        return;
    }
    cell.setHidden(false);
    const std::string& key = sortedThemeKeys_[static_cast<std::size_t>(atIndex)];
    cell.setThemeDictionary(Dictionary{{key, themes_.at(key)}});
    // Which swatch is current is read from the theme's own place in the
    // table, so one ring shows in one row only.
    cell.setIsCurrentTheme(atIndex == currentThemeIndex());
    // The pointer shares ownership with the screen but points at its delegate part, which lets the
    // cell hold the screen through the delegate type alone.
    cell.setDelegate(std::shared_ptr<ThemeCollectionViewCellDelegate>(
        shared_from_this(), static_cast<ThemeCollectionViewCellDelegate*>(this)));
}

} // namespace vantle
