/*
 * Builds the menu from a fixed table of titles and segues and acts on the row that is tapped. The
 * cells are made once at load in a flat list, and the table's callbacks find them by section and
 * row. A tap performs the row's segue, or, for a row without one, opens the feedback form or the
 * share sheet by position. A theme change reloads the table, which renews the chevrons and header
 * colours.
 */
#include "MenuViewController.h"

#include "FeedbackInterface.h"
#include <InformationLinks.h>
#include "TutorialViewController.h"
#include "VNDisclosureChevron.h"

#include <EventManager.h>
#include <Log.h>
#include <Sharing.h>
#include <UIColorVantle.h>
#include <UINavigationController.h>
#include <UIStoryboard.h>

namespace vantle {

namespace {
// These positions index the table in rows(): section 1 holds feedback at row 0 and sharing at row
// 2. If rows are moved there, these must follow, or a tap starts the wrong action.
constexpr int kMoreSection = 1;
constexpr int kFeedbackRow = 0;
constexpr int kShareRow = 2;
constexpr double kChevronAlpha = 0.8;

std::shared_ptr<UIImage> tabImage(const char* name) {
    std::shared_ptr<UIImage> image = UIImage::imageNamed(name);
    if (!image) return nullptr;
    // A template image is drawn in the tab bar's tint, so only its shape matters. A missing image
    // gives null and leaves the tab without a picture.
    image = image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate);
    image->setAccessibilityLabel("Menu Tab");
    return image;
}
} // namespace

// A null segue marks a row that didSelectRowAtIndexPath handles in code. Any other name must exist
// as a segue in the storyboard.
const std::vector<std::vector<MenuViewController::Row>>& MenuViewController::rows() {
    // The storyboard's cells and the segues they are wired to.
    static const std::vector<std::vector<Row>> table = {
        {{"Swipe Tutorial", "ShowTutorial"},
         {"Gesture Cheat Sheet", "ShowCheatSheet"},
         {"Personalization", "ShowPersonalization"},
         {"Languages", "ShowLanguages"},
         {"My Dictionary", "ShowDictionary"}},
        {{"Send Feedback", nullptr}, {"About Vantle", "ShowAbout"}, {"Share Vantle", nullptr}},
    };
    return table;
}

// Titles are matched to rows() by index, so both lists need the same order and length.
const std::vector<std::string>& MenuViewController::sectionTitles() {
    static const std::vector<std::string> titles = {"Get the most out of Vantle", "Vantle"};
    return titles;
}

// The tab item is made here rather than in viewDidLoad, so it exists before the view is loaded.
// Its title is empty, which is why it gets an accessibility label.
MenuViewController::MenuViewController() {
    auto item = std::make_shared<UITabBarItem>("", tabImage("Menu Tab Off"), tabImage("Menu Tab On"), 0);
    item->setAccessibilityLabel("Menu Tab");
    setTabBarItem(std::move(item));
}

// Turns a section and row into a place in the flat list by adding the sizes of the earlier
// sections. Section 1, row 2 gives 5 + 2 = 7, the last of the eight cells. The section must come
// from the table itself, because the loop reads rows() without a bounds check. Before viewDidLoad
// the list is empty and the result is null.
std::shared_ptr<UITableViewCell> MenuViewController::cellAt(int section, int row) const {
    int index = 0;
    for (int s = 0; s < section; ++s) index += static_cast<int>(rows()[static_cast<std::size_t>(s)].size());
    index += row;
    return index >= 0 && index < static_cast<int>(menuCells_.size()) ? menuCells_[static_cast<std::size_t>(index)]
                                                                     : nullptr;
}

void MenuViewController::viewDidLoad() {
    VNTableViewController::viewDidLoad();
    ThemeManager::sharedManager().subscribe(this);
    view()->setBackgroundColor(UIColorVantle::vantleGray());
    // Cells are appended section by section and row by row, the order that cellAt counts on.
    for (std::size_t s = 0; s < rows().size(); ++s)
        for (std::size_t r = 0; r < rows()[s].size(); ++r) {
            auto cell = std::make_shared<UITableViewCell>();
            cell->setBackgroundColor(UIColorVantle::vantleGray());
            cell->textLabel().setText(rows()[s][r].title);
            cell->textLabel().setTextColor(UIColorVantle::vantleDarkGray());
            cell->setAccessibilityLabel(rows()[s][r].title);
            cell->setIsAccessibilityElement(true);
            menuCells_.push_back(cell);
            // The share cell is remembered so that presentShareDialog can start the sheet from its
            // frame.
            if (static_cast<int>(s) == kMoreSection && static_cast<int>(r) == kShareRow) shareCell_ = cell;
        }
}

int MenuViewController::numberOfSectionsInTableView(UITableView&) {
    return static_cast<int>(rows().size());
}

