/*
 * Turns shape scores, where smaller is better, and n-gram probabilities into one blended value per
 * candidate. The tables start from built-in defaults and may be replaced from JSON settings or a
 * parameter bundle. Ranking takes two passes: the first adjusts the shape scores and sums both
 * kinds of evidence, and the second divides by those sums, blends the two shares and hands the
 * list to the sort policy. The totals must be complete before any share can be formed, which is
 * why the passes can't be merged.
 */
#include "VNLinearWeightRanker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <json/value.h>

#include "VNCandidateFlags.h"
#include "VNLog.h"
#include "VNRankSortPolicyIfc.h"

namespace {

// There is no row 1, so length 1 falls back to row 0 and gets 0.94, as do lengths above 8.
const VNLinearWeightRanker::Table kShapeWeightDefaults = {
    {0, 0.94}, {2, 0.88}, {3, 0.84}, {4, 0.88}, {5, 0.88}, {6, 0.92}, {7, 0.92}, {8, 0.86}};
const VNLinearWeightRanker::Table kMissTapDefaults = {{0, 1.02}, {1, 0.81}, {2, 0.64},
                                                      {3, 0.4},  {4, 0.36}, {5, 0.92},
                                                      {6, 0.98}, {7, 1.0},  {8, 0.92}};
const VNLinearWeightRanker::Table kTranspositionDefaults = {{0, 1.75}, {1, 1.75}, {2, 3.75},
                                                            {3, 5.0},  {4, 1.25}, {5, 1.25},
                                                            {6, 1.25}, {7, 1.25}, {8, 1.25}};
const VNLinearWeightRanker::Table kSpaceBreakDefaults = {
    {0, 1.0}, {1, 1.0}, {2, 1.6}, {3, 1.3}, {4, 1.0}, {5, 1.0}, {6, 1.1}, {7, 1.0}, {8, 1.0}};
// Each row sums to 1, so the weighted probability stays within the range of its three inputs.
const VNLinearWeightRanker::WeightsTable kNGramWeightDefaults = {{0, {0.0001, 0.01, 0.9899}},
                                                                 {2, {0.0001, 0.5, 0.4999}}};

constexpr int kLastSettingsRow = 19;
constexpr double kSpaceBreakFactor = 1.5;
constexpr double kMissTapFactor = 0.5;
constexpr double kMissTapFloor = 5.0;
constexpr double kTranspositionFactor = 1.6;
constexpr double kClampRatio = 1000.0;
// A perfect shape score of 0 would make its inverse infinite and the blend
// NaN; it counts as this small a score instead.
constexpr double kSmallestShapeScore = 1e-12;

double inverseShape(double s) {
    return 1.0 / (s == 0.0 || std::isnan(s) ? kSmallestShapeScore : s);
}

// Throws the JSON library's own exception type so that one handler in initLinearWeightRanker
// covers these shape checks and the library's conversion errors alike.
const Json::Value& objectMember(const Json::Value& object, const char* key) {
    const Json::Value& value = object[key];
    if (!value.isObject()) throw Json::LogicError(std::string(key) + " is not an object");
    return value;
}

std::array<double, 3> readWeights(const Json::Value& value) {
    // The array test is needed beside the size test because a JSON object with three members also
    // has size 3.
    if (!value.isArray() || value.size() != 3)
        throw Json::LogicError("n-gram weights are not three numbers");
    return {value[0].asDouble(), value[1].asDouble(), value[2].asDouble()};
}

// Starts from an empty table, so built-in rows other than 0 don't survive. Given only {"3": 0.5},
// the result holds the built-in row 0 and row 3, and length 4 then reads row 0. Members "0" and
// "1" are not read.
VNLinearWeightRanker::Table readTable(const Json::Value& object,
                                      const VNLinearWeightRanker::Table& defaults) {
    VNLinearWeightRanker::Table table;
    table[0] = object.isMember("default") ? object["default"].asDouble() : defaults.at(0);
    for (int row = 2; row <= kLastSettingsRow; ++row) {
        const std::string key = std::to_string(row);
        if (object.isMember(key)) table[row] = object[key].asDouble();
    }
    return table;
}

// The candidate's text split at its first space: one word, or two.
std::vector<VNUnicodeString> splitWords(const VNUnicodeString& text) {
    // Steps by grapheme so that a space carrying a combining mark doesn't split the text. "in the"
    // gives "in" and "the", "a b c" gives "a" and "b c", and "in " gives just "in", which later
    // counts as one word.
    for (int i = 0; i < int(text.length());) {
        const int length = text.lengthOfNextGraphemeAt(i);
        // A step of 0 would loop forever; the text is returned whole instead.
        if (length <= 0) break;
        if (length == 1 && text[size_t(i)] == u' ') {
            std::vector<VNUnicodeString> words{text.takeFromTo(0, size_t(i))};
            if (size_t(i) + 1 < text.length())
                words.push_back(text.takeFromTo(size_t(i) + 1, text.length()));
            return words;
        }
        i += length;
    }
    return {text};
}

bool hasMissingTap(const VNScoredWords& c) {
    return (c.flag1 & VNCandidateFlag::kMissingTap) != 0 ||
           c.correctionType == uint32_t(kVNCorrectionMissingTap);
}

} // namespace

