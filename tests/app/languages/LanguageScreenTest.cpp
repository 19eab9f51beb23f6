// The language screen in the app: which languages it lists where, the
// current one, editing (deletes and moves), downloads with their ring,
// failures and updates, and no catalogue at all.

#include "ScreensTestSupport.h"

#include <CAAnimation.h>
#include <EventManager.h>
#include <UIAlertView.h>
#include <VNCircularProgressView.h>

namespace vantle::test {
namespace {

// Drives the language screen by taps and drags, then compares the rows on show with the stored
// settings, the pack files and the requests a fake store received. Settings have to be stored
// before the screen opens, and packs and the store have to be ready before the app launches.
// Downloads run on other threads, so those tests hold the store partway, pump the main run loop
// until the reports arrive, and then let it go on. The last test leaves the screen out and checks
// the ring view by itself. The two constants are the table's section numbers.
constexpr int kInstalled = 0;
constexpr int kAvailable = 1;

class LanguageScreenTest : public ScreensTest {
protected:
    std::shared_ptr<LanguageViewController> openLanguages() {
        return open<LanguageViewController>(kLanguageViewControllerScene);
    }
    // Stores both settings directly, without the screen's checks, so a test can plant an order or
    // a current language the screen has to repair. A screen opened afterwards reads them.
    static void installedAre(Value order, Value current) {
        settings().saveSetting(VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER, order);
        settings().saveSetting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY, current);
    }
    // The folder must exist already: opening a file stream in a missing folder fails without an
    // exception, and the test would go on with no pack. Callers create resources() first.
    static void writePack(const std::string& code, const std::string& bytes = "a pack") {
        std::ofstream(packPath(code), std::ios::binary) << bytes;
    }
    // The store holds the packs in their folders, each folder with its marker.
    static void putPacks(FakeObjectStore& store, const std::string& folder,
                         const std::vector<std::pair<std::string, std::string>>& packs) {
        store.put(kBucket, folder + "/", "");
        for (const auto& [code, bytes] : packs)
            store.put(kBucket, folder + "/resourceArchive-" + code + ".jet", bytes);
    }
    // Counts the GET requests whose target contains the key, so a repeated download of one pack
    // shows up as 2. Requests with other methods are left out.
    static int gets(const FakeObjectStore& store, const std::string& key) {
        int n = 0;
        for (const StoreRequest& request : store.requests())
            n += request.method == "GET" && request.target.find(key) != std::string::npos;
        return n;
    }
    // French (current), US English and Italian installed, the table editing.
    std::shared_ptr<LanguageViewController> editingFrenchEnglishItalian() {
        // Italian is the one language here that is neither current nor US English, so it is the
        // one that can be deleted. It gets a real file so that tests can see whether a delete
        // removes it.
        installedAre(codes({"fr-FR", "en-US", "it-IT"}), Value("fr-FR"));
        std::filesystem::create_directories(resources());
        writePack("it-IT");
        launch();
        auto screen = openLanguages();
        tap("Edit");
        return screen;
    }
    // Also false when the row has no cell, so a false answer alone does not prove that the row
    // exists.
    bool ticked(LanguageViewController& screen, int r, int section) {
        UITableViewCell* cell = row(screen, r, section);
        return cell && cell->accessoryType() == UITableViewCellAccessoryType::Checkmark;
    }
};

TEST_F(LanguageScreenTest, TheInstalledRowsFollowTheStoredOrderAndTheCurrentOneIsTicked) {
    // Each case gives the stored values and what the screen should show and write back. Unknown
    // codes and repeats drop out: xx-XX, en-US, en-US becomes en-US. A current language that is
    // missing or not installed gives way to the first of the cleaned order, so de-DE with it-IT,
    // en-US installed becomes it-IT.
    struct Case {
        const char* what;
        Value order, current;
        std::vector<std::string> rows;
        Value savedOrder, savedCurrent;
    };
    const Case cases[] = {
        {"nothing stored", Value(), Value(), {"English (US)"}, codes({"en-US"}), Value("en-US")},
        {"French first", codes({"fr-FR", "en-US"}), Value("en-US"), {"French (France)", "English (US)"},
         codes({"fr-FR", "en-US"}), Value("en-US")},
        {"a code nobody supports, and one twice", codes({"xx-XX", "en-US", "en-US"}), Value("en-US"),
         {"English (US)"}, codes({"en-US"}), Value("en-US")},
        {"a current language that is not installed", codes({"it-IT", "en-US"}), Value("de-DE"),
         {"Italian", "English (US)"}, codes({"it-IT", "en-US"}), Value("it-IT")},
        {"no current language, no US English", codes({"de-DE"}), Value(), {"German"}, codes({"de-DE"}),
         Value("de-DE")},
    };
    launch();
    // One launch serves all the cases. Each round stores new settings, opens a fresh screen that
    // reads them, and closes it again. Installed and available rows add up to 37 in each round,
    // for example 1 and 36 when nothing is stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installedAre(c.order, c.current);
        auto screen = openLanguages();
        EXPECT_EQ(displays(screen->installed()), c.rows);
        EXPECT_EQ(setting(VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER), c.savedOrder);
        EXPECT_EQ(setting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY), c.savedCurrent);
        for (int r = 0; r < static_cast<int>(c.rows.size()); ++r)
            EXPECT_EQ(ticked(*screen, r, kInstalled),
                      screen->installed()[static_cast<std::size_t>(r)].code == *c.savedCurrent.string());
        // Every other built-in language can be downloaded, none of them ticked.
        EXPECT_EQ(screen->installed().size() + screen->available().size(), 37u);
        EXPECT_FALSE(ticked(*screen, 0, kAvailable));
        close();
    }
}

