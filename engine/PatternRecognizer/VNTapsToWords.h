#pragma once
// The recognition pipeline behind the systems integrator: decodes the taps of
// one word with the key-tap recognizer, scores the candidates with the n-gram
// language model through the word ranker, orders them with the bounding-box
// sort policy and hands them back best first.

#include <array>
#include <memory>
#include <vector>

#include <json/value.h>

#include "VNFoundWord.h"
#include "VNGeometry.h"
#include "VNLanguageData.h"
#include "VNUnicodeString.h"

class VNFile;
class VNKeyboard;
class VNKeyTapRecognizer;
class VNWordRanker;
class VNLinearWeightRanker;
class VNBBoxSortPolicy;
template <int N> class VNNGramProbability;
template <int N> class VNKneserNey;
namespace VNNGrams {
class VNNGramContextMap;
}

// Makes the n-gram ranker over the three models (shared, not copied).
template <typename Ranker> class VNWordRankMaker {
public:
    static std::shared_ptr<VNWordRanker>
    makeNGramRanker(std::shared_ptr<VNNGramProbability<1>>& order1,
                    std::shared_ptr<VNNGramProbability<2>>& order2,
                    std::shared_ptr<VNNGramProbability<3>>& order3);
};

// The one ranker made this way.
template <>
std::shared_ptr<VNWordRanker> VNWordRankMaker<VNLinearWeightRanker>::makeNGramRanker(
    std::shared_ptr<VNNGramProbability<1>>& order1, std::shared_ptr<VNNGramProbability<2>>& order2,
    std::shared_ptr<VNNGramProbability<3>>& order3);

class VNTapsToWords {
public:
    // Throws PlainException without a keyboard.
    VNTapsToWords(std::shared_ptr<VNKeyboard> keyboard, VNLanguageData& data);
    virtual ~VNTapsToWords();

    // The "spellingCorrection" switches of the engine settings, given to the
    // recognizer alone.
    void setSpellingOptions(const Json::Value& settings);
    // Builds the language model, the ranker and the sort policy from the three
    // context files (an empty pointer for a missing one) and the settings (an
    // empty value when they did not parse).
    void setNgramContextMaps(std::array<std::shared_ptr<VNFile>, 3>& files,
                             const Json::Value& settings);

    // Appends the ranked candidates for the taps to out. Either previous word
    // may be null; text is accepted and not consulted.
    void findBestWordForTaps(const CGPoint* points, size_t count, std::vector<VNFoundWord>& out,
                             const VNUnicodeString* previous1, const VNUnicodeString* previous2,
                             const VNUnicodeString* text);
    std::vector<VNScoredWords> findRankedCandidates(const CGPoint* points, size_t count,
                                                    const VNUnicodeString* previous1,
                                                    const VNUnicodeString* previous2,
                                                    const VNUnicodeString& text);

    bool setSpaceBreaksEnabled(bool enabled);
    bool getSpaceBreaksEnabled() const;
    bool setMissingTapsEnabled(bool enabled);
    bool getMissingTapsEnabled() const;

    const std::shared_ptr<VNKeyTapRecognizer>& getKeyTapRecognizer() const { return recognizer_; }
    const std::shared_ptr<VNKeyboard>& getKeyboard() const { return keyboard_; }
    const std::shared_ptr<VNWordRanker>& getRanker() const { return ranker_; }
    double getSingleWordBackoffThreshold() const { return singleWordBackoff_; }
    double getMultiWordBackoffThreshold() const { return multiWordBackoff_; }

    // The context words the ranker is given for previous1 and previous2: the
    // words after the last sentence end among them.
    std::vector<VNUnicodeString> contextWords(const VNUnicodeString* previous1,
                                              const VNUnicodeString* previous2) const;

private:
    static std::shared_ptr<VNWordRanker>
    initRanker(const std::shared_ptr<VNNGramProbability<1>>& order1,
               const std::shared_ptr<VNKneserNey<2>>& order2,
               const std::shared_ptr<VNKneserNey<3>>& order3);
    static void checkRankerType(const Json::Value& ranker);
    static void initializeRanker(const std::shared_ptr<VNWordRanker>& ranker,
                                 const Json::Value& settings);
    static void initializeSorter(const std::shared_ptr<VNBBoxSortPolicy>& policy,
                                 const Json::Value& settings);
    void initializeBackoff(const Json::Value& settings);
    void initContext(VNWordRanker& ranker, const VNUnicodeString* previous1,
                     const VNUnicodeString* previous2);
    void rankScoredWords(VNWordRanker& ranker, std::vector<VNScoredWords>& candidates,
                         size_t count);

    VNLanguageData& data_;
    std::shared_ptr<VNKneserNey<3>> order3_;
    std::shared_ptr<VNKneserNey<2>> order2_;
    std::shared_ptr<VNNGramProbability<1>> order1_;
    std::array<std::shared_ptr<VNNGrams::VNNGramContextMap>, 3> maps_;
    std::shared_ptr<VNWordRanker> ranker_;
    std::shared_ptr<VNBBoxSortPolicy> sortPolicy_;
    double singleWordBackoff_ = 100.0;
    double multiWordBackoff_ = 100.0;
    const double cutoff_ = 1000.0;
    const int32_t wordLimit_ = 20;
    std::shared_ptr<VNKeyboard> keyboard_;
    std::shared_ptr<VNKeyTapRecognizer> recognizer_;
};
