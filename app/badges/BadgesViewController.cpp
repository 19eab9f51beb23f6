/*
 * Runs a table page with link rows in its first section and, in its second, one row holding a
 * collection of badge cards. The badges sit sorted in badges_, which the item count, the cards and
 * that row's height all read, so a change in their number must reload the table as well as the
 * collection. viewDidLoad relies on connectOutlet having stored the views by then. Detection runs
 * when the page appears, gains focus, comes back to the foreground as the selected tab or
 * completes a share, and its reload is posted to the main run loop.
 */
#include "BadgesViewController.h"

#include "BadgeCheck.h"
#include "EventManager.h"

#include <CoreDataStack.h>
#include <InformationLinks.h>
#include <Sharing.h>
#include <UIColorVantle.h>
#include <VantleExtensionSetupStatus.h>

#include <Log.h>
#include <NotificationCenter.h>
#include <RunLoop.h>
#include <UIApplication.h>
#include <UICellAccessoryView.h>
#include <UIDevice.h>
#include <UIImage.h>
#include <UIStoryboard.h>

#include <algorithm>
#include <cmath>

namespace vantle {

namespace {

constexpr const char* kLogCategory = "badges";
constexpr const char* kShareImageName = "Share Image";
constexpr double kPhoneSpacing = 7;
constexpr double kHeaderAlpha = 0.8;

// Holds the one reader that all pages share. Being a static inside a function, it exists by the
// time anyone sets or reads it. It is empty until set, so callers test it before the call.
BadgesViewController::SelectedIndexReader& selectedIndexReader() {
    static BadgesViewController::SelectedIndexReader reader;
    return reader;
}

// A missing picture gives null before any property is touched. Template mode makes the picture a
// shape drawn in the tint colour in place of its own colours.
std::shared_ptr<UIImage> templateImage(std::string_view name, const std::string& label) {
    std::shared_ptr<UIImage> image = UIImage::imageNamed(name);
    if (!image) return nullptr;
    image = image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate);
    image->setAccessibilityLabel(label);
    return image;
}

// The app speaks English only: a text's localization is the text itself.
std::string localized(std::string text) {
    return text;
}

// The alpha is applied last, so the theme's colour and the fallback grey both end up at 0.8.
UIColor widgetTint() {
    // A theme without a widget colour draws in the app's dark grey.
    return UIColorVantle::widgetTintColor()
        .value_or(UIColorVantle::vantleDarkGray())
        .colorWithAlphaComponent(kHeaderAlpha);
}

// The text around the maker's handle in a badge's share message.
struct SharePhrase {
    std::string_view badgeIdentifier;
    std::string_view before;
    std::string_view after;
};

// A row whose words equal the defaults in shareMessageForBadge, such as the Meta one, still
// counts: only a matching row puts the badge's own title into the message.
constexpr SharePhrase kSharePhrases[] = {
    {"com.vantle.badge.Integration", "for linking 1 personalization source to ", " keyboard."},
    {"com.vantle.badge.Synergy", "for linking 4 personalization sources to ", " keyboard"},
    {"com.vantle.badge.DashSwiper", "for swiping 100 yards with ", "."},
    {"com.vantle.badge.SprintSwiper", "for swiping 1000 yards with ", "."},
    {"com.vantle.badge.MarathonSwiper", "for swiping 1 mile with ", "."},
    {"com.vantle.badge.Loyalty", "for using ", " keyboard on Android for 3 days in a row!"},
    {"com.vantle.badge.PowerUser", "or using ", " keyboard on Android for 7 days in a row!"},
    {"com.vantle.badge.KingOfKeyboards", "for using ", " keyboard on Android for 21 days in a row"},
    {"com.vantle.badge.EyesFree", "for ", " autocorrecting all letters in 200 words!"},
    {"com.vantle.badge.BlurredLines", "for ", " autocorrecting all letters in 500 words!"},
    {"com.vantle.badge.FluentInGibberish", "for ", " autocorrecting all letters in 1000 words!"},
    {"com.vantle.badge.VantleExpert", "using ", "!"},
    {"com.vantle.badge.VantleBird", "using ", "!"},
    {"com.vantle.badge.Bilingual", "using ", "!"},
    {"com.vantle.badge.SocialButterfly", "using ", "!"},
    {"com.vantle.badge.Twittastic", "using ", "!"},
    {"com.vantle.badge.Lexicon", "using ", "!"},
    {"com.vantle.badge.Meta", "using ", "!"},
    {"com.vantle.badge.EmojiFanatic", "using ", "!"},
    {"com.vantle.badge.MiniMe", "using ", "!"},
};

// What a locked badge's action keyword leads to.
struct KeywordAction {
    std::string_view keyword;
    void (*run)(BadgesViewController& page, const BadgeCollectionViewCell& cell);
};

// Keywords are compared exactly, including case, and one that is not in this table leads nowhere.
const KeywordAction kKeywordActions[] = {
    {"tutorial",
     [](BadgesViewController& page, const BadgeCollectionViewCell&) { page.openTutorial(); }},
    {"personalization", [](BadgesViewController& page,
                           const BadgeCollectionViewCell&) { page.openPersonalization(); }},
    {"languages",
     [](BadgesViewController& page, const BadgeCollectionViewCell&) { page.openLanguages(); }},
    {"dictionary",
     [](BadgesViewController& page, const BadgeCollectionViewCell&) { page.openDictionary(); }},
    {"twitter",
     [](BadgesViewController& page, const BadgeCollectionViewCell&) { page.openTwitterURL(); }},
    {"share",
     [](BadgesViewController& page, const BadgeCollectionViewCell& cell) {
         page.openShareWithText(
             "Your phone's next keyboard - " + BadgesViewController::shortDownloadURL(), &cell);
     }},
};

} // namespace