TEST_F(LanguageScreenTest, AvailableLanguagesAreSortedByNameThenCode) {
    Array stored;
    // The names differ in case on purpose. Ignoring case, Alpha and alpha tie and their codes
    // decide, so xa-XA comes before xb-XB; a plain byte comparison would put both Alpha and Beta
    // ahead of alpha. US English is in the list because it is the installed language, and so it is
    // missing from the expected order.
    for (const auto& [name, code] : std::vector<std::pair<std::string, std::string>>{
             {"English (US)", "en-US"}, {"zulu", "zu-ZA"}, {"Alpha", "xb-XB"}, {"alpha", "xa-XA"}, {"Beta", "bb-BB"}})
        stored.push_back(LanguageEntry{name, code, name}.toValue());
    std::filesystem::create_directories(resources());
    // Written before the launch so that the app finds this list in place of the built-in one. The
    // call yields something true on failure, hence ASSERT_FALSE.
    ASSERT_FALSE(plist::writeFile(Value(stored), resources() / "VantleSupportedLanguages.plist"));
    launch();
    auto screen = openLanguages();
    std::vector<std::string> order;
    for (const LanguageEntry& entry : screen->available()) order.push_back(entry.code);
    EXPECT_EQ(order, (std::vector<std::string>{"xa-XA", "xb-XB", "bb-BB", "zu-ZA"}));
    EXPECT_EQ(screen->tableView().headerViewForSection(kAvailable)->text(), "Download Other Languages");
}

TEST_F(LanguageScreenTest, ATapMakesAnInstalledLanguageCurrentAndASettingsChangeTicksWithoutWriting) {
    installedAre(codes({"en-US", "fr-FR"}), Value("en-US"));
    launch();
    auto screen = openLanguages();
    tap("French (France)");
    EXPECT_EQ(setting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY), Value("fr-FR"));
    EXPECT_TRUE(ticked(*screen, 1, kInstalled));
    EXPECT_FALSE(ticked(*screen, 0, kInstalled));
    // The tick marks the choice; the row's selection highlight must not remain after the tap.
    EXPECT_FALSE(screen->tableView().indexPathForSelectedRow());

    // Another part of the app names a language that is not installed.
    NotificationCenter::defaultCenter().post(
        Notification{VANTLE_SETTINGS_DidChangeNotification,
                     Value(Dictionary{{VANTLE_SETTINGS_LANGUAGE_PACK_KEY, Value("de-DE")}}), Value()});
    // German is not installed, so the tick falls back to en-US, the first installed language. The
    // stored value stays fr-FR: the screen reacts to the notification without saving its fallback,
    // which would overwrite what another part of the app chose.
    EXPECT_EQ(screen->selectedLanguage(), "en-US");
    EXPECT_EQ(setting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY), Value("fr-FR"));
}

