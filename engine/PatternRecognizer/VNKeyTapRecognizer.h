#pragma once
// Turns the tap points of one word (in the 320 x 216 keyboard space) into
// candidate words: a beam search over the main and the user word graph that
// scores every partial word with a Gaussian model of where a finger lands
// around a key centre, with searches for two swapped taps, for a letter
// without a tap, and for two words split at a space.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "VNFoundWord.h"
#include "VNGeometry.h"
#include "VNKeyTapScore.h"
#include "VNKeyboard.h"
#include "VNRunningStat.h"
#include "VNUnicodeString.h"

class VNDawg;

// The switches of one decode, in this order.
struct CorrectionSettings {
    uint8_t first = 1;
    uint8_t missingTaps = 1;
    uint8_t spaceBreaks = 1;
    uint8_t transpositions = 1;
};

// Per decode. (The search ranks partial words within a beam per tap, so it
// keeps no running best scores.)
struct VNDawgFastLookupState {
    float cutoff = 0;
    size_t wordCount = 0;
    float keyDistance = 0;
    size_t tapCount = 0;
    float meanCutoff = 0; // farthest tap-to-key distance that can still stay under the cutoff
};

// A corner key of the letter page, used to frame the noise estimation.
struct VNNoiseTapKey {
    VNUnicodeString character;
    CGPoint centre;
};

// The noise parameters the scores use.
struct VNNoiseParameters {
    float keyDistanceAlong = 14.79f; // sigma
    float keyDistanceAcross = 9.78f; // rho
    float rotationMean = 0;
    float rotationDeviation = 0.013962634f; // 0.8 degrees
    float scaleMean = 1.0f;
    float scaleDeviation = 0.06f;
    float keyDistance2Mean = 0;
    float keyDistance2Deviation = 15.089f; // distance scale of a space tap
};

// What the noise estimation has learnt from accepted words.
struct VNNoiseEstimationState {
    float alongDeviation = 9.5f;            // smoothed spread of the along-row offsets
    float acrossDeviation = 8;              // and of the across-row ones
    float rotationMean = 0;                 // rotation and scale are not estimated from
    float rotationDeviation = 0.013962634f; // single taps; kept at their priors
    float scaleMean = 1.0f;
    float scaleDeviation = 0.06f;
    float acceptedWords = 0;
    float outlierDeviations = 8; // taps farther than this many along-deviations are not learnt
};

class VNKeyTapRecognizer {
public:
    // n, when positive, replaces the beam factor (25): partial words kept per
    // tap for each requested word.
    VNKeyTapRecognizer(std::shared_ptr<VNKeyboard> keyboard, int n = 0);
    ~VNKeyTapRecognizer();

    void setDawgFile(std::shared_ptr<const VNDawg> graph);
    bool containsString(const VNUnicodeString& word, bool ignoreCase,
                        VNUnicodeString* found = nullptr) const;

    void setSpaceBreaksEnabled(bool value) { spaceBreaks_ = value; }
    bool getSpaceBreaksEnabled() const { return spaceBreaks_; }
    void setMissingTapsEnabled(bool value) { missingTaps_ = value; }
    bool getMissingTapsEnabled() const { return missingTaps_; }
    void setTranspositionsEnabled(bool value) { transpositions_ = value; }
    bool getTranspositionsEnabled() const { return transpositions_; }

    void setKeyDistanceNE(float along, float across);
    void setRotationNE(float mean, float deviation);
    void setKeyDistance2NE(float mean, float deviation);
    const VNNoiseParameters& noiseParameters() const { return noise_; }
    CGPoint noiseOffset() const { return noiseOffset_; }
    const VNNoiseEstimationState& noiseEstimation() const { return estimation_; }
    const VNRunningStat& absoluteOffsets() const { return absoluteStat_; }
    const VNRunningStat& signedOffsets() const { return signedStat_; }
    const std::vector<VNNoiseTapKey>& cornerKeys() const { return cornerKeys_; }

    void resetNoiseState();
    // time is accepted for the callers' sake; the windows age by count, not
    // by time.
    void updateNoiseEstimation(const CGPoint* points, size_t count, const VNUnicodeString& word,
                               double time);

    void findBestWordForTaps(const CGPoint* points, size_t count, std::vector<VNFoundWord>& results,
                             size_t maxWords, float cutoff);
    bool calculateCandidateScore(VNDawgCandidateScore& score, float cutoff) const;

    // What the last decode took (graph nodes looked at plus partial words
    // made), and the most a decode of that many taps and words may take:
    // whatever the graph, a decode stops there.
    size_t lastDecodeWork() const { return lastDecodeWork_; }
    size_t decodeWorkBound(size_t taps, size_t maxWords) const;

    // Decodes longer than this are not words; they give no candidates.
    static constexpr size_t kMaxTaps = 64;
    // The space bar as three points along its length.
    static const std::array<CGPoint, 3> kSpaceBarPoints;

private:
    class Search;
    using Levels = std::vector<std::vector<uint32_t>>;

    void dawgFindTwoWordMatches(Search& search, const CGPoint* points, size_t count,
                                const Levels& levels, float cutoff,
                                std::vector<VNDawgScoredWordsResult>& found) const;
    // How far tap p lies from the space bar, in across-row key distances, or
    // a negative value when it cannot be a space tap.
    float spaceTapDistance(CGPoint p) const;
    // Partial words kept per tap for a decode of maxWords words.
    size_t beamSize(size_t maxWords) const;

    std::shared_ptr<VNKeyboard> keyboard_;
    std::shared_ptr<const VNDawg> dawg_;
    bool missingTaps_ = true;
    bool spaceBreaks_ = true;
    bool transpositions_ = true;
    bool firstSwitch_ = true;
    float spaceTapLimit_ = 5.25f;
    // Partial words kept per tap and requested word: the beam is
    // beamFactor_ x maxWords wide. noiseWindow_ is the noise windows' size.
    int beamFactor_ = 25;
    int noiseWindow_ = 500;
    float smoothing_ = 0.99005f;
    CGPoint noiseOffset_{0, 0};
    VNNoiseParameters noise_;
    VNNoiseEstimationState estimation_;
    const VNNoiseParameters defaults_;
    // Accepted words needed before the estimates move the space bar.
    int estimationMinimumWords_ = 20;
    std::vector<VNNoiseTapKey> cornerKeys_;
    std::vector<VNNoiseTapKey> constructionCornerKeys_;
    VNRunningStat absoluteStat_{100};
    VNRunningStat signedStat_{100};
    size_t lastDecodeWork_ = 0;
};
