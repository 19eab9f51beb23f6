// The app's local store on a real SQLite file in a temporary home folder.

#include <CoreDataStack.h>
#include <Log.h>
#include <Paths.h>
#include <SQLiteConnection.h>
#include <TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

namespace vantle {
namespace {

// A store's version is the number of model steps applied to it. This model has one step, so a
// store built from it stands at version 1.
constexpr const char* kTinyModelV1 =
    R"json({"name": "Tiny", "steps": [{"sql": ["CREATE TABLE t (k TEXT NOT NULL UNIQUE, n INTEGER)"]}]})json";
// The first step repeats the one-step model word for word, so a store at version 1 needs just the
// second step. Running the first again would fail, since t already exists. The default of 7 is
// what rows written before the column existed must show.
constexpr const char* kTinyModelV2 =
    R"json({"name": "Tiny", "steps": [
        {"sql": ["CREATE TABLE t (k TEXT NOT NULL UNIQUE, n INTEGER)"]},
        {"sql": ["ALTER TABLE t ADD COLUMN m INTEGER DEFAULT 7", "CREATE INDEX t_n ON t (n)"]}]})json";
// A model whose third step cannot run.
constexpr const char* kTinyModelBadStep =
    R"json({"name": "Tiny", "steps": [
        {"sql": ["CREATE TABLE t (k TEXT NOT NULL UNIQUE, n INTEGER)"]},
        {"sql": ["ALTER TABLE t ADD COLUMN m INTEGER DEFAULT 7"]},
        {"sql": ["ALTER TABLE missing ADD COLUMN x"]}]})json";

// Gives each test a temporary home of its own and collects the messages logged at error level, so
// that no test sees another's store file.
class StoreTest : public ::testing::Test {
protected:
    // The environment variable belongs to the whole process, so it is set again for each test; the
    // last argument, 1, lets it replace the value left by the test before.
    void SetUp() override {
        ::setenv("VANTLE_HOME", home.path().c_str(), 1);
        Bundle::setMainIdentifier("com.morravine.Vantle");
        // The sink holds a pointer to this fixture, and appends to errors under the lock, so it
        // may be called from more than one thread.
        setLogSink([this](LogLevel level, std::string_view, std::string_view message) {
            std::lock_guard lock(logMutex);
            if (level == LogLevel::Error) errors.emplace_back(message);
        });
    }
    // Replaces the sink while the fixture still exists; a message logged later would otherwise
    // reach a destroyed object.
    void TearDown() override { setLogSink({}); }

    // Writes the model under the same file name at each call and returns a new stack on it. The
    // store file in the home stays where it is, so a second call with another model acts like an
    // app update that meets an existing store.
    std::shared_ptr<CoreDataStack> tinyStack(const char* model) {
        home.write("bundle/Tiny.json", model);
        CoreDataStackOptions options;
        options.modelName = "Tiny";
        options.bundleDirectory = home / "bundle";
        // With no busy timeout a lock conflict is reported at once. The test that holds the write
        // lock does so on its own thread, so waiting could not help.
        options.store.busyTimeout = std::chrono::milliseconds(0);
        return std::make_shared<CoreDataStack>(options);
    }
    std::filesystem::path storeFile() const {
        return paths::documentsDirectory() / "VantleContainer.sqlite";
    }
    // Reads the version through a connection of its own, so it reports what is in the file and not
    // what a stack believes. A store without a version gives -1, which matches none of the
    // expected versions.
    static std::int64_t versionOf(const std::filesystem::path& file) {
        auto db = SQLiteConnection::open(file);
        return PersistentStoreCoordinator::storeVersion(*db).value_or(-1);
    }
    // Returns the first column of the first row, so it serves for single values as well as for
    // counts. A failed query, an empty result or a value that is not an integer all give -1.
    static std::int64_t count(ManagedObjectContext& context, const char* sql) {
        auto rows = context.query(sql);
        return rows && !rows->empty() ? sqlInteger(rows->front().front()).value_or(-1) : -1;
    }

    test::TempDir home;
    std::mutex logMutex;
    std::vector<std::string> errors;
};

