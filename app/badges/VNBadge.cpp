/*
 * Keeps badges as objects backed by rows of an SQL table. Within a context a row becomes an object
 * once; later reads hand back the registered object, so its holders see the same state. Changes go
 * to the object first and then as a statement to the context, and the caller's save makes them
 * lasting. Reading and writing depend on one column order, shared by the attribute list, the row
 * indexes and the value lists.
 */
#include "VNBadge.h"

#include <Clock.h>
#include <Log.h>

#include <algorithm>
#include <chrono>

namespace vantle {

namespace {

// Every attribute, in the order rows are read.
constexpr const char* kAttributes =
    "badge_identifier, is_hidden, is_locked, is_redeemed, redeemed_at, title, "
    "badge_description, action, action_keyword, unlocked_color, locked_color, asset_identifier";

// The id comes first and shifts the attributes by one: in materialize, badge_identifier is column
// 1 and asset_identifier column 12.
std::string selectBadges() {
    return std::string("SELECT id, ") + kAttributes + " FROM badge";
}

// No value becomes NULL, while an empty string is stored as an empty string.
SqlValue text(const std::optional<std::string>& value) {
    return value ? SqlValue(*value) : SqlValue(nullptr);
}

SqlValue flag(bool value) {
    return SqlValue(static_cast<std::int64_t>(value ? 1 : 0));
}

// What safeObjectForKey gives for an attribute: nil for a missing or null
// value, and for one of another type than the attribute's.
std::optional<std::string> textFrom(const Dictionary& dictionary, std::string_view key) {
    auto it = dictionary.find(key);
    if (it == dictionary.end() || !it->second.isString()) return std::nullopt;
    return *it->second.string();
}

std::optional<bool> flagFrom(const Dictionary& dictionary, std::string_view key) {
    auto it = dictionary.find(key);
    if (it == dictionary.end() || !it->second.isNumber()) return std::nullopt;
    return it->second.boolValue();
}

std::shared_ptr<VNBadge> materialize(const SqlRow& row, ManagedObjectContext& context) {
    std::optional<std::string> identifier = sqlText(row[1]);
    if (!identifier) return nullptr;
    // A registered object wins over the row: returning it keeps one object for one badge and
    // leaves unsaved changes in it untouched.
    if (auto known = context.registeredObject<VNBadge>(VNBadge::kEntityName, *identifier))
        return known;
    auto badge = std::make_shared<VNBadge>();
    badge->badgeIdentifier = *identifier;
    badge->isHidden = sqlInteger(row[2]).value_or(0) != 0;
    badge->isLocked = sqlInteger(row[3]).value_or(0) != 0;
    badge->isRedeemed = sqlInteger(row[4]).value_or(0) != 0;
    // NULL leaves redeemedAt unset, as it does for action below, whereas a NULL flag above reads
    // as false.
    if (std::optional<double> at = sqlReal(row[5])) badge->redeemedAt = Date{*at};
    badge->title = sqlText(row[6]);
    badge->badgeDescription = sqlText(row[7]);
    if (std::optional<std::int64_t> action = sqlInteger(row[8])) badge->action = *action != 0;
    badge->actionKeyword = sqlText(row[9]);
    badge->unlockedColor = sqlText(row[10]);
    badge->lockedColor = sqlText(row[11]);
    badge->assetIdentifier = sqlText(row[12]);
    // The reference is weak, so holding a badge does not keep its context alive.
    badge->managedObjectContext = context.weak_from_this();
    context.registerObject(VNBadge::kEntityName, *identifier, badge);
    return badge;
}

// The descriptive fields as the table entry gives them.
struct Description {
    std::optional<std::string> title, badgeDescription;
    std::optional<bool> action;
    std::optional<std::string> actionKeyword, unlockedColor, lockedColor, assetIdentifier;
    bool operator==(const Description&) const = default;
};

Description descriptionOf(const VNBadge& badge) {
    return {badge.title,         badge.badgeDescription, badge.action,         badge.actionKeyword,
            badge.unlockedColor, badge.lockedColor,      badge.assetIdentifier};
}

// Values are placed by position, so their order must follow Description's members; six of the
// seven are optional strings, and a swap among them would compile unnoticed. Several keys differ
// from the column names, such as desc and asset.
Description descriptionFrom(const Dictionary& dictionary) {
    return {textFrom(dictionary, "title"),    textFrom(dictionary, "desc"),
            flagFrom(dictionary, "action"),   textFrom(dictionary, "action_keyword"),
            textFrom(dictionary, "unlocked"), textFrom(dictionary, "locked"),
            textFrom(dictionary, "asset")};
}

// A key left out of the table clears its field, since a missing value is copied like the rest.
void setDescription(VNBadge& badge, const Description& d) {
    badge.title = d.title;
    badge.badgeDescription = d.badgeDescription;
    badge.action = d.action;
    badge.actionKeyword = d.actionKeyword;
    badge.unlockedColor = d.unlockedColor;
    badge.lockedColor = d.lockedColor;
    badge.assetIdentifier = d.assetIdentifier;
}

// The order is that of the last seven names in kAttributes and of the SET list in
// applyFromDictionary; both bind by position.
std::vector<SqlValue> descriptiveValues(const VNBadge& badge) {
    return {text(badge.title),
            text(badge.badgeDescription),
            badge.action ? flag(*badge.action) : SqlValue(nullptr),
            text(badge.actionKeyword),
            text(badge.unlockedColor),
            text(badge.lockedColor),
            text(badge.assetIdentifier)};
}

} // namespace

Date currentDate() {
    using Seconds = std::chrono::duration<double>;
    return Date{std::chrono::duration_cast<Seconds>(Clock::current()->wallNow().time_since_epoch())
                    .count()};
}

std::shared_ptr<VNBadge> VNBadge::initWithDictionary(const Dictionary& dictionary,
                                                     ManagedObjectContext& context) {
    std::optional<std::string> identifier = textFrom(dictionary, "badgeIdentifier");
    if (!identifier || identifier->empty()) return nullptr;
    auto badge = std::make_shared<VNBadge>();
    badge->badgeIdentifier = *identifier;
    badge->setDefaultAttributes();
    setDescription(*badge, descriptionFrom(dictionary));

    // Five values here, the last a NULL for redeemed_at, and seven from descriptiveValues fill the
    // twelve placeholders.
    std::vector<SqlValue> values = {badge->badgeIdentifier, flag(badge->isHidden),
                                    flag(badge->isLocked), flag(badge->isRedeemed), nullptr};
    for (SqlValue& v : descriptiveValues(*badge))
        values.push_back(std::move(v));
    // Another process may have stored the same badge since this one looked:
    // its row is described anew and keeps its achievement.
    context.execute(
        std::string("INSERT INTO badge (") + kAttributes +
            ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (badge_identifier) "
            "DO UPDATE SET title = excluded.title, badge_description = "
            "excluded.badge_description, action = excluded.action, action_keyword = "
            "excluded.action_keyword, unlocked_color = excluded.unlocked_color, "
            "locked_color = excluded.locked_color, asset_identifier = "
            "excluded.asset_identifier",
        std::move(values));
    badge->managedObjectContext = context.weak_from_this();
    // From here on, lookups in this context return this object without a query, even before the
    // insert is saved.
    context.registerObject(kEntityName, badge->badgeIdentifier, badge);
    return badge;
}

void VNBadge::setDefaultAttributes() {
    isHidden = false;
    isLocked = false;
    isRedeemed = false;
}

// The identifier is the row's key: it is set when the badge is made and
// never copied again, so a badge cannot lose its row.
void VNBadge::applyFromDictionary(const Dictionary& dictionary) {
    Description d = descriptionFrom(dictionary);
    // An unchanged table entry issues no UPDATE, so seeding again with the same table does not
    // rewrite the stored badges.
    if (d == descriptionOf(*this)) return;
    setDescription(*this, d);
    if (auto context = managedObjectContext.lock()) {
        std::vector<SqlValue> values = descriptiveValues(*this);
        // Goes last because the WHERE placeholder follows the seven of the SET list.
        values.push_back(badgeIdentifier);
        context->execute("UPDATE badge SET title = ?, badge_description = ?, action = ?, "
                         "action_keyword = ?, unlocked_color = ?, locked_color = ?, "
                         "asset_identifier = ? WHERE badge_identifier = ?",
                         std::move(values));
    }
}

void VNBadge::markAsAchieved(std::optional<Date> now) {
    // A badge is achieved once: marked at second 100 and again at 200, it keeps 100. One that is
    // redeemed but has no moment goes on and gets one.
    if (isRedeemed && redeemedAt) return;
    isRedeemed = true;
    if (!redeemedAt) redeemedAt = now ? *now : currentDate();
    // A badge whose context is gone changes in memory alone. In the row, coalesce keeps a moment
    // already there, such as one stored by another process.
    if (auto context = managedObjectContext.lock())
        context->execute("UPDATE badge SET is_redeemed = 1, redeemed_at = coalesce(redeemed_at, ?) "
                         "WHERE badge_identifier = ?",
                         {redeemedAt->secondsSince1970, badgeIdentifier});
}

std::optional<std::vector<std::shared_ptr<VNBadge>>>
VNBadge::allBadgesInManagedObjectContext(ManagedObjectContext& context) {
    Error error;
    std::optional<std::vector<SqlRow>> rows =
        context.query(selectBadges() + " ORDER BY id", {}, &error);
    // A failed query gives no value, which callers can tell from the empty list of an empty table.
    if (!rows) {
        log(LogLevel::Warning, "badges", "badges not fetched: " + error.description);
        return std::nullopt;
    }
    // The search below compares pointers. That is enough because materialize returns the
    // registered object for a known identifier, so a stored badge is not added a second time.
    std::vector<std::shared_ptr<VNBadge>> badges;
    for (const SqlRow& row : *rows)
        if (auto badge = materialize(row, context)) badges.push_back(std::move(badge));
    // Badges inserted since a failed save are not in the file yet; they
    // follow the stored ones, as they will once saved.
    for (auto& badge : context.registeredObjects<VNBadge>(kEntityName))
        if (std::find(badges.begin(), badges.end(), badge) == badges.end())
            badges.push_back(std::move(badge));
    for (const auto& badge : badges)
        log(LogLevel::Debug, "badges",
            "allBadgesInManagedObjectContext badge " + badge->title.value_or("(null)") + " : " +
                (badge->isRedeemed ? "YES" : "NO"));
    return badges;
}

std::optional<std::vector<std::shared_ptr<VNBadge>>>
VNBadge::achievedBadgesInManagedObjectContext(ManagedObjectContext& context) {
    return achievedBadgesSince(std::nullopt, context);
}

// Filtered here rather than in SQL, so that the answer includes the
// context's unsaved changes even when they could not be written yet.
std::optional<std::vector<std::shared_ptr<VNBadge>>>
VNBadge::achievedBadgesSince(std::optional<Date> date, ManagedObjectContext& context,
                             std::optional<Date> until) {
    const Date now = currentDate();
    const Date end = until ? *until : now;
    log(LogLevel::Info, "badges",
        "currentBadgeCheck " + std::to_string(static_cast<long>(now.secondsSince1970)));
    std::optional<std::vector<std::shared_ptr<VNBadge>>> all =
        allBadgesInManagedObjectContext(context);
    if (!all) return std::nullopt;
    std::vector<std::shared_ptr<VNBadge>> achieved;
    for (auto& badge : *all) {
        if (!badge->isRedeemed) continue;
        // The range includes its start and excludes its end: from 100 until 200 takes a badge
        // achieved at 100 and leaves out one at 200. A redeemed badge without a moment fails the
        // range. With no start date the test is skipped, even if until is given.
        if (date &&
            !(badge->redeemedAt && badge->redeemedAt->secondsSince1970 >= date->secondsSince1970 &&
              badge->redeemedAt->secondsSince1970 < end.secondsSince1970))
            continue;
        achieved.push_back(std::move(badge));
    }
    return achieved;
}

std::shared_ptr<VNBadge> VNBadge::findByBadgeIdentifier(std::string_view badgeIdentifier,
                                                        ManagedObjectContext& context) {
    // Asking the context first saves a query and also finds a badge whose insert has not reached
    // the file.
    if (auto known = context.registeredObject<VNBadge>(kEntityName, badgeIdentifier)) return known;
    std::optional<std::vector<SqlRow>> rows = context.query(
        selectBadges() + " WHERE badge_identifier = ?", {std::string(badgeIdentifier)});
    // A failed query and an unknown badge both give null. Seeding then inserts, and the insert's
    // conflict clause covers a row that exists after all.
    if (!rows || rows->empty()) return nullptr;
    return materialize(rows->front(), context);
}

} // namespace vantle