// The reader applies to all pages, not to one, and setting an empty one makes
// applicationDidBecomeActive treat the selected tab as unknown.
void BadgesViewController::setSelectedIndexReader(SelectedIndexReader reader) {
    selectedIndexReader() = std::move(reader);
}

// The tab has an empty title, so the label on the images and on the item is what names it for
// accessibility. The item carries kPageIndex, the number applicationDidBecomeActive compares with
// the selected tab.
BadgesViewController::BadgesViewController() {
    const std::string label = localized("My Vantle Tab");
    auto item = std::make_shared<UITabBarItem>("", templateImage("My Vantle Off", label),
                                               templateImage("My Vantle On", label),
                                               static_cast<int>(kPageIndex));
    item->setAccessibilityLabel(label);
    setTabBarItem(std::move(item));
}

// The notification observer, the theme subscription and the collection's two roles were all
// registered with this page's plain pointer, so they must go before the page does. The collection
// is cleared only where it still points here, which leaves a successor's registration in place.
BadgesViewController::~BadgesViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    ThemeManager::sharedManager().unsubscribe(this);
    if (auto collection = collectionView()) {
        if (collection->dataSource() == this) collection->setDataSource(nullptr);
        if (collection->delegate() == this) collection->setDelegate(nullptr);
    }
}

// --- Settings --------------------------------------------------------------------------------

std::string BadgesViewController::microBlogHandle() {
    return informationLink(kVNMicroBlogHandleInfoKey);
}

std::string BadgesViewController::microBlogProfileDeepLink() {
    return informationLink(kVNMicroBlogAppLinkInfoKey);
}

std::string BadgesViewController::microBlogProfileURL() {
    return informationLink(kVNMicroBlogWebLinkInfoKey);
}

std::string BadgesViewController::downloadURL() {
    return informationLink(kVNDownloadLinkInfoKey);
}

std::string BadgesViewController::shortDownloadURL() {
    return informationLink(kVNShortDownloadLinkInfoKey);
}

// --- View --------------------------------------------------------------------------------------