TEST_F(StoreTest, AFreshStoreIsInWriteAheadModeAtTheBundledModelsVersion) {
    CoreDataStackOptions options;
    options.bundleDirectory = VANTLE_APP_RESOURCES;
    CoreDataStack stack(options);
    std::shared_ptr<ManagedObjectContext> context = stack.managedObjectContext();
    ASSERT_TRUE(context) << stack.lastError()->failureReason;
    EXPECT_EQ(stack.managedObjectModel()->version(), 1);
    EXPECT_EQ(stack.storeFile(), storeFile());

    // A second connection checks the file itself while the stack still has it open. Write-ahead
    // mode is stored in the database file, so this connection reports it without having set it.
    auto db = SQLiteConnection::open(storeFile());
    EXPECT_EQ(PersistentStoreCoordinator::storeVersion(*db), 1);
    auto mode = db->query("PRAGMA journal_mode");
    ASSERT_TRUE(mode);
    EXPECT_EQ(sqlText(mode->front().front()), "wal");
    // The name notnull is quoted because SQLite also has it as a keyword. Each row holds the name
    // at 0, the NOT NULL flag at 1 and the default at 2, which is how the checks below index it.
    auto columns =
        db->query("SELECT name, \"notnull\", dflt_value FROM pragma_table_info('badge')");
    ASSERT_TRUE(columns);
    std::vector<std::string> names;
    for (const SqlRow& row : *columns)
        names.push_back(sqlText(row[0]).value_or(""));
    // The order counts too: the rows come in table order, and the checks below pick
    // badge_identifier as row 1 and is_redeemed as row 4.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "id", "badge_identifier", "is_hidden", "is_locked", "is_redeemed",
                         "redeemed_at", "title", "badge_description", "action", "action_keyword",
                         "unlocked_color", "locked_color", "asset_identifier"}));
    EXPECT_EQ(sqlInteger((*columns)[1][1]), 1); // badge_identifier NOT NULL
    // SQLite gives a column's default as the text of its expression, hence the comparison with a
    // string.
    EXPECT_EQ(sqlText((*columns)[4][2]), "0");  // is_redeemed defaults to 0
    // A call to execute returns an error or nothing, so the first insert must return nothing and
    // the same insert again must return an error.
    EXPECT_TRUE(context->execute("INSERT INTO badge (badge_identifier) VALUES (?)", {"a"}) ==
                std::nullopt);
    EXPECT_TRUE(context->execute("INSERT INTO badge (badge_identifier) VALUES (?)", {"a"}))
        << "identifiers are unique";
}

// The first stack and its context go out of scope before the second stack opens the same file, so
// the second one can know the row and the version from the file alone.
TEST_F(StoreTest, MissingStepsMigrateAndKeepTheRows) {
    {
        auto stack = tinyStack(kTinyModelV1);
        auto context = stack->managedObjectContext();
        ASSERT_TRUE(context);
        ASSERT_FALSE(context->execute("INSERT INTO t (k, n) VALUES (?, ?)", {"one", 1}));
        // Without the save the row would be no more than a pending change and would not be in the
        // file for the second stack.
        ASSERT_FALSE(context->save());
    }
    EXPECT_EQ(versionOf(storeFile()), 1);
    {
        auto stack = tinyStack(kTinyModelV2);
        auto context = stack->managedObjectContext();
        ASSERT_TRUE(context);
        // The row was inserted without m, so 7 can come only from the default in the second step,
        // added to a row that was kept.
        EXPECT_EQ(count(*context, "SELECT m FROM t WHERE k = 'one'"), 7);
    }
    EXPECT_EQ(versionOf(storeFile()), 2);
}

TEST_F(StoreTest, AFailingStepLeavesTheStoreAtItsOldVersion) {
    // The stack is a temporary that is gone after this statement; what remains is a store file at
    // version 1.
    ASSERT_TRUE(tinyStack(kTinyModelV1)->managedObjectContext());
    auto stack = tinyStack(kTinyModelBadStep);
    EXPECT_FALSE(stack->managedObjectContext());
    ASSERT_TRUE(stack->lastError());
    // Step 2 could run, but the steps go in together: nothing of it stays.
    EXPECT_EQ(versionOf(storeFile()), 1);
    auto db = SQLiteConnection::open(storeFile());
    auto columns = db->query("SELECT name FROM pragma_table_info('t')");
    ASSERT_TRUE(columns);
    // The two columns are k and n. Had the second step stayed, m would make it three.
    EXPECT_EQ(columns->size(), 2u);
}