TEST_F(LanguageScreenTest, WhileEditingOnlyDeletableRowsOfferADeleteAndADeletedLanguageIsAvailableAgain) {
    auto screen = editingFrenchEnglishItalian();
    EXPECT_TRUE(screen->isEditing());
    EXPECT_TRUE(screen->tableView().isEditing());
    EXPECT_TRUE(shows("Done"));
    // French is refused as the current language, US English although it is not current, and
    // Albanian because it is not installed.
    EXPECT_FALSE(shows("Delete French (France)"));
    EXPECT_FALSE(shows("Delete English (US)"));
    EXPECT_FALSE(shows("Delete Albanian"));
    // Every installed row moves; no available one does.
    EXPECT_TRUE(shows("Reorder French (France)"));
    EXPECT_FALSE(shows("Reorder Albanian"));

    // Deleting takes two taps: the row's own control brings up a Delete button, and that button
    // carries it out.
    tap("Delete Italian");
    tap("Delete");
    EXPECT_EQ(displays(screen->installed()), (std::vector<std::string>{"French (France)", "English (US)"}));
    EXPECT_EQ(setting(VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER), codes({"fr-FR", "en-US"}));
    EXPECT_FALSE(std::filesystem::exists(packPath("it-IT")));
    const auto& available = screen->available();
    auto italian = std::find_if(available.begin(), available.end(),
                                [](const LanguageEntry& e) { return e.code == "it-IT"; });
    // Stops the test here if Italian is missing, because the lines below step to its neighbours
    // from this iterator.
    ASSERT_NE(italian, available.end());
    // Its sorted place, between Hungarian and Latvian.
    EXPECT_EQ(std::prev(italian)->code, "hu-HU");
    EXPECT_EQ(std::next(italian)->code, "lv-LV");
    // 37 languages less the two still installed.
    EXPECT_EQ(screen->tableView().numberOfRowsInSection(kAvailable), 35);

    tap("Done");
    EXPECT_FALSE(screen->tableView().isEditing());
    EXPECT_TRUE(shows("Edit"));
}

// A delete control shows what was deletable when the row was drawn.
TEST_F(LanguageScreenTest, TheDeleteAsksAgainWhetherTheRowMayGo) {
    auto screen = editingFrenchEnglishItalian();
    ASSERT_TRUE(shows("Delete Italian"));
    // Italian becomes current elsewhere; nothing is redrawn.
    ASSERT_FALSE(settings().saveSetting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY, Value("it-IT")));
    EXPECT_EQ(screen->selectedLanguage(), "it-IT");
    // The old control has to be still on show, or the taps below would not test a stale one.
    ASSERT_TRUE(shows("Delete Italian"));
    tap("Delete Italian");
    tap("Delete");
    EXPECT_EQ(displays(screen->installed()),
              (std::vector<std::string>{"French (France)", "English (US)", "Italian"}));
    EXPECT_TRUE(std::filesystem::exists(packPath("it-IT")));
    EXPECT_EQ(setting(VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER), codes({"fr-FR", "en-US", "it-IT"}));
    // The table was drawn again: now French may go, Italian may not.
    EXPECT_FALSE(shows("Delete Italian"));
    EXPECT_TRUE(shows("Delete French (France)"));

    // Asked directly, the current language and US English stay too.
    for (int r : {1, 2}) {
        // Calls the table's edit handler without any control on screen, so the refusal must come
        // from the handler itself. Row 1 is US English and row 2 is Italian, now the current
        // language.
        screen->commitEditingStyle(screen->tableView(), UITableViewCellEditingStyle::Delete,
                                   NSIndexPath::indexPathForRow(r, kInstalled));
        EXPECT_EQ(screen->installed().size(), 3u);
    }
}