void BadgesViewController::connectOutlet(std::string_view name,
                                         const std::shared_ptr<UIView>& view) {
    VNTableViewController::connectOutlet(name, view);
    if (!view) return;
    if (name == kCollectionViewOutlet) {
        collectionView_ = std::dynamic_pointer_cast<UICollectionView>(view);
    } else if (name == kActionCellIdentifier || name == kCellIdentifier) {
        // The scene's own copy of a card prototype: the cards shown are made
        // from its description.
        view->removeFromSuperview();
    }
    // This test goes by type, not name, so it takes in any table cell, whatever its outlet is
    // called. Once the cell is out of its superview, tableCells_ is what keeps it alive. The order
    // in which cells are connected becomes the order of the link rows.
    if (auto cell = std::dynamic_pointer_cast<UITableViewCell>(view)) {
        // The table places its cells itself, as its rows.
        view->removeFromSuperview();
        tableCells_.push_back(cell);
        // A segue named like the cell's outlet is what a tap on that row performs. The map is
        // keyed by the cell's address, which stays valid while tableCells_ holds the cell.
        for (const UIStoryboardSegueTemplate& segue : segueTemplates())
            if (segue.identifier == name) rowSegues_[cell.get()] = std::string(name);
    }
}

// Finds the cell by climbing from the collection through its superviews until one of the stored
// cells is met, so the cell needs no special name. Without a collection the result is null.
std::shared_ptr<UITableViewCell> BadgesViewController::badgesCell() const {
    auto collection = collectionView();
    for (const UIView* v = collection ? collection->superview() : nullptr; v; v = v->superview())
        for (const auto& cell : tableCells_)
            if (cell.get() == v) return cell;
    return nullptr;
}

// Every stored cell but the one around the collection, in connection order. If that one is not
// found, all cells count as links.
std::vector<std::shared_ptr<UITableViewCell>> BadgesViewController::linkCells() const {
    std::vector<std::shared_ptr<UITableViewCell>> cells;
    const auto badges = badgesCell();
    for (const auto& cell : tableCells_)
        if (cell != badges) cells.push_back(cell);
    return cells;
}

bool BadgesViewController::isPad() {
    // A device that does not say what it is counts as a phone.
    return UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::Pad;
}

// The layout's set-up and the card size both take their gap from here; they have to agree for the
// cards to fill the table row exactly.
double BadgesViewController::lineSpacing() const {
    return isPad() ? kPadLineSpacing : kPhoneSpacing;
}

// A missing context or a fetch without a result gives an empty list, not an error. Titles compare
// by character code, so "Zebra" comes before "apple", and a badge without a title counts as "" and
// comes first. The stable sort keeps badges of equal title in fetched order.
std::vector<std::shared_ptr<VNBadge>> BadgesViewController::sortedBadges() {
    std::shared_ptr<ManagedObjectContext> context = CoreDataStack::context();
    if (!context) return {};
    std::vector<std::shared_ptr<VNBadge>> badges =
        VNBadge::allBadgesInManagedObjectContext(*context).value_or(
            std::vector<std::shared_ptr<VNBadge>>{});
    std::stable_sort(badges.begin(), badges.end(), [](const auto& a, const auto& b) {
        return a->title.value_or("") < b->title.value_or("");
    });
    return badges;
}

void BadgesViewController::registerCards(UICollectionView& collection) {
    for (const char* identifier : {kActionCellIdentifier, kCellIdentifier}) {
        Error error;
        // The prototype is looked up by storyboard, page and card identifier; a page that came
        // from no storyboard takes the fallback below for both cards.
        std::optional<UIStoryboardPrototype> prototype =
            storyboard() ? UIStoryboardPrototype::find(storyboard()->name(), storyboardIdentifier(),
                                                       identifier, &error)
                         : std::nullopt;
        if (!prototype) {
            // Without its prototype a card still shows, as a bare cell.
            log(LogLevel::Warning, kLogCategory,
                std::string("no card prototype \"") + identifier + "\": " + error.description);
            // The fallback goes under the same identifier, so cellForItemAtIndexPath can dequeue
            // by that name either way.
            collection.registerClass(
                [](CGRect frame) { return std::make_shared<BadgeCollectionViewCell>(frame); },
                identifier);
            continue;
        }
        // The lambda owns the prototype, so it can go on making cards after this method has
        // returned. Instantiating takes no frame, hence the frame is set afterwards. A prototype
        // that yields something other than a collection cell gives null.
        collection.registerClass(
            [prototype =
                 std::move(*prototype)](CGRect frame) -> std::shared_ptr<UICollectionViewCell> {
                auto cell =
                    std::dynamic_pointer_cast<UICollectionViewCell>(prototype.instantiate());
                if (cell) cell->setFrame(frame);
                return cell;
            },
            identifier);
    }
}

