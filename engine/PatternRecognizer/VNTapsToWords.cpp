/*
 * Turns the touch points of one word into a ranked list of candidate words. The recognizer
 * proposes words for the taps, the ranker scores them with three n-gram models using the preceding
 * words, and the sort policy reorders and filters the result. setNgramContextMaps has to succeed
 * before any search, because it creates the ranker and the policy; the recognizer exists from
 * construction on. The ranker is shared state between calls and is reset after each search.
 */
#include "VNTapsToWords.h"

#include <algorithm>
#include <string>

#include "VNBBoxSortPolicy.h"
#include "VNBlendSortPolicy.h"
#include "VNException.h"
#include "VNFile.h"
#include "VNKeyTapRecognizer.h"
#include "VNKeyboard.h"
#include "VNKneserNey.h"
#include "VNLinearWeightRanker.h"
#include "VNLog.h"
#include "VNNGramContextMap.h"
#include "VNNGramContextMapFascade.h"
#include "VNNGramProbability.h"
#include "VNWordRanker.h"

namespace {

// Reads one switch of "spellingCorrection": every text but "false" turns the
// correction on. A member that is not convertible to text throws.
bool switchValue(const Json::Value& member) {
    // A JSON false converts to the text "false" and so turns the switch off as well, while the
    // number 0 becomes "0" and turns it on.
    return member.asString() != "false";
}

} // namespace

template <>
std::shared_ptr<VNWordRanker> VNWordRankMaker<VNLinearWeightRanker>::makeNGramRanker(
    std::shared_ptr<VNNGramProbability<1>>& order1, std::shared_ptr<VNNGramProbability<2>>& order2,
    std::shared_ptr<VNNGramProbability<3>>& order3) {
    auto ranker = std::make_shared<VNLinearWeightRanker>();
    // The position in this list is the order minus one, so the unigram model has to come first.
    ranker->models() = {order1, order2, order3};
    return ranker;
}

VNTapsToWords::VNTapsToWords(std::shared_ptr<VNKeyboard> keyboard, VNLanguageData& data)
    : data_(data), keyboard_(std::move(keyboard)) {
    if (!keyboard_) VN_THROW(PlainException, "keyboard.get() == NULL");
    recognizer_ = std::make_shared<VNKeyTapRecognizer>(keyboard_);
}

VNTapsToWords::~VNTapsToWords() = default;

// Switches that are absent keep their current state, and settings without a "spellingCorrection"
// object change nothing.
void VNTapsToWords::setSpellingOptions(const Json::Value& settings) {
    if (!settings.isObject() || !settings.isMember("spellingCorrection")) return;
    const Json::Value& options = settings["spellingCorrection"];
    if (!options.isObject()) return;
    try {
        if (options.isMember("enableTranposition"))
            recognizer_->setTranspositionsEnabled(switchValue(options["enableTranposition"]));
        if (options.isMember("enableSpacebreak"))
            recognizer_->setSpaceBreaksEnabled(switchValue(options["enableSpacebreak"]));
        if (options.isMember("enableMissingTaps"))
            recognizer_->setMissingTapsEnabled(switchValue(options["enableMissingTaps"]));
    } catch (const Json::Exception& e) {
        // A switch that is not a plain value ends the reading; the switches
        // read before it stay set.
        vnLog(VNLogLevel::Warning,
              std::string("The spelling-correction settings hold a switch that is not a plain "
                          "value (") +
                  e.what() + "); the switches from there on keep their values.");
    }
}

void VNTapsToWords::setNgramContextMaps(std::array<std::shared_ptr<VNFile>, 3>& files,
                                        const Json::Value& settings) {
    const bool hasSettings = settings.isObject();
    // An unknown ranker is refused before anything is built, and everything
    // is built aside and only then put in place: a failed load never leaves
    // this object half wired (a ranker without maps, or no sort policy).
    if (hasSettings && settings.isMember("ranker")) checkRankerType(settings["ranker"]);

    std::array<std::shared_ptr<VNNGrams::VNNGramContextMap>, 3> maps;
    for (size_t i = 0; i < maps.size(); ++i) {
        maps[i] = std::make_shared<VNNGrams::VNNGramContextMap>();
        // An order without a file keeps an unloaded map, which makes setContextMap below switch
        // that model off instead of failing the whole setup.
        if (files[i]) maps[i]->load(files[i]);
    }

    auto order1 = std::make_shared<VNNGramProbability<1>>();
    auto order2 = std::make_shared<VNKneserNey<2>>(0.75);
    auto order3 = std::make_shared<VNKneserNey<3>>(0.75);
    std::shared_ptr<VNWordRanker> ranker = initRanker(order1, order2, order3);

    auto policy = std::make_shared<VNBBoxSortPolicy>();
    if (dynamic_cast<VNLinearWeightRanker*>(ranker.get())) policy->setRanker(ranker);
    // Runs after initRanker has put in the built-in weights, so that values from the settings are
    // applied on top of them.
    if (hasSettings && settings.isMember("ranker")) initializeRanker(ranker, settings);
    ranker->setSortPolicy(std::make_shared<VNBlendSortPolicy>());
    if (hasSettings && settings.isMember("boundingBox")) initializeSorter(policy, settings);

    // V counts distinct single words, so the unigram map supplies it for all three orders.
    const uint64_t vocabulary = VNNGramContextMapFascade(maps[0]).uniqueGrams();
    order1->setVocabularySize(vocabulary);
    order2->setVocabularySize(vocabulary);
    order3->setVocabularySize(vocabulary);
    // Attaching a map raises when a loaded map has no count of distinct n-grams. The members are
    // still untouched at this point.
    order1->setContextMap(maps[0]);
    order2->setContextMap(maps[1]);
    order3->setContextMap(maps[2]);

    // Writes the thresholds straight into the members, so it has to follow the steps above that
    // can raise.
    initializeBackoff(settings);
    // Only now do the new objects replace the old ones. After an exception further up, a
    // previously wired ranker and policy remain in use.
    maps_ = maps;
    order1_ = order1;
    order2_ = order2;
    order3_ = order3;
    ranker_ = ranker;
    sortPolicy_ = policy;
}