VNLinearWeightRanker::VNLinearWeightRanker() {
    initDefaultParamValues();
}

void VNLinearWeightRanker::initDefaultParamValues() {
    shapeWeight_ = kShapeWeightDefaults;
    missTap_ = kMissTapDefaults;
    transposition_ = kTranspositionDefaults;
    spaceBreak_ = kSpaceBreakDefaults;
    nGramWeights_ = kNGramWeightDefaults;
}

void VNLinearWeightRanker::initLinearWeightRanker(const std::shared_ptr<VNWordRanker>& ranker,
                                                  const Json::Value& settings) {
    // A null ranker also ends here, since casting a null pointer gives null.
    auto* self = dynamic_cast<VNLinearWeightRanker*>(ranker.get());
    if (self == nullptr) return;
    struct ScalarTable {
        const char* key;
        Table* table;
        const Table* defaults;
    };
    const ScalarTable tables[] = {
        {"spaceBreakShapeDiscount", &self->spaceBreak_, &kSpaceBreakDefaults},
        {"transpositionShapeDiscount", &self->transposition_, &kTranspositionDefaults},
        {"missTapShapeDiscount", &self->missTap_, &kMissTapDefaults},
        {"shapeWeightStandard", &self->shapeWeight_, &kShapeWeightDefaults},
    };
    try {
        if (!settings.isObject()) throw Json::LogicError("ranker settings are not an object");
        for (const auto& t : tables)
            if (settings.isMember(t.key))
                *t.table = readTable(objectMember(settings, t.key), *t.defaults);
        // Unlike the four scalar tables, this one is updated row by row, so rows that aren't given
        // keep their values. "0" is read after "default" and wins when both are present.
        if (settings.isMember("nGramWeights")) {
            const Json::Value& weights = objectMember(settings, "nGramWeights");
            if (weights.isMember("default"))
                self->nGramWeights_[0] = readWeights(weights["default"]);
            for (int row = 0; row <= kLastSettingsRow; ++row) {
                const std::string key = std::to_string(row);
                if (weights.isMember(key)) self->nGramWeights_[row] = readWeights(weights[key]);
            }
        }
    } catch (const Json::Exception& e) {
        vnLog(VNLogLevel::Warning, std::string("The ranker's settings cannot be read (") +
                                       e.what() + "); the ranker keeps its default parameters.");
        // Tables read before the failure are reset too, so the ranker never runs on a half-applied
        // mix of settings.
        self->initDefaultParamValues();
    }
}

void VNLinearWeightRanker::initParams(const VNAny& params) {
    auto take = [&params](const char* key, auto& table) {
        auto it = params.find(key);
        if (it == params.end()) return;
        using T = std::remove_reference_t<decltype(table)>;
        // The pointer form of any_cast gives null on a type mismatch instead of throwing. The
        // table is replaced whole and no row 0 is added, so lengths without a row read 0 if the
        // given table lacks one.
        if (const T* given = std::any_cast<T>(&it->second)) table = *given;
    };
    take("shapeWeightStandard", shapeWeight_);
    take("missTapShapeDiscount", missTap_);
    take("transpositionShapeDiscount", transposition_);
    take("spaceBreakShapeDiscount", spaceBreak_);
    take("nGramWeights", nGramWeights_);
}

double VNLinearWeightRanker::getForWordLength(const Table& table, int length) {
    auto it = table.find(length);
    if (it == table.end()) it = table.find(0);
    return it == table.end() ? 0.0 : it->second;
}

std::array<double, 3> VNLinearWeightRanker::getForWordLength(const WeightsTable& table,
                                                             int length) {
    auto it = table.find(length);
    if (it == table.end()) it = table.find(0);
    return it == table.end() ? std::array<double, 3>{} : it->second;
}

