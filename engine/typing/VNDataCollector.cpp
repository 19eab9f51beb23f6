#include "VNDataCollector.h"

namespace {

// Bit n set: event type n is counted (0-3, 9, 13, 25-27, 30-33).
constexpr uint64_t kCountedEvents = 0x3CE00220FULL;
constexpr int32_t kLastCountedEvent = 33;

} // namespace

double VNEventArgument::number() const {
    if (auto* i = std::get_if<int64_t>(&value_)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&value_)) return *d;
    return 0;
}

int64_t VNEventArgument::integer() const {
    if (auto* i = std::get_if<int64_t>(&value_)) return *i;
    // A double outside the 64-bit range (or NaN) cannot be converted.
    if (auto* d = std::get_if<double>(&value_); d && *d > -9.2e18 && *d < 9.2e18)
        return static_cast<int64_t>(*d);
    return 0;
}

VNDataCollector::VNDataCollector(VantleListenerInterface& listener,
                                 std::string writableDataDirectory)
    : tracker_(std::make_unique<VNTrackEvents>(listener)),
      writableDataDirectory_(std::move(writableDataDirectory)) {}

bool VNDataCollector::isCounted(VNEventType type) {
    auto value = static_cast<int32_t>(type);
    return value >= 0 && value <= kLastCountedEvent && ((kCountedEvents >> value) & 1) != 0;
}

void VNDataCollector::processEvent(VNEventType type,
                                   std::initializer_list<VNEventArgument> arguments) {
    if (!tracker_->isTrackingEvents() || !isCounted(type)) return;
    const VNEventArgument first = arguments.size() > 0 ? *arguments.begin() : VNEventArgument(0);

    switch (type) {
    case VNEventType::SL:
        if (first.number() != 0)
            tracker_->swipeLeft();
        else
            tracker_->backspaceButtonPress();
        break;
    case VNEventType::SR:
        tracker_->swipeRight(static_cast<float>(first.number()));
        break;
    case VNEventType::SU:
        tracker_->swipeUp();
        break;
    case VNEventType::SD:
        tracker_->swipeDown();
        break;
    case VNEventType::KB: {
        int64_t id = first.integer();
        // Ids are 32-bit; anything else cannot name a keyboard page.
        if (id < 0 || id > UINT32_MAX) id = UINT32_MAX;
        tracker_->switchedKeyboard(static_cast<VNKeyboardID>(id));
        break;
    }
    case VNEventType::AW:
    case VNEventType::ALW:
        tracker_->addedWordToDictionary();
        break;
    case VNEventType::WT:
        tracker_->wordTyped();
        break;
    case VNEventType::CC: {
        int64_t count = first.integer();
        if (count > INT32_MAX) count = INT32_MAX;
        if (count < INT32_MIN) count = INT32_MIN;
        tracker_->correctedCharacters(static_cast<int>(count));
        break;
    }
    case VNEventType::WC:
        tracker_->wordCorrected("WC");
        break;
    case VNEventType::WCINTERNAL:
        tracker_->wordCorrectedInternal("WCINTERNAL");
        break;
    case VNEventType::MISSED_ALL_CHARS:
        tracker_->missedAllCharacters();
        break;
    default:
        break; // counted by type but with no effect (words put in the temporary list)
    }
}

VNUnicodeString VNDataCollector::getLastEvents(int) const {
    return {};
}

VNUnicodeString VNDataCollector::getLastSessionEvents() const {
    return {};
}