void BadgesViewController::viewDidLoad() {
    VNTableViewController::viewDidLoad();
    // The observer holds the page weakly, so being registered does not keep it alive; a
    // notification that comes after its end finds null and is dropped. This needs the page to be
    // owned by a shared_ptr.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    NotificationCenter::defaultCenter().addObserver(
        this, UIApplicationDidBecomeActiveNotification, [weak](const Notification&) {
            if (auto me = std::static_pointer_cast<BadgesViewController>(weak.lock()))
                me->applicationDidBecomeActive();
        });
    ThemeManager::sharedManager().subscribe(this);

    view()->setBackgroundColor(UIColorVantle::vantleGray());
    for (const auto& cell : tableCells_)
        cell->setBackgroundColor(UIColorVantle::vantleGray());

    auto collection = collectionView();
    if (!collection) return;
    UICollectionViewFlowLayout& layout = collection->collectionViewLayout();
    // The cards of a row and the rows stand apart by the same gap, half of
    // it above the first row and below the last, so a row of cards takes
    // exactly one card height of the collection's row.
    const double gap = lineSpacing();
    layout.minimumLineSpacing = gap;
    layout.minimumInteritemSpacing = gap;
    layout.sectionInset = UIEdgeInsetsMake(gap / 2, gap, gap / 2, gap);
    // The card makers and the badges are in place before the collection learns its data source, so
    // its first questions already get full answers.
    registerCards(*collection);
    badges_ = sortedBadges();
    collection->setDataSource(this);
    collection->setDelegate(this);
}

void BadgesViewController::viewDidAppear(bool animated) {
    VNTableViewController::viewDidAppear(animated);
    log(LogLevel::Info, kLogCategory, "BadgeViewController viewDidAppear");
    // The first argument forces a reload even when detection finds nothing new.
    detectBadgesAndReloadTable(true, true);
}

void BadgesViewController::viewDidLayoutSubviews() {
    VNTableViewController::viewDidLayoutSubviews();
    // Section headers come and go as the table lays out; the overlay stays above them.
    if (const auto& overlay = overlayView();
        overlay && !overlay->isHidden() && overlay->superview() == view().get())
        view()->bringSubviewToFront(overlay.get());
}

// --- Detection
// ------------------------------------------------------------------------------------

void BadgesViewController::detectBadgesAndReloadTable(bool reload, bool hasFocus) {
    // Without focus nothing is detected or reloaded, so callers can pass their focus state
    // straight through.
    if (!hasFocus) return;
    const BadgeCheckResult result = BadgeCheck::detectNewBadges();
    // A failed check counts as no new badges: a forced reload still happens, an unforced one does
    // not.
    const std::int64_t newCount = result.error ? 0 : result.newCount();
    std::weak_ptr<UIViewController> weak = weak_from_this();
    // The reload runs later on the main run loop, by which time the page may be gone, hence the
    // weak pointer. With reload false, as from didGainFocus, 0 new badges change nothing while 2
    // reload the cards.
    RunLoop::main().post([weak, newCount, reload] {
        auto me = std::static_pointer_cast<BadgesViewController>(weak.lock());
        if (!me || !(newCount > 0 || reload)) return;
        auto collection = me->collectionView();
        if (!collection) return;
        // The old count has to be read before badges_ is replaced, or the comparison below would
        // find no difference.
        const std::size_t shown = me->badges_.size();
        collection->setDataSource(me.get());
        collection->setDelegate(me.get());
        me->badges_ = sortedBadges();
        // This redraws the cards only. The row around them belongs to the table, which is asked
        // again for heights only when the count has changed.
        collection->reloadData();
        // The cards' row is as tall as their number makes it.
        if (me->badges_.size() != shown) me->tableView().reloadData();
    });
}

// --- The tab container --------------------------------------------------------------------------

void BadgesViewController::didGainFocus(UIViewController& controller, bool focus) {
    (void)controller;
    // Called for both gain and loss of focus; a loss ends inside the call and then here, leaving
    // the overlay as it was.
    detectBadgesAndReloadTable(false, focus);
    if (!focus) return;
    if (VantleExtensionSetupStatus::extensionHasFullAccessFromContainer())
        hideOverlayView();
    else
        makeOverlayViewVisible();
}

