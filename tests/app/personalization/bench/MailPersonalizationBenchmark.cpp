// How long personalization takes over 150 sent mails on a real dovecot on
// 127.0.0.1, from the start of the fetch to its completion (sign-in, the
// \Sent folder, the newest 150, each fetched, parsed, flattened, counted and
// imported into the word list), and how many distinct words it counts.
// Run by hand: bench_personalization_mail [runs].

#include <PersonalizationManager.h>

#include <AccessPolicy.h>
#include <Analytics.h>
#include <CoreDataStack.h>
#include <Paths.h>
#include <PropertyList.h>
#include <VNDictionaryManager.h>
#include <VantleProcess.h>

#include <DovecotServer.h>
#include <FakeTokenServer.h>
#include <TempDir.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

using namespace vantle;

namespace {

// Ten more than the 150 a fetch takes, so the source has to pick the newest and leave some out.
constexpr int kMails = 160;

// A vocabulary of made-up words, so that the count depends on the mails only.
std::string word(int n) {
    // Writes n as three base-12 digits, lowest first, and lets each digit pick a syllable: 14
    // gives 2, 1, 0 and so "miloka". No syllable begins another, so the 1728 possible numbers,
    // more than the 1500 used below, all give different words.
    static const char* syllables[] = {"ka", "lo",  "mi", "ser", "tu",  "van",
                                      "de", "rin", "po", "la",  "sho", "ne"};
    std::string out;
    for (int i = 0; i < 3; ++i) {
        out += syllables[n % 12];
        n /= 12;
    }
    return out;
}

std::string mail(const std::string& user, int number) {
    std::string body;
    // Plain arithmetic instead of random numbers makes the same mails on each run. Mail 1 starts
    // with words 37, 38 and 41, and a full stop follows every fifteenth word.
    for (int w = 0; w < 80; ++w)
        body += word((number * 37 + w * w) % 1500) + (w % 15 == 14 ? ". " : " ");
    char date[64];
    // The number becomes hours and minutes, so a higher number is a later mail: 160 gives
    // 02:40:00.
    std::snprintf(date, sizeof date, "Mon, 1 Jan 2024 %02d:%02d:00 +0000", number / 60 % 24,
                  number % 60);
    // Both alternatives carry the same body; the HTML one adds a style rule and a quoted block
    // around it.
    return "From: Writer <" + user + ">\r\nTo: Friend <friend@example.test>\r\nSubject: Note " +
           std::to_string(number) + "\r\nDate: " + date +
           "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=b\r\n\r\n"
           "--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" +
           body +
           "\r\n--b\r\nContent-Type: text/html; "
           "charset=utf-8\r\n\r\n<html><head><style>p{margin:0}</style></head>"
           "<body><p>" +
           body +
           "</p><blockquote>quoted words of someone else</blockquote></body></html>\r\n--b--\r\n";
}

} // namespace

int main(int argc, char** argv) {
    // Five runs by default. Text that is no number becomes 0 in atoi and is raised to 1, so there
    // is at least one timing to sort and print.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // Declared first so that it outlives the objects below; VANTLE_HOME is set from it before the
    // folders are provisioned.
    test::TempDir home;
    ::setenv("VANTLE_HOME", home.path().c_str(), 1);
    Bundle::setMainIdentifier(VANTLE_CONTAINER_BUNDLE_ID);
    AccessPolicy::setLevel(AccessLevel::Full);
    paths::provisionAppGroupContainer(VANTLE_APP_GROUP);
    paths::provisionProcessFolders();
    const std::filesystem::path bundle = home / "bundle";
    std::filesystem::create_directories(bundle);
    for (const char* resource : {"badges.plist", "VantleContainer.json"})
        std::filesystem::copy_file(std::filesystem::path(VANTLE_APP_RESOURCES) / resource,
                                   bundle / resource);
    paths::setBundleResourcesDirectory(bundle);
    AnalyticsSink::setShared(std::make_shared<RecordingAnalyticsSink>());
    CoreDataStack::setShared(std::make_shared<CoreDataStack>(CoreDataStackOptions{}));

    // The token server comes before dovecot, which is given its introspection address and is
    // destroyed before it.
    test::FakeTokenServer tokens;
    const test::FakeTokenServer::Grant grant = tokens.issueGrant();
    test::DovecotServer dovecot(test::DovecotServer::Options{tokens.introspectionURL()});
    const std::string user = tokens.options().userEmail;
    std::printf("seeding %d sent mails...\n", kMails);
    for (int i = 1; i <= kMails; ++i)
        dovecot.save(user, "Sent", mail(user, i));

    PersonalizationSettings settings;
    settings.gmailIMAPHost = "127.0.0.1";
    settings.gmailIMAPPort = dovecot.port();
    settings.caFile = dovecot.certificateFile();
    auto manager = PersonalizationManager::create(settings);
    VNDictionaryManager words;
    manager->setDictionaryManager(&words);
    std::shared_ptr<GmailDataSource> source = manager->gmailDataSource();
    source->setUsername(user);
    // The token is handed over directly, so no browser sign-in or renewal is part of the measured
    // time.
    source->setAuthToken(grant.accessToken);

    std::vector<double> seconds;
    std::size_t distinct = 0;
    for (int run = 0; run < runs; ++run) {
        // A promise can be set only once, so each run makes its own. The callback holds it by
        // reference, which works because get() below keeps this run from ending before the
        // callback has set it.
        std::promise<std::pair<std::optional<Dictionary>, MaybeError>> done;
        const auto start = std::chrono::steady_clock::now();
        manager->performFetchForDataSource(
            source, [&](const std::optional<Dictionary>& counted, const MaybeError& error) {
                done.set_value({counted, error});
            });
        auto [counted, error] = done.get_future().get();
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Checked before counted is dereferenced, as a failed fetch may bring no words.
        if (error) {
            std::fprintf(stderr, "the fetch failed: %s\n", error->description.c_str());
            return 1;
        }
        distinct = counted->size();
    }
    // Sorting makes the first entry the fastest and the last the slowest. The median is the entry
    // at size / 2: index 2 of five runs, and the slower of the middle two when the number is even.
    std::sort(seconds.begin(), seconds.end());
    std::printf("%d runs of a %u-mail fetch: median %.3f s, fastest %.3f s, slowest %.3f s; %zu "
                "distinct words\n",
                runs, GmailDataSource::kMaximumMessages, seconds[seconds.size() / 2],
                seconds.front(), seconds.back(), distinct);
    return 0;
}