TEST_F(StoreTest, UnsavedWritesAreSeenByTheContextAloneUntilSaved) {
    auto stack = tinyStack(kTinyModelV1);
    auto context = stack->managedObjectContext();
    ASSERT_TRUE(context);
    EXPECT_FALSE(context->hasChanges());
    ASSERT_FALSE(context->execute("INSERT INTO t (k, n) VALUES (?, ?)", {"a", 1}));
    ASSERT_FALSE(context->execute("UPDATE t SET n = ? WHERE k = ?", {5, "a"}));
    EXPECT_TRUE(context->hasChanges());
    // The context reads its own pending writes: the insert set n to 1 and the update made it 5.
    EXPECT_EQ(count(*context, "SELECT n FROM t WHERE k = 'a'"), 5);

    // Another connection sees committed data alone, so it finds no row before the save and one row
    // after it.
    auto other = SQLiteConnection::open(storeFile());
    EXPECT_EQ(other->query("SELECT * FROM t")->size(), 0u);
    ASSERT_FALSE(context->save());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(other->query("SELECT * FROM t")->size(), 1u);

    // A value is a value, never a part of the statement.
    const std::string hostile = "x'); DROP TABLE t; --";
    ASSERT_FALSE(context->execute("INSERT INTO t (k, n) VALUES (?, ?)", {hostile, 2}));
    ASSERT_FALSE(context->save());
    auto rows = other->query("SELECT k FROM t WHERE n = 2");
    ASSERT_TRUE(rows);
    EXPECT_EQ(sqlText(rows->front().front()), hostile);
    // One call takes one statement: text with a second statement behind it is refused with an
    // error.
    EXPECT_TRUE(context->execute("INSERT INTO t (k) VALUES ('b'); DROP TABLE t"));
}

TEST_F(StoreTest, AFailedSaveKeepsItsChangesForTheNextSave) {
    auto stack = tinyStack(kTinyModelV1);
    auto context = stack->managedObjectContext();
    ASSERT_TRUE(context);
    auto other = SQLiteConnection::open(storeFile());
    // BEGIN IMMEDIATE takes SQLite's write lock straight away, without writing anything, so the
    // context can read but not write until the rollback.
    ASSERT_FALSE(other->execute("BEGIN IMMEDIATE"));

    // Another connection holds the write lock: the change is kept but waits.
    EXPECT_TRUE(context->execute("INSERT INTO t (k, n) VALUES (?, ?)", {"a", 1}));
    // Both calls return an error, yet both statements are kept; the two rows at the end show that
    // the later save ran them.
    EXPECT_TRUE(context->execute("INSERT INTO t (k, n) VALUES (?, ?)", {"b", 2}));
    EXPECT_TRUE(context->hasChanges());
    MaybeError failed = context->save();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->domain, kSQLiteErrorDomain);
    // SQLite's extended codes carry the primary code in the low byte. For example 517 & 0xff is 5,
    // so the check holds for plain and extended busy codes alike.
    EXPECT_EQ(failed->code & 0xff, 5) << "SQLITE_BUSY";
    EXPECT_TRUE(context->hasChanges());

    // Frees the lock. The same context then saves with no statement issued again.
    ASSERT_FALSE(other->execute("ROLLBACK"));
    ASSERT_FALSE(context->save());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(other->query("SELECT k FROM t ORDER BY k")->size(), 2u);
}