std::shared_ptr<VNWordRanker>
VNTapsToWords::initRanker(const std::shared_ptr<VNNGramProbability<1>>& order1,
                          const std::shared_ptr<VNKneserNey<2>>& order2,
                          const std::shared_ptr<VNKneserNey<3>>& order3) {
    // makeNGramRanker takes non-const references to base-class pointers. The Kneser-Ney pointers
    // need a conversion, and its temporary result could not bind to such a reference, so named
    // copies are made.
    std::shared_ptr<VNNGramProbability<1>> model1 = order1;
    std::shared_ptr<VNNGramProbability<2>> model2 = order2;
    std::shared_ptr<VNNGramProbability<3>> model3 = order3;
    std::shared_ptr<VNWordRanker> ranker =
        VNWordRankMaker<VNLinearWeightRanker>::makeNGramRanker(model1, model2, model3);
    if (auto* linear = dynamic_cast<VNLinearWeightRanker*>(ranker.get())) {
        // Each set of weights adds up to 1, for example 0.0001 + 0.01 + 0.9899. Entry 1 is left as
        // the ranker created it.
        linear->nGramWeights()[0] = {0.0001, 0.01, 0.9899};
        linear->nGramWeights()[2] = {0.0001, 0.5, 0.4999};
    }
    return ranker;
}

void VNTapsToWords::checkRankerType(const Json::Value& ranker) {
    // The order of the tests matters: isMember and the lookup need an object, and asString is
    // reached only for a string. A missing or mistyped type therefore raises the same IOError as
    // an unknown name.
    if (!ranker.isObject() || !ranker.isMember("type") || !ranker["type"].isString() ||
        ranker["type"].asString() != "LinearWeight")
        VN_THROW(IOError, "Unknown ranker in setting.json");
}

void VNTapsToWords::initializeRanker(const std::shared_ptr<VNWordRanker>& ranker,
                                     const Json::Value& settings) {
    checkRankerType(settings["ranker"]);
    VNLinearWeightRanker::initLinearWeightRanker(ranker, settings["ranker"]);
}

void VNTapsToWords::initializeSorter(const std::shared_ptr<VNBBoxSortPolicy>& policy,
                                     const Json::Value& settings) {
    VNBBoxSortPolicy::initBoxSortPolicy(policy, settings["boundingBox"]);
}

void VNTapsToWords::initializeBackoff(const Json::Value& settings) {
    // The old values are kept so that the pair changes together or not at all. If singleWord is
    // 0.5 and multiWord is an object, the first assignment has already happened when the second
    // conversion throws, and the handler takes it back.
    const double single = singleWordBackoff_;
    const double multi = multiWordBackoff_;
    if (!settings.isObject() || !settings.isMember("backoffThreshold")) return;
    try {
        const Json::Value& backoff = settings["backoffThreshold"];
        if (backoff.isMember("singleWord")) singleWordBackoff_ = backoff["singleWord"].asDouble();
        if (backoff.isMember("multiWord")) multiWordBackoff_ = backoff["multiWord"].asDouble();
    } catch (const Json::Exception& e) {
        vnLog(VNLogLevel::Warning, std::string("The backoff thresholds cannot be read (") +
                                       e.what() + "); both keep their values.");
        singleWordBackoff_ = single;
        multiWordBackoff_ = multi;
    }
}