void VNLinearWeightRanker::rank(int wordLength) {
    const int L = wordLength;
    // Length of the shortest candidate, which picks the shape weight later on; the discounts go by
    // wordLength instead. With no candidates it stays at this large value and the lookup falls
    // back to row 0.
    int m = 999999;
    for (const auto& c : candidates_)
        m = std::min(m, c.word.gLength());

    const double spaceBreak = getForWordLength(spaceBreak_, L) * kSpaceBreakFactor;
    std::vector<bool> twoWords(candidates_.size());
    double nGramTotal = 0.0;
    double inverseTotal = 0.0;
    for (size_t k = 0; k < candidates_.size(); ++k) {
        VNScoredWords& c = candidates_[k];
        const std::vector<VNUnicodeString> words = splitWords(c.word);
        twoWords[k] = words.size() > 1;
        // Each candidate is scored after the request's context and its own
        // earlier word only.
        contextWords_.clear();
        double nGram = 1.0;
        for (size_t j = 0; j < words.size(); ++j) {
            const auto w = getForWordLength(nGramWeights_, words[j].gLength());
            const uint64_t flags = j == 0 ? c.flag1 : c.flag2;
            std::array<double, 3> p{};
            if (flags & VNCandidateFlag::kNotInDictionary)
                calcContextProbOfUnseen(p);
            else
                calcContextProb(words[j], p);
            // Caps sudden jumps between neighbouring probabilities. The order matters, as p[2] is
            // compared with the already capped p[1]: {1e-6, 0.01, 0.02} becomes 1e-6 three times,
            // because 0.01 and 0.02 both exceed 1000 * 1e-6.
            if (p[1] > kClampRatio * p[0]) p[1] = p[0];
            if (p[2] > kClampRatio * p[1]) p[2] = p[1];
            // The words' probabilities multiply, so a two-word candidate needs both words to be
            // plausible.
            nGram *= w[0] * p[0] + w[1] * p[1] + w[2] * p[2];
            // Overwritten per word, so a two-word candidate keeps the values of its second word.
            c.probabilities = p;
            contextWords_.push_back(words[j]);
        }
        // Holds the raw product only until the second pass, which needs it to form the candidate's
        // share of nGramTotal.
        c.blend[2] = nGram;

        // At length 3 the default missing-tap divisor is 0.4 * 0.5 = 0.2, so a score of 2 becomes
        // 10, while 0.5 becomes 2.5 and is raised to the floor of 5.
        double s = c.score;
        if (twoWords[k]) s *= spaceBreak;
        // Floor first, so that a NaN quotient (0 / 0) also ends at the floor.
        if (hasMissingTap(c))
            s = std::max(kMissTapFloor, s / (getForWordLength(missTap_, L) * kMissTapFactor));
        c.score = s;
        nGramTotal += nGram;
        // Inverting makes a smaller, better score count for more.
        inverseTotal += inverseShape(s);
    }
    contextWords_.clear();

    const double d = getShapeWeight(m);
    const double transposition = getForWordLength(transposition_, L) * kTranspositionFactor;
    for (size_t k = 0; k < candidates_.size(); ++k) {
        VNScoredWords& c = candidates_[k];
        double s = c.score;
        // This multiplies on top of the first pass: at length 2 the default factor is 1.6 * 1.5 =
        // 2.4, so a two-word candidate with more letters than the shortest candidate's length ends
        // at 5.76 times its score.
        if (m < c.word.onlyLettersString().gLength() && twoWords[k]) s *= spaceBreak;
        if (c.correctionType == uint32_t(kVNCorrectionTransposition)) s *= transposition;
        c.score = s;
        // inverseTotal predates this pass's multipliers, so a penalty here shrinks the candidate's
        // own share and leaves the others' unchanged. A default transposition at length 3 costs 5
        // * 1.6 = 8 times the share.
        const double shapeTerm = inverseTotal > 0.0 ? inverseShape(s) / inverseTotal : 0.0;
        const double nGramTerm = nGramTotal > 0.0 ? c.blend[2] / nGramTotal : 0.0;
        // Scores 2 and 6 have inverse shares 0.75 and 0.25. With n-gram shares 0.2 and 0.8 and d =
        // 0.84, the blends are 0.63 + 0.032 = 0.662 and 0.21 + 0.128 = 0.338, so larger is better
        // here.
        c.setBlended(d * shapeTerm + (1.0 - d) * nGramTerm);
        c.blend[1] = nGramTerm;
    }
    if (sortPolicy_) sortPolicy_->sort(candidates_);
}
