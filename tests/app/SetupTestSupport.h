#pragma once
// The set-up screens in a launched app: the pages by role, the swatches by
// theme index, a theme table of the test's own, and a keyboard that runs
// with full access as far as the app can tell.

#include "AppTestSupport.h"

#include <AppearanceViewController.h>
#include <SettingsViewController.h>
#include <ThemeCollectionViewCell.h>
#include <ThemeRowTableViewCell.h>

#include <FileSystem.h>
#include <ProcessList.h>
#include <PropertyList.h>
#include <UserDefaults.h>
#include <VantleNotifications.h>
#include <VantleSettingsManager.h>

#include <map>

namespace vantle::test {

// An entry of a test's theme table.
struct Theme {
    std::string key; // the theme string
    std::string name;
    int order;
    bool gradient;
    std::string top, bottom;
};

class SetupTest : public AppTest {
protected:
    // Set up and active: the app opens on the appearance page.
    void launchSetUp() {
        keyboardIsSetUp(true, true);
        host.launch();
        layout();
    }
    void layout() {
        if (auto window = host.appWindow()) window->layoutIfNeeded();
    }

    AppearanceViewController& appearance() {
        return dynamic_cast<AppearanceViewController&>(*tabs().appearanceViewController());
    }
    SettingsViewController& settings() {
        return dynamic_cast<SettingsViewController&>(*tabs().settingsViewController());
    }
    UITextField& field() { return *appearance().realTextfield(); }
    static VantleSettingsManager& store() { return VantleSettingsManager::sharedSettingsManager(); }

    // The swatches on screen by theme index (row × 6 + item).
    std::map<int, ThemeCollectionViewCell*> swatches() {
        layout();
        std::map<int, ThemeCollectionViewCell*> byIndex;
        for (const auto& row : appearance().rowTableView()->visibleCells()) {
            UICollectionView* collection = static_cast<ThemeRowTableViewCell&>(*row).collectionView();
            collection->layoutIfNeeded();
            for (const auto& cell : collection->visibleCells()) {
                const int index = collection->tag() * 6 + collection->indexPathForCell(*cell)->item();
                byIndex[index] = static_cast<ThemeCollectionViewCell*>(cell.get());
            }
        }
        return byIndex;
    }
    std::vector<int> ringed() {
        std::vector<int> shown;
        for (const auto& [index, cell] : swatches())
            if (cell->selectionIndicatorView()->alpha() > 0) shown.push_back(index);
        return shown;
    }

    // The app's bundle with a theme table of the test's.
    void useThemeTable(const std::vector<Theme>& themes) {
        const std::filesystem::path bundle = home / "bundle";
        std::filesystem::create_directories(bundle);
        for (const auto& entry : std::filesystem::directory_iterator(VANTLE_APP_RESOURCES))
            std::filesystem::copy_file(entry.path(), bundle / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        Dictionary table;
        for (const Theme& t : themes)
            table[t.key] = Dictionary{{"name", t.name},
                                      {"order", t.order},
                                      {"gradient", std::string(t.gradient ? "1" : "0")},
                                      {"icontop", t.top},
                                      {"iconbottom", t.bottom},
                                      {"navbar", t.top},
                                      {"iconselection", std::string("#ffffff")}};
        ASSERT_FALSE(plist::writeFile(Value(table), bundle / "themes.plist"));
        paths::setBundleResourcesDirectory(bundle);
    }

    // What the app sees of a keyboard with full access: its process runs
    // from the installed executable and its status key is in the shared suite.
    void keyboardHasFullAccess() {
        const std::filesystem::path exe = home / "bin" / "vantle-keyboard";
        std::filesystem::create_directories(exe.parent_path());
        ASSERT_FALSE(fs::writeFile(exe, "#!", false));
        VantleExtensionSetupStatus::setKeyboardExecutable(exe);
        ProcessRecord keyboard{4242, ::geteuid(), 1420070400, "vantle-keyboard", exe};
        ProcessList::setShared(std::make_shared<StaticProcessList>(std::vector{keyboard}));
        ASSERT_FALSE(UserDefaults::suite(VANTLE_APP_GROUP)
                         ->setObject(VantleExtensionSetupStatus::statusKeyFor(keyboard), Value(true)));
    }
};

} // namespace vantle::test