// Builds the context in reading order, the nearer word last, and cuts it at a sentence end. With
// "." and "the" only "the" remains; with "end" and "." nothing does. A null pointer adds no word.
std::vector<VNUnicodeString> VNTapsToWords::contextWords(const VNUnicodeString* previous1,
                                                         const VNUnicodeString* previous2) const {
    std::vector<VNUnicodeString> words;
    if (previous1) words.push_back(*previous1);
    if (previous2) words.push_back(*previous2);
    const auto& stops = data_.fullStops;
    auto end = std::find_if(words.begin(), words.end(), [&](const VNUnicodeString& w) {
        return std::find(stops.begin(), stops.end(), w) != stops.end();
    });
    // end + 1 removes the full stop itself along with what precedes it, so the new sentence starts
    // without context from the old one.
    if (end != words.end()) words.erase(words.begin(), end + 1);
    return words;
}

void VNTapsToWords::initContext(VNWordRanker& ranker, const VNUnicodeString* previous1,
                                const VNUnicodeString* previous2) {
    ranker.setContext(contextWords(previous1, previous2));
}

// Candidates are appended to the ranker's own list, ranked there and copied back. Whatever the
// list already holds would be ranked and returned with them, so the ranker must come in reset.
void VNTapsToWords::rankScoredWords(VNWordRanker& ranker, std::vector<VNScoredWords>& candidates,
                                    size_t count) {
    auto& list = ranker.candidates();
    list.insert(list.end(), candidates.begin(), candidates.end());
    ranker.rank(static_cast<int>(count));
    candidates = list;
}

std::vector<VNScoredWords> VNTapsToWords::findRankedCandidates(const CGPoint* points, size_t count,
                                                               const VNUnicodeString* previous1,
                                                               const VNUnicodeString* previous2,
                                                               const VNUnicodeString&) {
    // Both pointers are set together at the end of setNgramContextMaps, so this raises until that
    // call has succeeded once.
    if (!ranker_ || !sortPolicy_)
        VN_THROW(PlainException, "The language model is not set up (setNgramContextMaps).");
    std::vector<VNFoundWord> found;
    recognizer_->findBestWordForTaps(points, count, found, static_cast<size_t>(wordLimit_),
                                     static_cast<float>(cutoff_));
    std::vector<VNScoredWords> scored(found.begin(), found.end());
    // The context has to be in place before ranking, since the n-gram models score each candidate
    // together with the words before it.
    initContext(*ranker_, previous1, previous2);
    rankScoredWords(*ranker_, scored, count);
    // scored already holds its own copy of the ranked list, so resetting the ranker does not touch
    // the result.
    ranker_->reset();
    return scored;
}

void VNTapsToWords::findBestWordForTaps(const CGPoint* points, size_t count,
                                        std::vector<VNFoundWord>& out,
                                        const VNUnicodeString* previous1,
                                        const VNUnicodeString* previous2,
                                        const VNUnicodeString* text) {
    // The letters typed are read from the main letter page, as everywhere
    // else a request's letters are read.
    const VNUnicodeString typed = keyboard_->lettersFromPoints(points, count);
    std::vector<VNScoredWords> ranked =
        findRankedCandidates(points, count, previous1, previous2, text ? *text : VNUnicodeString());
    // The policy gets the typed letters before it sorts, and its two statistics are read only
    // after sorting.
    sortPolicy_->setTypedLetters(typed);
    sortPolicy_->sort(ranked);
    // Results are added behind whatever out already contains; the caller clears it if that is not
    // wanted.
    out.reserve(out.size() + ranked.size());
    for (const VNScoredWords& scored : ranked) {
        VNFoundWord& word = out.emplace_back(scored);
        word.extra2 = sortPolicy_->scoreGapStat();
        word.extra3 = sortPolicy_->areaStat();
    }
    ranker_->reset();
}

// The state is read back from the recognizer and passed on, so that the ranker follows what the
// recognizer actually holds and not merely what was asked for. Before the ranker exists, only the
// recognizer is set. The return value is the state in effect.
bool VNTapsToWords::setSpaceBreaksEnabled(bool enabled) {
    recognizer_->setSpaceBreaksEnabled(enabled);
    const bool state = recognizer_->getSpaceBreaksEnabled();
    if (ranker_) ranker_->setSpaceBreaksEnabled(state);
    return state;
}

bool VNTapsToWords::getSpaceBreaksEnabled() const {
    return recognizer_->getSpaceBreaksEnabled();
}

// Works like setSpaceBreaksEnabled: the recognizer's resulting state is the one handed to the
// ranker and returned.
bool VNTapsToWords::setMissingTapsEnabled(bool enabled) {
    recognizer_->setMissingTapsEnabled(enabled);
    const bool state = recognizer_->getMissingTapsEnabled();
    if (ranker_) ranker_->setMissingTapsEnabled(state);
    return state;
}

bool VNTapsToWords::getMissingTapsEnabled() const {
    return recognizer_->getMissingTapsEnabled();
}