TEST_F(LanguageScreenTest, DraggingAnInstalledRowReordersThemAndADropAmongTheOthersLandsLast) {
    installedAre(codes({"fr-FR", "en-US", "it-IT"}), Value("en-US"));
    launch();
    auto screen = openLanguages();
    tap("Edit");
    UIView* grip = labelled("Reorder French (France)");
    ASSERT_TRUE(grip);
    // One row height down takes French from row 0 to row 1, past US English.
    host.drag(*grip, 0, UITableView::kDefaultRowHeight, 0.4);
    EXPECT_EQ(setting(VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER), codes({"en-US", "fr-FR", "it-IT"}));
    // The grip is looked up again, since the drop may have changed which view carries the label.
    grip = labelled("Reorder French (France)");
    ASSERT_TRUE(grip);
    // Four row heights from row 1 end well past the third and last installed row, among the
    // available ones. The move is pulled back to the end of the installed section, so the section
    // counts stay at 3 and 34.
    host.drag(*grip, 0, 4 * UITableView::kDefaultRowHeight, 0.4);
    EXPECT_EQ(setting(VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER), codes({"en-US", "it-IT", "fr-FR"}));
    EXPECT_EQ(screen->tableView().numberOfRowsInSection(kInstalled), 3);
    EXPECT_EQ(screen->tableView().numberOfRowsInSection(kAvailable), 34);
    EXPECT_EQ(screen->tableView().contentOffset().y, 0);
}

TEST_F(LanguageScreenTest, ATappedLanguageDownloadsUnderARingOnceAndJoinsTheInstalledOnesLast) {
    FakeObjectStore store;
    const std::string pack = newGermanPack();
    putPacks(store, "3013.2", {{"de-DE", pack}});
    const std::string key = "3013.2/resourceArchive-de-DE.jet";
    // The store stops after half of the pack, which keeps the download unfinished for as long as
    // the test looks at the ring. It is set before the launch so that the hold is in place when
    // the request comes.
    store.holdAfter(kBucket, key, pack.size() / 2);
    useStore(store);
    launch();
    auto screen = openLanguages();
    ASSERT_TRUE(screen->cloudResourceDictionary());
    // With a catalogue the available rows are what the store holds, here one pack, and no longer
    // the whole built-in list.
    EXPECT_EQ(displays(screen->available()), (std::vector<std::string>{"German (Germany)"}));

    tap("German (Germany)");
    store.waitUntilHeld();
    // The store being held says only that the bytes were sent. The progress reports still have to
    // reach the screen through the main run loop, and 0.4 leaves some room below the expected
    // half.
    ASSERT_TRUE(pumpUntil([&] {
        auto progress = screen->downloadProgresses().find("de-DE");
        return progress != screen->downloadProgresses().end() && progress->second >= 0.4f;
    }));
    auto* ring = dynamic_cast<LanguageProgressTableViewCell*>(row(*screen, 0, kAvailable));
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->reuseIdentifier(), kDownloadingLanguageCellIdentifier);
    EXPECT_NEAR(ring->progressView()->progress(), 0.5, 0.05);
    EXPECT_DOUBLE_EQ(ring->progressView()->progress(), screen->downloadProgresses().at("de-DE"));
    // A second tap starts nothing.
    tap("German (Germany)");
    EXPECT_EQ(screen->vantleCloudManager()->currentDownloads(), (std::vector<std::string>{"de-DE"}));

    store.resume();
    ASSERT_TRUE(pumpUntil([&] { return screen->currentDownloads().empty(); }));
    // A single GET for the whole test confirms that the second tap did not start another transfer.
    EXPECT_EQ(gets(store, key), 1);
    EXPECT_EQ(readFile(packPath("de-DE")), pack);
    EXPECT_EQ(displays(screen->installed()), (std::vector<std::string>{"English (US)", "German (Germany)"}));
    EXPECT_TRUE(screen->available().empty());
    EXPECT_EQ(setting(VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER), codes({"en-US", "de-DE"}));
    // Downloading a language installs it but does not make it the current one.
    EXPECT_EQ(setting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY), Value("en-US"));
    EXPECT_EQ(EventManager::sharedManager().countForEventIdentifier(kDownloadedLanguageEvent), 1);
    // The screen has taken the finished download off the manager's list, so it cannot be handled a
    // second time.
    EXPECT_TRUE(screen->vantleCloudManager()->completedDownloads().empty());
    auto* installed = dynamic_cast<LanguageTableViewCell*>(row(*screen, 1, kInstalled));
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->languageLabel()->text(), "German (Germany)");
}