void BadgesViewController::didUpdateToTheme(ThemeManager&, const std::string&) {
    // Before the view is loaded there is nothing to recolour. Headers and accessories fetch their
    // tint when they are displayed, so reloading the table is enough to apply a new theme.
    if (isViewLoaded()) tableView().reloadData();
}

void BadgesViewController::applicationDidBecomeActive() {
    log(LogLevel::Info, kLogCategory, "BadgeViewController applicationDidBecomeActive");
    // Stays empty when the page has no tab container or no reader is set. An empty optional is
    // unequal to any index, so the comparison below then ends the method, just as it does for
    // another tab.
    std::optional<std::size_t> selected;
    if (auto container = VNTabBarViewControllerAdditions::vantleTabBarViewController(*this))
        if (const SelectedIndexReader& reader = selectedIndexReader())
            selected = reader(*container);
    log(LogLevel::Info, kLogCategory,
        "selected tab: " + (selected ? std::to_string(*selected) : std::string("-1")));
    if (selected != kPageIndex) return;
    log(LogLevel::Info, kLogCategory, "Reload badges as we are coming back to the app!");
    detectBadgesAndReloadTable(true, true);
}

// --- Actions
// ---------------------------------------------------------------------------------------

void BadgesViewController::tappedActionForBadge(BadgeCollectionViewCell& cell,
                                                const std::shared_ptr<VNBadge>& badge) {
    if (!badge) return;
    // A redeemed badge shares its own message whatever its keyword says. A locked one needs its
    // action flag set and a known keyword: "languages" with the flag set opens the languages page,
    // while the same keyword without the flag does nothing.
    if (badge->isRedeemed) {
        openShareWithText(shareMessageForBadge(*badge), &cell);
        return;
    }
    if (!badge->action.value_or(false)) return;
    const std::string keyword = badge->actionKeyword.value_or("");
    for (const KeywordAction& action : kKeywordActions) {
        if (action.keyword != keyword) continue;
        action.run(*this, cell);
        return;
    }
}

// This and the next three methods perform a segue by name, so the names must match those in the
// storyboard.
void BadgesViewController::openTutorial() {
    performSegueWithIdentifier("ShowTutorial");
}

void BadgesViewController::openPersonalization() {
    performSegueWithIdentifier("ShowPersonalization");
}

void BadgesViewController::openLanguages() {
    performSegueWithIdentifier("ShowLanguages");
}

void BadgesViewController::openDictionary() {
    performSegueWithIdentifier("ShowDictionary");
}

void BadgesViewController::openTwitterURL() {
    UIApplication& application = UIApplication::sharedApplication();
    std::string url = microBlogProfileDeepLink();
    // The app link is preferred; when it is empty or no installed app can open it, the web address
    // takes its place.
    if (url.empty() || !application.canOpenURL(url)) url = microBlogProfileURL();
    // Recorded before the attempt to open, so the event counts the tap and not the outcome.
    EventManager::trackEvent(VANTLE_EVENT_FOLLOWED_TWITTER);
    if (!application.openURL(url))
        log(LogLevel::Warning, kLogCategory, "the micro-blog profile could not be opened");
}

void BadgesViewController::openShareWithText(const std::string& text,
                                             const BadgeCollectionViewCell* fromCell) {
    // The card's frame is in its superview's coordinates and has to be converted to those of the
    // page's view. With no card, or one outside the view tree, the rectangle stays zero.
    CGRect from{};
    if (fromCell && fromCell->superview())
        from = fromCell->superview()->convertRect(fromCell->frame(), view().get());
    std::weak_ptr<UIViewController> weak = weak_from_this();
    UIViewControllerSharing::showShareDialogWithMessage(
        *this, text, UIImage::imageNamed(kShareImageName), from,
        [weak](const std::optional<std::string>&, bool completed) {
            // A cancelled share neither records an event nor runs detection. A completed one is
            // recorded even if the page has gone meanwhile; only the reload needs the page.
            if (!completed) return;
            EventManager::trackEvent(VANTLE_EVENT_SHARED_VANTLE);
            if (auto me = std::static_pointer_cast<BadgesViewController>(weak.lock()))
                me->detectBadgesAndReloadTable(true, true);
        });
}