// Each case puts a file the stack must refuse at the store's path, compares its bytes before and
// after, then removes it and asks the same stack again.
TEST_F(StoreTest, ADamagedOrNewerFileIsNeverWrittenAndTheNextAccessRetries) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::int64_t code;
    };
    const Case cases[] = {
        {"damaged",
         [&](const std::filesystem::path& file) {
             // The helper takes a path relative to the home, so the full store path is converted
             // first. The 4096 equal bytes lack the header of an SQLite database.
             home.write(std::filesystem::relative(file, home.path()), std::string(4096, '\x5a'));
         },
         kStoreDamaged},
        {"newer",
         [](const std::filesystem::path& file) {
             // This file is a sound database, but its version 9 is above the single step of the
             // model, so no step of the model could bring the two together.
             auto db = SQLiteConnection::open(file);
             ASSERT_FALSE(db->execute("CREATE TABLE future (x)"));
             ASSERT_FALSE(db->execute("PRAGMA user_version = 9"));
         },
         kStoreNewerVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No stack has run yet in this home, so the folder may not exist when the case writes its
        // file.
        std::filesystem::create_directories(storeFile().parent_path());
        c.make(storeFile());
        const std::string before = test::readFile(storeFile());
        // Drops messages of the case before, so that the first error found below belongs to this
        // one.
        errors.clear();

        auto stack = tinyStack(kTinyModelV1);
        EXPECT_FALSE(stack->persistentStoreCoordinator());
        EXPECT_FALSE(stack->managedObjectContext());
        ASSERT_TRUE(stack->lastError());
        EXPECT_EQ(stack->lastError()->code, c.code);
        ASSERT_FALSE(errors.empty());
        // Searching backwards from position 0 can match at the start alone, so this tests for a
        // prefix.
        EXPECT_EQ(errors.front().rfind("Unresolved error ", 0), 0u) << errors.front();
        EXPECT_EQ(test::readFile(storeFile()), before);

        // Once the file is gone the same stack opens a fresh store.
        std::filesystem::remove(storeFile());
        EXPECT_TRUE(stack->managedObjectContext());
        EXPECT_FALSE(stack->lastError());
        // Lets go of the store before its file is removed, so that the next case starts without
        // one.
        stack->clearCoreDataProperties();
        std::filesystem::remove(storeFile());
    }
}

TEST_F(StoreTest, TheSharedStackServesTheContextUntilAnotherIsInstalled) {
    auto stack = tinyStack(kTinyModelV1);
    CoreDataStack::setShared(stack);
    std::shared_ptr<ManagedObjectContext> context = CoreDataStack::context();
    ASSERT_TRUE(context);
    EXPECT_EQ(context, stack->managedObjectContext());
    ASSERT_FALSE(context->execute("INSERT INTO t (k, n) VALUES (?, ?)", {"a", 1}));
    stack->saveContext();
    EXPECT_FALSE(context->hasChanges());

    stack->clearCoreDataProperties();
    std::shared_ptr<ManagedObjectContext> rebuilt = CoreDataStack::context();
    ASSERT_TRUE(rebuilt);
    // The old context is still held here, so its address cannot have been used again and different
    // pointers do mean a new object.
    EXPECT_NE(rebuilt, context);
    // The row was saved before the stack was cleared, so the rebuilt context reads it back from
    // the file.
    EXPECT_EQ(count(*rebuilt, "SELECT count(*) FROM t"), 1);
}

TEST(ManagedObjectModelTest, MalformedModelsAreRefusedWithAReason) {
    // The cases go from the outside in: no JSON, no object, no steps, a step without sql, an empty
    // sql list, an entry that is not text, and empty text.
    const char* cases[] = {
        "",
        "[]",
        R"({"name": "x"})",
        R"({"steps": [{}]})",
        R"({"steps": [{"sql": []}]})",
        R"({"steps": [{"sql": [1]}]})",
        R"({"steps": [{"sql": [""]}]})",
    };
    for (const char* text : cases) {
        // A new Error for each case keeps the domain set by one case from satisfying the check of
        // the next.
        Error error;
        EXPECT_FALSE(ManagedObjectModel::parse(text, &error)) << text;
        EXPECT_EQ(error.domain, kStoreErrorDomain) << text;
    }
    auto model = ManagedObjectModel::parse(R"({"name": "m", "steps": [{"sql": ["SELECT 1"]}]})");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->version(), 1);
    EXPECT_EQ(model->name(), "m");
}

} // namespace
} // namespace vantle