TEST_F(LanguageScreenTest, AFailedDownloadShowsAsFailedUntilATapTriesAgain) {
    FakeObjectStore store;
    const std::string pack = newGermanPack();
    putPacks(store, "3013.2", {{"de-DE", pack}});
    const std::string key = "3013.2/resourceArchive-de-DE.jet";
    // The ETag is the checksum of different bytes, so the pack that arrives does not match it and
    // the download fails although the transfer itself completes.
    store.setETag(kBucket, key, "\"" + storeMd5Hex("another pack") + "\"");
    useStore(store);
    launch();
    auto screen = openLanguages();
    tap("German (Germany)");
    ASSERT_TRUE(pumpUntil([&] { return screen->currentDownloads().empty(); }));
    EXPECT_EQ(displays(screen->failedDownloads()), (std::vector<std::string>{"German (Germany)"}));
    // The failure has moved from the manager to the screen's own list, which is what keeps the row
    // marked as failed.
    EXPECT_TRUE(screen->vantleCloudManager()->failedDownloads().empty());
    auto* failed = dynamic_cast<LanguageTableViewCell*>(row(*screen, 0, kAvailable));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->reuseIdentifier(), kFailedLanguageCellIdentifier);
    ASSERT_TRUE(failed->failureLabel());
    EXPECT_FALSE(std::filesystem::exists(packPath("de-DE")));

    // With the matching checksum back, the same bytes are accepted on the second try.
    store.setETag(kBucket, key, "\"" + storeMd5Hex(pack) + "\"");
    tap("German (Germany)");
    // Checked before the run loop is pumped again: the tap itself clears the failure, not the
    // later success.
    EXPECT_TRUE(screen->failedDownloads().empty());
    ASSERT_TRUE(pumpUntil([&] { return screen->currentDownloads().empty(); }));
    EXPECT_EQ(displays(screen->installed()), (std::vector<std::string>{"English (US)", "German (Germany)"}));
}

TEST_F(LanguageScreenTest, AnUpdateButtonUpdatesTheLanguageOfTheRowItIsOnNow) {
    FakeObjectStore store;
    putPacks(store, "3013.1", {{"de-DE", oldGermanPack()}, {"fr-FR", "old french"}});
    putPacks(store, "3013.2", {{"de-DE", newGermanPack()}, {"fr-FR", "new french"}});
    // Stops after 3 of the 10 bytes of "new french", so that the ring can be seen before the
    // update ends.
    store.holdAfter(kBucket, "3013.2/resourceArchive-fr-FR.jet", 3);
    useStore(store);
    std::filesystem::create_directories(resources());
    writePack("de-DE", oldGermanPack());
    writePack("fr-FR", "old french");
    // Both packs are recorded as 3013.1 while the store also has 3013.2, which is why both rows
    // offer an update.
    ASSERT_FALSE(plist::writeFile(Value(Dictionary{{"de-DE", Value("3013.1")}, {"fr-FR", Value("3013.1")}}),
                                  resources() / "VantleDownloadedVersionDictionary.plist"));
    installedAre(codes({"en-US", "fr-FR", "de-DE"}), Value("en-US"));
    launch();
    auto screen = openLanguages();
    auto* french = dynamic_cast<LanguageUpdateTableViewCell*>(row(*screen, 1, kInstalled));
    ASSERT_TRUE(french);
    // The tag is the row the button was drawn for.
    EXPECT_EQ(french->downloadButton()->tag(), 1);
    ASSERT_TRUE(dynamic_cast<LanguageUpdateTableViewCell*>(row(*screen, 2, kInstalled)));

    // French goes below German; the buttons keep the tags they were made with.
    tap("Edit");
    UIView* grip = labelled("Reorder French (France)");
    ASSERT_TRUE(grip);
    host.drag(*grip, 0, UITableView::kDefaultRowHeight, 0.4);
    tap("Done");
    ASSERT_EQ(setting(VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER), codes({"en-US", "de-DE", "fr-FR"}));
    // Confirms the trap is set: French is now in row 2, but its button still says 1, which is
    // German's row.
    ASSERT_EQ(french->downloadButton()->tag(), 1);

    // Going by the tag would download de-DE. The expected fr-FR shows that the row is worked out
    // from where the button is now.
    tap("Update French (France)");
    EXPECT_EQ(screen->vantleCloudManager()->currentDownloads(), (std::vector<std::string>{"fr-FR"}));
    // A button of a row no longer in the table changes nothing.
    LanguageUpdateTableViewCell stray;
    stray.setDelegate(screen.get());
    stray.awakeFromNib();
    // There are three installed rows, so 7 points at none of them, and this cell was never put in
    // a table either.
    stray.downloadButton()->setTag(7);
    stray.downloadButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(screen->vantleCloudManager()->currentDownloads(), (std::vector<std::string>{"fr-FR"}));

    // The ring takes the row's place as the bytes come in.
    store.waitUntilHeld();
    ASSERT_TRUE(pumpUntil([&] {
        return dynamic_cast<LanguageProgressTableViewCell*>(row(*screen, 2, kInstalled)) != nullptr;
    }));
    store.resume();
    ASSERT_TRUE(pumpUntil([&] { return screen->currentDownloads().empty(); }));
    EXPECT_EQ(readFile(packPath("fr-FR")), "new french");
    EXPECT_EQ(readFile(packPath("de-DE")), oldGermanPack());
    // An update keeps the order and no longer offers itself.
    EXPECT_EQ(setting(VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER), codes({"en-US", "de-DE", "fr-FR"}));
    EXPECT_FALSE(screen->vantleCloudManager()->isUpdateAvaiable("fr-FR"));
    EXPECT_FALSE(dynamic_cast<LanguageUpdateTableViewCell*>(row(*screen, 2, kInstalled)));
    // German was not updated and still offers its update in row 1.
    EXPECT_TRUE(dynamic_cast<LanguageUpdateTableViewCell*>(row(*screen, 1, kInstalled)));
}