std::string BadgesViewController::shareMessageForBadge(const VNBadge& badge) {
    std::string titleWord = "Vantle";
    std::string_view before = "using ", after = "!";
    for (const SharePhrase& phrase : kSharePhrases) {
        if (phrase.badgeIdentifier != badge.badgeIdentifier) continue;
        titleWord = badge.title.value_or("");
        before = phrase.before;
        after = phrase.after;
        break;
    }
    return "I just earned the " + titleWord + " Badge " + std::string(before) + microBlogHandle() +
           std::string(after) + " - Get it at " + downloadURL();
}

// --- Table --------------------------------------------------------------------------------------

int BadgesViewController::numberOfSectionsInTableView(UITableView&) {
    return 2;
}

// The second section has its single row only if the collection was found inside a cell.
int BadgesViewController::numberOfRowsInSection(UITableView&, int section) {
    if (section == 0) return static_cast<int>(linkCells().size());
    if (section == 1) return badgesCell() ? 1 : 0;
    return 0;
}

std::shared_ptr<UITableViewCell>
BadgesViewController::cellForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
    if (indexPath.section() == 0) {
        const auto cells = linkCells();
        // A negative row turns into a huge unsigned number, so the one comparison below rejects it
        // too.
        const auto row = static_cast<std::size_t>(indexPath.row());
        return row < cells.size() ? cells[row] : nullptr;
    }
    return indexPath.section() == 1 ? badgesCell() : nullptr;
}

std::optional<std::string> BadgesViewController::titleForHeaderInSection(UITableView&,
                                                                         int section) {
    if (section == 0) return localized("My Vantle");
    if (section == 1) return localized("Badges");
    return std::nullopt;
}

// Link rows keep the base class's height. The cards' row gets a full card height for each line of
// cards, and no height when there are no badges.
std::optional<double> BadgesViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                    const NSIndexPath& indexPath) {
    if (indexPath.section() == 0)
        return VNTableViewController::heightForRowAtIndexPath(tableView, indexPath);
    if (indexPath.section() != 1) return 0.0;
    const bool pad = isPad();
    // The division is done in float so that a part-filled line rounds up: 5 badges at 2 to a line
    // give 2.5, hence 3 lines, where whole numbers would give 2.
    const float perRow = static_cast<float>(pad ? kPadCardsPerRow : kPhoneCardsPerRow);
    const float rows = std::ceil(static_cast<float>(badges_.size()) / perRow);
    return static_cast<double>(rows) * (pad ? kPadCardHeight : kPhoneCardHeight);
}

void BadgesViewController::willDisplayCell(UITableView&, UITableViewCell& cell,
                                           const NSIndexPath& indexPath) {
    if (indexPath.section() != 0) return;
    // Made anew at each display, so after a theme's reload the arrow has the current tint.
    cell.setAccessoryView(UICellAccessoryView::accessoryWithType(
        UICellAccessoryKind::FlatDisclosureIndicator, widgetTint()));
}

void BadgesViewController::willDisplayHeaderView(UITableView&, UILabel& header, int) {
    header.setTextColor(widgetTint());
    // Read out as the heading it is.
    header.setAccessibilityLabel(header.text());
    header.setIsAccessibilityElement(true);
}

bool BadgesViewController::shouldHighlightRowAtIndexPath(UITableView&,
                                                         const NSIndexPath& indexPath) {
    // The cards' row does not light up as a whole, since taps there are meant for the cards inside
    // it.
    return indexPath.section() == 0;
}

void BadgesViewController::didSelectRowAtIndexPath(UITableView& tableView,
                                                   const NSIndexPath& indexPath) {
    // Deselected first, so the row does not stay marked, whether or not a segue follows.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section() != 0) return;
    const auto cells = linkCells();
    const auto row = static_cast<std::size_t>(indexPath.row());
    if (row >= cells.size()) return;
    // A link row that has no segue of its own name is left out of the map, and tapping it does
    // nothing more.
    if (auto it = rowSegues_.find(cells[row].get()); it != rowSegues_.end())
        performSegueWithIdentifier(it->second);
}

// --- Cards --------------------------------------------------------------------------------------

