#pragma once
// One badge of the app's local store: its descriptive fields, seeded from
// the bundle's badge table, and its achievement state. A plain struct of the
// twelve attributes; the operations that change it write through the
// context it belongs to, which keeps one object per badge.
//
// Rows are named by their unique badge identifier, so a change the context
// has to write again after a failed save still finds its row.

#include <ManagedObjectContext.h>
#include <Value.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

struct VNBadge {
    static constexpr const char* kEntityName = "VNBadge";

    std::string badgeIdentifier;
    bool isHidden = false;
    bool isLocked = false;
    bool isRedeemed = false;
    std::optional<Date> redeemedAt;
    std::optional<std::string> title;
    std::optional<std::string> badgeDescription;
    std::optional<bool> action;
    std::optional<std::string> actionKeyword;
    std::optional<std::string> unlockedColor;
    std::optional<std::string> lockedColor;
    std::optional<std::string> assetIdentifier;

    // Inserts a new badge made from a table entry into the context. None
    // when the entry has no identifier: the store keys every badge by it.
    static std::shared_ptr<VNBadge> initWithDictionary(const Dictionary& dictionary,
                                                       ManagedObjectContext& context);

    void setDefaultAttributes();
    // Copies the eight keyed fields of a table entry; the achievement state
    // stays, so seeding again keeps what was earned.
    void applyFromDictionary(const Dictionary& dictionary);
    // Achieved; the moment of the first achievement stays. The moment is
    // the process clock's now unless one is given.
    void markAsAchieved(std::optional<Date> now = std::nullopt);

    // Every badge in the store's row order (none on a fetch error).
    static std::optional<std::vector<std::shared_ptr<VNBadge>>>
    allBadgesInManagedObjectContext(ManagedObjectContext& context);
    static std::optional<std::vector<std::shared_ptr<VNBadge>>>
    achievedBadgesInManagedObjectContext(ManagedObjectContext& context);
    // The achieved badges; with a date, those achieved in [date, until),
    // where until is now unless given.
    static std::optional<std::vector<std::shared_ptr<VNBadge>>>
    achievedBadgesSince(std::optional<Date> date, ManagedObjectContext& context,
                        std::optional<Date> until = std::nullopt);
    static std::shared_ptr<VNBadge> findByBadgeIdentifier(std::string_view badgeIdentifier,
                                                          ManagedObjectContext& context);

    // The context the badge belongs to (none for a badge made outside one,
    // or once its context is gone).
    std::weak_ptr<ManagedObjectContext> managedObjectContext;
};

// Now on the process clock, as a date.
Date currentDate();

} // namespace vantle