TEST_F(LanguageScreenTest, WithoutACatalogueADownloadAnswersWithAnAlert) {
    launch();
    auto screen = openLanguages();
    ASSERT_FALSE(screen->cloudResourceDictionary());
    // Albanian comes from the built-in list, which is shown even without a catalogue, so the row
    // can be tapped though there is nothing to download from.
    tap("Albanian");
    auto alerts = UIAlertView::visibleAlertViews();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "Download Error");
    EXPECT_EQ(alerts[0]->message(), "Please attempt again");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "Close");
    EXPECT_TRUE(screen->currentDownloads().empty());
    EXPECT_TRUE(screen->vantleCloudManager()->currentDownloads().empty());
    // The screen stays as it was under the alert, its bar included.
    EXPECT_FALSE(navigation().isNavigationBarHidden());
    tap("Close");
    EXPECT_TRUE(UIAlertView::visibleAlertViews().empty());
    EXPECT_EQ(navigation().topViewController(), screen.get());
}

TEST_F(LanguageScreenTest, TheRingsOwnMoveSetsThePercentageAtOnceAndRunsNoTimer) {
    // The log is shared by the whole process, so it is switched on before the ring is made and off
    // again at the end.
    CAAnimationLog::setRecording(true);
    auto ring = std::make_shared<VNCircularProgressView>(CGRectMake(0, 0, 26, 26));
    ring->setProgress(0.4, true);
    // The value and the percentage are already at their target while the stroke has yet to
    // animate, since no time has been advanced.
    EXPECT_DOUBLE_EQ(ring->progress(), 0.4);
    EXPECT_EQ(ring->shownPercent(), 40);
    ASSERT_EQ(CAAnimationLog::records().size(), 1u);
    EXPECT_EQ(CAAnimationLog::records()[0].keyPath, "strokeEnd");
    EXPECT_EQ(CAAnimationLog::records()[0].key, UICircularProgressView::kProgressAnimationKey);
    // A second move stops the first.
    ring->setProgress(0.9, true);
    // No time passed between the two moves, so the first was still running when the second began.
    // One finished animation, not two, shows that the replaced one does not count as finished.
    advance(UICircularProgressView::kDefaultAnimationDuration + 0.01);
    EXPECT_EQ(ring->finishedAnimations(), 1);
    EXPECT_FALSE(ring->isAnimatingProgress());
    EXPECT_EQ(ring->shownPercent(), 90);
    // The second stroke starts from 0.4, the first move's target.
    EXPECT_EQ(std::get<double>(CAAnimationLog::records()[1].fromValue), 0.4);
    CAAnimationLog::setRecording(false);
}

} // namespace
} // namespace vantle::test