int BadgesViewController::numberOfItemsInSection(UICollectionView&, int) {
    return static_cast<int>(badges_.size());
}

std::shared_ptr<UICollectionViewCell>
BadgesViewController::cellForItemAtIndexPath(UICollectionView& collection,
                                             const NSIndexPath& indexPath) {
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (item >= badges_.size()) return nullptr;
    const std::shared_ptr<VNBadge>& badge = badges_[item];
    // These are the same two conditions tappedActionForBadge tests, so they have to change
    // together with it.
    const bool acts = badge->isRedeemed || badge->action.value_or(false);
    std::shared_ptr<UICollectionViewCell> made = collection.dequeueReusableCellWithReuseIdentifier(
        acts ? kActionCellIdentifier : kCellIdentifier, indexPath);
    auto card = std::dynamic_pointer_cast<BadgeCollectionViewCell>(made);
    // A cell that is not a badge card is shown as it came, without a badge.
    if (!card) return made;
    card->setBadge(badge);
    auto self = std::static_pointer_cast<BadgesViewController>(shared_from_this());
    // The pointer shares ownership with the page but points at its delegate side. The card keeps
    // it only weakly, so page and card do not keep each other alive. shared_from_this throws if no
    // shared_ptr owns the page.
    card->setDelegate(std::shared_ptr<BadgeCollectionViewCellDelegate>(self, this));
    card->setLocked(!badge->isRedeemed);
    // setLocked only stores the flag, so the card has to be drawn again after it; otherwise a
    // reused card could keep the title and colour of its former lock state.
    card->objectDidChangeWithKeyPath(BadgeCollectionViewCell::kBadgeKeyPath);
    return card;
}

// Lets a closed card be selected in the normal way. For the open one it deselects the card, calls
// the deselect handler itself to turn it back, and returns false so that the same tap does not
// select it again.
bool BadgesViewController::shouldSelectItemAtIndexPath(UICollectionView& collection,
                                                       const NSIndexPath& indexPath) {
    const std::vector<NSIndexPath> selected = collection.indexPathsForSelectedItems();
    if (std::find(selected.begin(), selected.end(), indexPath) == selected.end()) return true;
    // A tap on the open card closes it, leaving none selected.
    collection.deselectItemAtIndexPath(indexPath, true);
    didDeselectItemAtIndexPath(collection, indexPath);
    return false;
}

void BadgesViewController::didSelectItemAtIndexPath(UICollectionView& collection,
                                                    const NSIndexPath& indexPath) {
    // If the collection has no card at this path, there is nothing to turn and the call does
    // nothing.
    if (auto card = std::dynamic_pointer_cast<BadgeCollectionViewCell>(
            collection.cellForItemAtIndexPath(indexPath)))
        card->flipOpen(true);
}

// Turns back the card that loses the selection, both when called by the collection and from
// shouldSelectItemAtIndexPath.
void BadgesViewController::didDeselectItemAtIndexPath(UICollectionView& collection,
                                                      const NSIndexPath& indexPath) {
    if (auto card = std::dynamic_pointer_cast<BadgeCollectionViewCell>(
            collection.cellForItemAtIndexPath(indexPath)))
        card->flipClose(true);
}

std::optional<CGSize> BadgesViewController::sizeForItemAtIndexPath(UICollectionView& collection,
                                                                   const NSIndexPath&) {
    const bool pad = isPad();
    const double gap = lineSpacing();
    const int perRow = pad ? kPadCardsPerRow : kPhoneCardsPerRow;
    // Takes off the two side insets and the gaps between cards. With 2 cards to a line, a gap of 7
    // and a width of 320, that leaves 320 - 14 - 7 = 299, so each card is 149 wide.
    const double width = collection.bounds().size.width - 2 * gap - (perRow - 1) * gap;
    // Rounding down keeps a line of cards from outgrowing the collection, and the lower bound of 0
    // covers a collection not yet wide enough. The height gives up one gap: n lines of height H -
    // gap, n - 1 gaps between them and two half gaps at the ends add up to n times H, the height
    // of the table row.
    return CGSizeMake(std::max(0.0, std::floor(width / perRow)),
                      (pad ? kPadCardHeight : kPhoneCardHeight) - gap);
}

} // namespace vantle