int MenuViewController::numberOfRowsInSection(UITableView&, int section) {
    if (section < 0 || section >= static_cast<int>(rows().size())) return 0;
    return static_cast<int>(rows()[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<UITableViewCell> MenuViewController::cellForRowAtIndexPath(UITableView&,
                                                                           const NSIndexPath& indexPath) {
    std::shared_ptr<UITableViewCell> cell = cellAt(indexPath.section(), indexPath.row());
    // A plain cell stands in when none was built for the position, so the table still gets one.
    if (!cell) return std::make_shared<UITableViewCell>();
    // Made anew at every reload, so a theme change recolours them.
    cell->setAccessoryView(VNDisclosureChevron::chevronWithColor(UIColorVantle::widgetTintColor(), kChevronAlpha));
    return cell;
}

std::optional<std::string> MenuViewController::titleForHeaderInSection(UITableView&, int section) {
    if (section < 0 || section >= static_cast<int>(sectionTitles().size())) return std::nullopt;
    return sectionTitles()[static_cast<std::size_t>(section)];
}

void MenuViewController::willDisplayHeaderView(UITableView&, UILabel& header, int) {
    // The header takes the theme tint's three colour parts but the chevrons' opacity of 0.8, so
    // both match. Without a tint it falls back to dark gray.
    const std::optional<UIColor> colour = UIColorVantle::widgetTintColor();
    header.setTextColor(colour ? UIColor::colorWithRed(colour->red(), colour->green(), colour->blue(),
                                                       kChevronAlpha)
                               : UIColorVantle::vantleDarkGray());
}

void MenuViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
    // Done before any of the returns below, so the row does not stay highlighted whichever way the
    // tap ends.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section() < 0 || indexPath.section() >= static_cast<int>(rows().size())) return;
    const auto& section = rows()[static_cast<std::size_t>(indexPath.section())];
    if (indexPath.row() < 0 || indexPath.row() >= static_cast<int>(section.size())) return;
    // Rows with a segue leave here; what follows concerns the rows without one.
    if (const char* segue = section[static_cast<std::size_t>(indexPath.row())].segue) {
        performSegueWithIdentifier(segue, this);
        return;
    }
    if (indexPath.section() != kMoreSection) return;
    if (indexPath.row() == kFeedbackRow) presentFeedback();
    if (indexPath.row() == kShareRow) presentShareDialog();
}

// The colours go into shared style objects, so they have to be set before the form is presented.
// Setting them at each call gives the form the theme of that moment.
void MenuViewController::presentFeedback() {
    UINavigationBarAppearance& bars = UINavigationBar::appearance();
    bars.barTintColor = UIColorVantle::navigationBarColor();
    bars.tintColor = UIColorVantle::tintColor();
    bars.titleTextColor = UIColorVantle::tintColor();
    FeedbackStyleSheet& sheet = FeedbackStyleSheet::shared();
    // A theme without a dark tint gets black here in place of its own tint.
    sheet.tintColor = ThemeManager::sharedManager().darkTint() ? UIColorVantle::tintColor() : UIColor::blackColor();
    sheet.navigationBarTextColor = UIColorVantle::tintColor();
    sheet.navigationBarTintColor = UIColorVantle::tintColor();
    FeedbackInterface::presentFrom(*this);
}

void MenuViewController::presentShareDialog() {
    const std::string message = kShareMessage + informationLink(kVNShortDownloadLinkInfoKey);
    // Stays an empty rectangle at the origin if the share cell was not built.
    CGRect from{};
    if (auto cell = shareCell()) from = cell->frame();
    // The callback captures nothing, so it can run after this controller is gone.
    UIViewControllerSharing::showShareDialogWithMessage(
        *this, message, UIImage::imageNamed("Share Image"), from,
        [](const std::optional<std::string>& activityType, bool completed) {
            if (completed) {
                log(LogLevel::Info, "menu", "Shared!");
                EventManager::trackEvent(VANTLE_EVENT_SHARED_VANTLE);
            } else if (activityType) {
                // Chosen but not done; a cancelled sheet is no failure.
                log(LogLevel::Warning, "menu", "Error sharing!");
            }
        });
}

void MenuViewController::prepareForSegue(UIStoryboardSegue& segue, const void* sender) {
    VNTableViewController::prepareForSegue(segue, sender);
    // Only the tutorial needs a delegate; other segues go on with the base class's preparation
    // alone.
    if (segue.identifier() != "ShowTutorial") return;
    auto* tutorial = dynamic_cast<TutorialViewController*>(segue.destinationViewController().get());
    if (!tutorial) return;
    // Finishing the tutorial takes the user on to the appearance page.
    std::shared_ptr<UIViewController> container = VNTabBarViewControllerAdditions::vantleTabBarViewController(*this);
    // The tab bar container is used only if it implements the delegate interface. The new pointer
    // shares the container's ownership count while pointing at its interface part; a separate
    // count would delete the container a second time.
    if (auto* delegate = dynamic_cast<TutorialViewControllerDelegate*>(container.get()))
        tutorial->setDelegate(std::shared_ptr<TutorialViewControllerDelegate>(container, delegate));
}

void MenuViewController::didUpdateToTheme(ThemeManager&, const std::string&) {
    // Before the view is loaded there is nothing to recolour, and the first load takes the current
    // colours anyway. The reload asks for each cell again, and that is where the chevrons are
    // made.
    if (isViewLoaded()) tableView().reloadData();
}

} // namespace vantle
