#pragma once
// The single entry point of the engine's usage events. Only the events the
// keyboard side counts go further, to the tracker; nothing is logged in
// memory or written to disk.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "VNEventType.h"
#include "VNGeometry.h"
#include "VNTrackEvents.h"
#include "VNUnicodeString.h"

class VantleListenerInterface;

// One argument of a usage event, typed. Texts and lists are referred to, not
// copied: an argument is valid for the processEvent call it is passed to.
class VNEventArgument {
public:
    template <typename T>
    requires std::integral<T> || std::is_enum_v<T> VNEventArgument(T value)
        : value_(static_cast<int64_t>(value)) {}
    template <std::floating_point T>
    VNEventArgument(T value) : value_(static_cast<double>(value)) {}
    VNEventArgument(CGPoint point) : value_(point) {}
    VNEventArgument(const VNUnicodeString& text) : value_(&text) {}
    VNEventArgument(const char* text) : value_(text) {}
    VNEventArgument(const std::vector<VNUnicodeString>& texts) : value_(&texts) {}

    // The argument as a number; 0 for a point, a text or a list.
    double number() const;
    int64_t integer() const;

private:
    std::variant<int64_t, double, CGPoint, const VNUnicodeString*, const char*,
                 const std::vector<VNUnicodeString>*>
        value_;
};

class VNDataCollector {
public:
    explicit VNDataCollector(VantleListenerInterface& listener,
                             std::string writableDataDirectory = {});

    // The arguments each event carries are the callers' to choose; the
    // counted ones read their first argument (velocity, keyboard id or
    // count), and a missing one counts as 0.
    void processEvent(VNEventType type, std::initializer_list<VNEventArgument> arguments = {});

    void setIsTrackingEvents(bool tracking) { tracker_->setIsTracking(tracking); }
    bool isTrackingEvents() const { return tracker_->isTrackingEvents(); }

    // Collection of event logs is not part of this system: callers that ask
    // skip their collection-only work, and the logs are always empty.
    bool isDataCollectionEnabled() const { return false; }
    VNUnicodeString getLastEvents(int count) const;
    VNUnicodeString getLastSessionEvents() const;

    const std::string& writableDataDirectory() const { return writableDataDirectory_; }
    VNTrackEvents& trackEvents() { return *tracker_; }

    // Which event types reach the tracker at all.
    static bool isCounted(VNEventType type);

private:
    std::unique_ptr<VNTrackEvents> tracker_;
    std::string writableDataDirectory_;
};
