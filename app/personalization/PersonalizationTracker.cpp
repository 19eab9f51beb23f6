#include "PersonalizationTracker.h"

#include <unictype.h>
#include <unistr.h>
#include <uniwbrk.h>

#include <algorithm>
#include <vector>

namespace vantle {

namespace {

bool holdsLetterOrDigit(const std::uint8_t* segment, std::size_t length) {
    const std::uint8_t* end = segment + length;
    while (segment < end) {
        ucs4_t point = 0;
        const int step = u8_mbtouc(&point, segment, static_cast<std::size_t>(end - segment));
        if (step <= 0) break;
        if (uc_is_general_category(point, UC_CATEGORY_L) ||
            uc_is_general_category(point, UC_CATEGORY_Nd))
            return true;
        segment += step;
    }
    return false;
}

} // namespace

PersonalizationTracker::PersonalizationTracker() {
    reset();
}

void PersonalizationTracker::reset() {
    countedKeywordSet_ = CountedSet();
    achievements_.clear();
    userDictionaryWords_.clear();
    autoDictionaryWords_.clear();
}

void PersonalizationTracker::tokenizeContent(std::string_view text) {
    if (text.empty()) return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::vector<char> breaks(text.size());
    u8_wordbreaks(bytes, text.size(), breaks.data());
    std::size_t start = 0;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i < text.size() && !breaks[i]) continue;
        if (holdsLetterOrDigit(bytes + start, i - start))
            countedKeywordSet_.addObject(text.substr(start, i - start));
        start = i;
    }
}

void PersonalizationTracker::mergeAchievementsDictionary(const Dictionary& achievements) {
    for (const auto& [key, value] : achievements) {
        const std::int64_t fetched = value.integerValue();
        auto it = achievements_.find(key);
        if (it == achievements_.end())
            achievements_.emplace(key, Value(fetched));
        else
            it->second = Value(std::max(it->second.integerValue(), fetched));
    }
}

} // namespace vantle
