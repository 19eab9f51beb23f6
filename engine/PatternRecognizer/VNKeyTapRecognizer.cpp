#include "VNKeyTapRecognizer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <unordered_map>

#include "VNAsyncDawgManager.h"
#include "VNCandidateFlags.h"
#include "VNDawg.h"
#include "VNException.h"

const std::array<CGPoint, 3> VNKeyTapRecognizer::kSpaceBarPoints = {
    CGPoint{124.44, 180}, CGPoint{160, 180}, CGPoint{195.55, 180}};

namespace {

// Farthest a tap may lie from the space bar's reference points to be taken
// for a space at all.
constexpr float kSpaceTapReach = 126.0f;

// Work allowed per tap, in units of one node looked at or one partial
// word made, for each partial word the beam keeps; a decode may spend one
// tap's share more than it has taps (the first step from the tops of the
// graphs). With a real language pack a tap needs at most about 17, and a
// whole decode with its swaps and splits about 14 per tap. A graph made
// to fan out (one sibling list that is every node's children, characters
// of four bytes each of whose bytes runs through it) would otherwise
// multiply the work by the list's length at every byte of every tap; with
// the bound, a decode costs at most its taps times a constant, whatever
// the graph.
constexpr size_t kWorkPerBeamSlot = 128;
// Characters outside ASCII looked up on the keyboard per decode. Each
// lookup maps case, which costs far more than a node; a language's
// letters are a few hundred at most.
constexpr size_t kMaxLookedUpCharacters = 1024;

// Characters that a word may hold without a key of their own on the letter
// page ("don't", "well-known"): the search passes over them without a tap.
bool isTaplessCharacter(uint32_t c) {
    return c == '\'' || c == 0x2019 || c == '-';
}

} // namespace

// One decode: the taps, the key of every character the graphs hold, and the
// partial words of every tap index.
//
// The search is a beam search over graph nodes, one level per tap. A partial
// word ("hypothesis") is a path from a graph's top into its nodes together
// with the running sums of its tap offsets. Moving to the next tap, every
// child character whose key lies within the mean cutoff of the tap extends
// the partial word; whatever scores below the caller's cutoff survives, and
// of those the beamFactor x maxWords best are kept for the next tap. Both
// graphs share one beam, so the user's words compete with the dictionary on
// equal terms. Partial words live in one arena and point back to their
// parent, so extending costs no string copies; texts are only spelt out for
// finished words.
class VNKeyTapRecognizer::Search {
public:
    struct Hyp {
        uint32_t parent;
        uint32_t children; // first child of the last node, 0 for none
        VNDawgCandidateScore score;
        std::array<uint8_t, 4> bytes; // UTF-8 bytes this step added
        uint8_t byteCount;
        uint8_t graph;
        bool endOfWord;
        bool missing;        // one letter of the path had no tap
        uint8_t tapless = 0; // tapless characters passed since the last letter
    };
    // Words hold at most a couple of such characters in a row; the bound also
    // keeps a malformed graph with a cycle of them from growing a level
    // without end.
    static constexpr uint8_t kMaxTaplessRun = 2;
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Key {
        enum Kind : uint8_t { kDead, kLetter, kTapless } kind = kDead;
        uint8_t count = 0;
        std::array<CGPoint, 2> centres{};
    };

    Search(const VNKeyTapRecognizer& owner, std::array<const VNDawg*, 2> graphs,
           const VNDawgFastLookupState& state, size_t beam)
        : owner_(owner), graphs_(graphs), state_(state), beam_(beam),
          tapBudget_(beam * kWorkPerBeamSlot), decodeBudget_(tapBudget_ * (state.tapCount + 1)) {
        for (uint32_t c = 0; c < 128; ++c)
            ascii_[c] = lookupKey(c);
    }

    // The work of a decode: graph nodes looked at plus partial words made.
    size_t work() const { return decodeWork_; }

    // Runs taps[from, to) from the graphs' tops and returns the partial words
    // that consumed every tap. With `levels`, the partial words of every tap
    // index are kept (transpositions and two-word matches start from them).
    std::vector<uint32_t> run(const CGPoint* taps, size_t from, size_t to, bool allowMissing,
                              std::vector<std::vector<uint32_t>>* levels) {
        std::vector<uint32_t> level;
        tapWork_ = 0;
        for (uint8_t g = 0; g < 2; ++g) {
            if (!graphs_[g]) continue;
            uint32_t top = graphs_[g]->topLevelList();
            if (top == 0) continue;
            add(level, {kNone, top, {}, {}, 0, g, false, false});
        }
        const float perTap = 1.0f / float(to - from);
        close(level, false);
        if (levels) levels->push_back(level);
        return continueFrom(std::move(level), taps, from, to, perTap, allowMissing, levels);
    }

    std::vector<uint32_t> continueFrom(std::vector<uint32_t> level, const CGPoint* taps,
                                       size_t from, size_t to, float perTap, bool allowMissing,
                                       std::vector<std::vector<uint32_t>>* levels) {
        for (size_t i = from; i < to; ++i) {
            // A search that died out still records its (empty) levels: the
            // swapped and split readings start from the levels before that.
            if (!level.empty()) {
                tapWork_ = 0;
                level = expand(level, taps[i], perTap);
                close(level, allowMissing);
                prune(level);
            }
            if (levels) levels->push_back(level);
        }
        return level;
    }

    // Adds the partial words that pass over a tapless character, and, when
    // allowed, those that take one letter without a tap.
    void close(std::vector<uint32_t>& level, bool allowMissing) {
        const float penalty = correctionPenalty();
        for (size_t k = 0; k < level.size(); ++k) {
            const uint32_t index = level[k];
            const Hyp h = arena_[index];
            if (h.children == 0) continue;
            forEachCharacter(h, [&](uint32_t children, bool eow, uint32_t codePoint,
                                    const std::array<uint8_t, 4>& bytes, uint8_t n) {
                const Key& key = keyFor(codePoint);
                if (key.kind == Key::kTapless) {
                    if (h.tapless >= kMaxTaplessRun) return;
                    Hyp next{index, children,  h.score,
                             bytes, n,         h.graph,
                             eow,   h.missing, uint8_t(h.tapless + 1)};
                    add(level, next);
                } else if (key.kind == Key::kLetter && allowMissing && !h.missing &&
                           h.parent != kNone) {
                    Hyp next{index, children, h.score, bytes, n, h.graph, eow, true};
                    next.score.squaredSum += penalty * penalty;
                    if (owner_.calculateCandidateScore(next.score, state_.cutoff)) add(level, next);
                }
            });
        }
    }

    // Keeps the best partial words, by total score.
    void prune(std::vector<uint32_t>& level) {
        if (level.size() <= beam_) return;
        auto better = [this](uint32_t a, uint32_t b) {
            return arena_[a].score.totalScore < arena_[b].score.totalScore;
        };
        std::nth_element(level.begin(), level.begin() + long(beam_), level.end(), better);
        level.resize(beam_);
    }

    std::vector<uint32_t> expand(const std::vector<uint32_t>& level, CGPoint tap, float perTap) {
        std::vector<uint32_t> next;
        next.reserve(level.size() * 4);
        const float reach = state_.meanCutoff;
        for (uint32_t index : level) {
            const Hyp h = arena_[index];
            if (h.children == 0) continue;
            forEachCharacter(h, [&](uint32_t children, bool eow, uint32_t codePoint,
                                    const std::array<uint8_t, 4>& bytes, uint8_t n) {
                const Key& key = keyFor(codePoint);
                if (key.kind != Key::kLetter) return;
                // The nearer of the letter's keys is the one it was aimed at.
                float dx = 0, best = FLT_MAX;
                for (uint8_t c = 0; c < key.count; ++c) {
                    float ex = float(tap.x - key.centres[c].x);
                    float ey = float(tap.y - key.centres[c].y);
                    float d2 = ex * ex + ey * ey;
                    if (d2 < best) {
                        best = d2;
                        dx = ex;
                    }
                }
                if (best > reach * reach) return;
                Hyp child{index, children, h.score, bytes, n, h.graph, eow, h.missing};
                // The along-row offsets are summed as distances over the
                // number of taps, so a whole word's sum is its mean sideways
                // miss. Signed offsets would cancel between taps that miss
                // to both sides and add noise rather than evidence; as a
                // mean miss the term sharpens what the squared distances
                // say (it ranks noisy taps measurably better).
                child.score.alongRowSum += std::fabs(dx) * perTap;
                child.score.squaredSum += best;
                child.score.tapCount = uint8_t(child.score.tapCount + 1);
                if (owner_.calculateCandidateScore(child.score, state_.cutoff)) add(next, child);
            });
        }
        return next;
    }

    const Hyp& hyp(uint32_t index) const { return arena_[index]; }
    Hyp& mutableHyp(uint32_t index) { return arena_[index]; }

    VNUnicodeString text(uint32_t index) const {
        std::string bytes;
        for (uint32_t i = index; i != kNone; i = arena_[i].parent) {
            const Hyp& h = arena_[i];
            for (int b = int(h.byteCount) - 1; b >= 0; --b)
                bytes.push_back(char(h.bytes[size_t(b)]));
        }
        std::reverse(bytes.begin(), bytes.end());
        return VNUnicodeString(bytes);
    }

    // What one correction (a skipped letter, a swap, a missing space) adds to
    // the squared distances: a miss of 2.5 along-row key distances, about a
    // key and a quarter. A correction thus wins only where the taps as they
    // came fit clearly worse; cheaper corrections crowd the plain readings
    // out of the results on ordinary noisy typing. It is a cost, not a tap:
    // the count of taps stays as it was.
    float correctionPenalty() const { return owner_.noise_.keyDistanceAlong * 2.5f; }

private:
    // Takes one unit of work; false once the tap's or the decode's share is
    // spent, after which the search makes no more partial words this tap.
    bool spend() {
        if (tapWork_ >= tapBudget_ || decodeWork_ >= decodeBudget_) return false;
        ++tapWork_;
        ++decodeWork_;
        return true;
    }

    void add(std::vector<uint32_t>& into, const Hyp& h) {
        if (!spend()) return;
        arena_.push_back(h);
        into.push_back(uint32_t(arena_.size() - 1));
    }

    Key lookupKey(uint32_t codePoint) const {
        Key key;
        const VNKeyboard& keyboard = *owner_.keyboard_;
        const VNUTF32Point* record = keyboard.dawgGetPointForCodePoint(codePoint);
        // A letter whose own case has no key sits on the key of its other
        // case: capitals of the dictionary on a page of small letters, or
        // the other way round.
        if (!record && codePoint < 128) {
            if (codePoint >= 'A' && codePoint <= 'Z')
                record = keyboard.dawgGetPointForCodePoint(codePoint - 'A' + 'a');
            else if (codePoint >= 'a' && codePoint <= 'z')
                record = keyboard.dawgGetPointForCodePoint(codePoint - 'a' + 'A');
        }
        if (!record && codePoint >= 128) {
            VNUnicodeString ch;
            if (codePoint < 0x10000) {
                ch = VNUnicodeString(std::u16string(1, char16_t(codePoint)));
            } else {
                uint32_t v = codePoint - 0x10000;
                ch = VNUnicodeString(
                    std::u16string{char16_t(0xD800 + (v >> 10)), char16_t(0xDC00 + (v & 0x3FF))});
            }
            for (const VNUnicodeString& other : {ch.lowerCaseString(), ch.upperCaseString()}) {
                if (record || other.empty() || other == ch) continue;
                record = keyboard.dawgGetPointForCodePoint(other.codePointForGraphemeAtIndex(0));
            }
        }
        if (record && record->count > 0) {
            key.kind = Key::kLetter;
            key.count = std::min<uint8_t>(record->count, 2);
            for (uint8_t i = 0; i < key.count; ++i)
                key.centres[i] = record->points[i];
        } else if (isTaplessCharacter(codePoint)) {
            key.kind = Key::kTapless;
        }
        return key;
    }

    const Key& keyFor(uint32_t codePoint) {
        if (codePoint < 128) return ascii_[codePoint];
        auto it = others_.find(codePoint);
        if (it == others_.end()) {
            static const Key kDeadKey;
            if (others_.size() >= kMaxLookedUpCharacters) return kDeadKey;
            it = others_.emplace(codePoint, lookupKey(codePoint)).first;
        }
        return it->second;
    }

    // Calls f(children, endOfWord, codePoint, bytes, byteCount) for every
    // character that continues the partial word: one node for an ASCII byte,
    // a short path of nodes for a character of several UTF-8 bytes.
    // Every node looked at takes a unit of work; the walk stops when the
    // tap's share is spent.
    template <typename F> void forEachCharacter(const Hyp& h, F&& f) {
        const VNDawg& graph = *graphs_[h.graph];
        eachInList(graph, h.children, [&](uint32_t index, VNDawg::Node node) {
            uint8_t lead = VNDawg::letter(node);
            std::array<uint8_t, 4> bytes{lead, 0, 0, 0};
            if (lead < 0x80) {
                f(graph.childOf(index), VNDawg::isEndOfWord(node), uint32_t(lead), bytes, 1);
                return;
            }
            int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
            if (length == 0 || lead > 0xF4) return; // not the start of a character
            uint32_t codePoint = lead & (0xFF >> (length + 1));
            continuation(graph, index, codePoint, bytes, 1, length, f);
        });
    }

    template <typename F>
    void continuation(const VNDawg& graph, uint32_t index, uint32_t codePoint,
                      std::array<uint8_t, 4>& bytes, int have, int length, F& f) {
        eachInList(graph, graph.childOf(index), [&](uint32_t child, VNDawg::Node node) {
            uint8_t b = VNDawg::letter(node);
            if ((b & 0xC0) != 0x80) return;
            bytes[size_t(have)] = b;
            uint32_t cp = (codePoint << 6) | (b & 0x3F);
            if (have + 1 == length)
                f(graph.childOf(child), VNDawg::isEndOfWord(node), cp, bytes, uint8_t(length));
            else
                continuation(graph, child, cp, bytes, have + 1, length, f);
        });
    }

    template <typename F> void eachInList(const VNDawg& graph, uint32_t start, F&& f) {
        if (start == 0 || start >= graph.nodeCount()) return;
        for (uint32_t i = start;;) {
            if (!spend()) return;
            f(i, graph.node(i));
            if (!graph.nextSibling(i)) return;
        }
    }

    const VNKeyTapRecognizer& owner_;
    std::array<const VNDawg*, 2> graphs_;
    const VNDawgFastLookupState& state_;
    size_t beam_;
    size_t tapBudget_;
    size_t decodeBudget_;
    size_t tapWork_ = 0;
    size_t decodeWork_ = 0;
    std::vector<Hyp> arena_;
    std::array<Key, 128> ascii_;
    std::unordered_map<uint32_t, Key> others_;
};

VNKeyTapRecognizer::VNKeyTapRecognizer(std::shared_ptr<VNKeyboard> keyboard, int n)
    : keyboard_(std::move(keyboard)), dawg_(std::make_shared<VNDawg>()) {
    if (keyboard_.get() == nullptr) VN_THROW(PlainException, "_keyboardPtr.get() == nullptr");
    if (n > 0) beamFactor_ = n;
    CGSize size = keyboard_->getKeyboardSize();
    for (CGPoint corner : {CGPoint{0, 0}, CGPoint{0, size.height}, CGPoint{size.width, 0},
                           CGPoint{size.width, size.height}}) {
        VNUnicodeString ch = keyboard_->getNearestPrimaryKeyForPoint(corner, kVNKeyboardIDQWERTY);
        if (ch.empty()) continue;
        constructionCornerKeys_.push_back(
            {ch, keyboard_->getPointForChar(ch, kVNKeyboardIDQWERTY)});
    }
    resetNoiseState();
}

VNKeyTapRecognizer::~VNKeyTapRecognizer() = default;

void VNKeyTapRecognizer::setDawgFile(std::shared_ptr<const VNDawg> graph) {
    dawg_ = graph ? std::move(graph) : std::make_shared<VNDawg>();
}

bool VNKeyTapRecognizer::containsString(const VNUnicodeString& word, bool ignoreCase,
                                        VNUnicodeString* found) const {
    return dawg_->contains(word, ignoreCase, found);
}

void VNKeyTapRecognizer::setKeyDistanceNE(float along, float across) {
    noise_.keyDistanceAlong = along;
    noise_.keyDistanceAcross = across;
}

void VNKeyTapRecognizer::setRotationNE(float mean, float deviation) {
    noise_.rotationMean = mean;
    noise_.rotationDeviation = deviation;
}

void VNKeyTapRecognizer::setKeyDistance2NE(float mean, float deviation) {
    noise_.keyDistance2Mean = mean;
    noise_.keyDistance2Deviation = deviation;
}

bool VNKeyTapRecognizer::calculateCandidateScore(VNDawgCandidateScore& score, float cutoff) const {
    return vnCandidateScore(score, noise_.keyDistanceAlong, noise_.keyDistanceAcross, cutoff);
}

void VNKeyTapRecognizer::resetNoiseState() {
    absoluteStat_.setWindowSize(uint64_t(noiseWindow_));
    signedStat_.setWindowSize(uint64_t(noiseWindow_));
    std::mt19937 generator(5489u);
    std::normal_distribution<double> normal(0.0, 1.12 * defaults_.keyDistance2Deviation);
    for (int i = 0; i < noiseWindow_; ++i) {
        double m = std::fabs(normal(generator));
        absoluteStat_.push(m);
        signedStat_.push(i % 2 == 0 ? m : -m);
    }
    noise_ = defaults_;
    noiseOffset_ = {0, 0};
    estimation_ = VNNoiseEstimationState{};
    cornerKeys_ = constructionCornerKeys_;
}

// Learns from the taps of a word the user accepted: each tap's offset from
// its letter's key goes into the two windows (its distance, and its signed
// along-row offset), and the smoothed per-axis spreads follow. Once enough
// words were seen, the windows move the space bar by the user's along-row
// drift and set the distance scale of space taps from the spread of the
// user's taps, so that a steady hand gets a tighter space bar. Words whose
// letters are not all on the letter page, or whose taps do not pair one to
// one with their letters, teach nothing.
void VNKeyTapRecognizer::updateNoiseEstimation(const CGPoint* points, size_t count,
                                               const VNUnicodeString& word, double time) {
    (void)time;
    if (!points || count == 0 || word.empty()) return;
    if (!keyboard_->areAllCharactersOnQWERTYKeyboard(word)) return;
    if (size_t(word.gLength()) != count) return;
    const float outlier = estimation_.outlierDeviations * estimation_.alongDeviation;
    const float a = smoothing_;
    size_t tap = 0;
    for (int i = 0; i < int(word.length()); ++tap) {
        int length = word.lengthOfNextGraphemeAt(i);
        std::optional<VNUTF32Point> record =
            keyboard_->dawgGetPointForAlphaChar(word.takeFromTo(size_t(i), size_t(i + length)));
        i += length;
        if (!record || record->count == 0) continue;
        CGPoint p = points[tap];
        CGPoint centre = record->points[0];
        for (uint8_t c = 1; c < record->count; ++c)
            if (std::hypot(p.x - record->points[c].x, p.y - record->points[c].y) <
                std::hypot(p.x - centre.x, p.y - centre.y))
                centre = record->points[c];
        float dx = float(p.x - centre.x), dy = float(p.y - centre.y);
        float d = std::hypot(dx, dy);
        if (!std::isfinite(d) || d > outlier) continue;
        absoluteStat_.push(d);
        signedStat_.push(dx);
        estimation_.alongDeviation = std::sqrt(
            a * estimation_.alongDeviation * estimation_.alongDeviation + (1 - a) * dx * dx);
        estimation_.acrossDeviation = std::sqrt(
            a * estimation_.acrossDeviation * estimation_.acrossDeviation + (1 - a) * dy * dy);
    }
    estimation_.acceptedWords += 1;
    if (estimation_.acceptedWords < float(estimationMinimumWords_)) return;
    // The synthetic history of a reset has a root-mean-square distance of
    // 1.12 x the default deviation, so the same ratio maps the window back
    // onto the deviation, and an unchanged window leaves it at its default.
    noise_.keyDistance2Deviation = float(std::sqrt(absoluteStat_.meanSquare()) / 1.12);
    noiseOffset_.x = signedStat_.mean();
}

size_t VNKeyTapRecognizer::decodeWorkBound(size_t taps, size_t maxWords) const {
    return beamSize(maxWords) * kWorkPerBeamSlot * (taps + 1);
}

size_t VNKeyTapRecognizer::beamSize(size_t maxWords) const {
    // The beam and the first allocation follow the number of words asked
    // for, up to a bound that no list of suggestions needs, so an absurd
    // request cannot overflow them.
    return size_t(beamFactor_) * std::min<size_t>(maxWords, 1000);
}

void VNKeyTapRecognizer::findBestWordForTaps(const CGPoint* points, size_t count,
                                             std::vector<VNFoundWord>& results, size_t maxWords,
                                             float cutoff) {
    lastDecodeWork_ = 0;
    if (!points || count == 0) return;
    if (count > kMaxTaps || maxWords == 0) return;
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return;

    CorrectionSettings settings{firstSwitch_, missingTaps_, spaceBreaks_, transpositions_};
    if (count < 4) settings.missingTaps = settings.spaceBreaks = settings.transpositions = 0;

    VNDawgFastLookupState state;
    state.cutoff = cutoff;
    state.wordCount = maxWords;
    state.keyDistance = noise_.keyDistanceAlong;
    state.tapCount = count;
    state.meanCutoff = vnMeanCutoff(noise_.keyDistanceAlong, cutoff);

    const size_t sizing = beamSize(maxWords);

    // Fetched anew for every decode, so words learnt since the last one count.
    std::shared_ptr<const VNDawg> userGraph = VNAsyncDawgManager::shared().getDawg();
    Search search(*this, {dawg_.get(), userGraph.get()}, state, sizing);

    std::vector<VNDawgScoredWordsResult> found;
    found.reserve(sizing + 11);

    auto flagsOf = [&](const Search::Hyp& h) {
        uint8_t flags = h.graph == 1 ? VNCandidateFlag::kUserWord : 0;
        if (h.missing) flags |= VNCandidateFlag::kMissingTap;
        return flags;
    };
    auto collect = [&](const std::vector<uint32_t>& level, VNScoredWordsCorrectionsType type) {
        for (uint32_t index : level) {
            const Search::Hyp& h = search.hyp(index);
            if (!h.endOfWord || !(h.score.totalScore < cutoff)) continue;
            VNDawgCandidate candidate{search.text(index), {}, h.score, {flagsOf(h), 0}};
            candidate.form = candidate.word;
            found.emplace_back(candidate, h.missing ? kVNCorrectionMissingTap : type);
        }
    };

    Levels levels;
    if (settings.first || settings.spaceBreaks || settings.transpositions) {
        std::vector<uint32_t> last =
            search.run(points, 0, count, settings.missingTaps != 0, &levels);
        if (settings.first || settings.spaceBreaks) collect(last, kVNCorrectionPlain);
    }

    if (settings.transpositions && count >= 3 && levels.size() == count + 1) {
        // The swapped sequences share their first i taps with the plain one,
        // so each continues from the plain search's partial words at tap i.
        const float perTap = 1.0f / float(count);
        std::vector<CGPoint> taps(points, points + count);
        for (size_t i = 1; i + 1 < count; ++i) {
            if (!(std::fabs(taps[i].x - taps[i + 1].x) > 48 ||
                  std::fabs(taps[i].y - taps[i + 1].y) > 72))
                continue;
            std::swap(taps[i], taps[i + 1]);
            std::vector<uint32_t> start;
            for (uint32_t index : levels[i])
                if (!search.hyp(index).missing) start.push_back(index);
            std::vector<uint32_t> last =
                search.continueFrom(start, taps.data(), i, count, perTap, false, nullptr);
            const float penalty = search.correctionPenalty();
            for (uint32_t index : last) {
                Search::Hyp& h = search.mutableHyp(index);
                h.score.squaredSum += penalty * penalty;
                calculateCandidateScore(h.score, cutoff);
            }
            collect(last, kVNCorrectionTransposition);
            std::swap(taps[i], taps[i + 1]);
        }
    }

    if (settings.spaceBreaks && levels.size() == count + 1)
        dawgFindTwoWordMatches(search, points, count, levels, cutoff, found);
    lastDecodeWork_ = search.work();

    // The same word reached twice (through both graphs, a swap, or a skipped
    // letter at different places) keeps its best reading; on a tie the main
    // dictionary's reading wins, so the user flag marks only words that the
    // dictionary lacks.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.word != b.word) return a.word < b.word;
        if (a.secondWord != b.secondWord) return a.secondWord < b.secondWord;
        if (a.totalScore != b.totalScore) return a.totalScore < b.totalScore;
        return (a.flags[0] & VNCandidateFlag::kUserWord) <
               (b.flags[0] & VNCandidateFlag::kUserWord);
    });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const auto& a, const auto& b) {
                                return a.word == b.word && a.secondWord == b.secondWord;
                            }),
                found.end());
    std::stable_sort(found.begin(), found.end(), scoredWordsResultCompare);
    if (found.size() > maxWords) found.resize(maxWords);
    while (!found.empty() && found.back().totalScore > cutoff)
        found.pop_back();

    results.reserve(results.size() + found.size());
    for (const VNDawgScoredWordsResult& r : found)
        results.emplace_back(r);
}

float VNKeyTapRecognizer::spaceTapDistance(CGPoint p) const {
    float nearest = FLT_MAX;
    for (CGPoint ref : kSpaceBarPoints) {
        float d =
            hypotf(float(p.x - (ref.x + noiseOffset_.x)), float(p.y - (ref.y + noiseOffset_.y)));
        nearest = std::min(nearest, d);
    }
    if (!(nearest <= kSpaceTapReach)) return -1;
    float deviations = nearest / noise_.keyDistance2Deviation;
    return deviations < spaceTapLimit_ ? deviations : -1;
}

// Two words typed as one: the taps before index k spell a finished first word
// (the plain search's partial words at k), and the taps from k on, or from
// k + 1 when tap k may have been meant for the space bar, spell a second
// word, searched on its own. The pair is scored as one sequence over all
// taps: the sums of both words add up, and the split costs one correction; a
// tapped space counts as one more tap and adds its distance from the space
// bar (scaled from space deviations into key distances). So a split always
// costs something, one word that fits the taps as well wins, and of two
// splits the one that needs no letter tap to be a space wins.
void VNKeyTapRecognizer::dawgFindTwoWordMatches(Search& search, const CGPoint* points, size_t count,
                                                const Levels& levels, float cutoff,
                                                std::vector<VNDawgScoredWordsResult>& found) const {
    // Enough readings of each half to pair the likely ones; the ranker sees at
    // most three two-word matches anyway.
    constexpr size_t kWordsPerHalf = 6;
    auto best = [&](const std::vector<uint32_t>& level, bool finishedOnly) {
        std::vector<uint32_t> out;
        for (uint32_t index : level) {
            const Search::Hyp& h = search.hyp(index);
            if (finishedOnly && (!h.endOfWord || h.missing)) continue;
            out.push_back(index);
        }
        auto better = [&](uint32_t a, uint32_t b) {
            return search.hyp(a).score.totalScore < search.hyp(b).score.totalScore;
        };
        if (out.size() > kWordsPerHalf) {
            std::partial_sort(out.begin(), out.begin() + long(kWordsPerHalf), out.end(), better);
            out.resize(kWordsPerHalf);
        }
        return out;
    };
    std::vector<std::vector<uint32_t>> seconds(count + 1);
    std::vector<bool> searched(count + 1, false);
    auto secondWords = [&](size_t start) -> const std::vector<uint32_t>& {
        if (!searched[start]) {
            searched[start] = true;
            seconds[start] = best(search.run(points, start, count, false, nullptr), true);
        }
        return seconds[start];
    };
    const float rho = noise_.keyDistanceAcross;
    const float untapped = search.correctionPenalty();
    for (size_t k = 1; k < count; ++k) {
        std::vector<uint32_t> firsts = best(levels[k], true);
        if (firsts.empty()) continue;
        for (int tapped = 0; tapped < 2; ++tapped) {
            size_t start = k + size_t(tapped);
            if (start >= count) continue;
            // Either way the split is one correction; a tapped space adds its
            // miss of the space bar on top.
            float spaceCost = untapped * untapped;
            if (tapped) {
                float deviations = spaceTapDistance(points[k]);
                if (deviations < 0) continue;
                spaceCost += deviations * rho * deviations * rho;
            }
            const std::vector<uint32_t>& tails = secondWords(start);
            const float tailTaps = float(count - start);
            for (uint32_t a : firsts) {
                const Search::Hyp& first = search.hyp(a);
                for (uint32_t b : tails) {
                    const Search::Hyp& second = search.hyp(b);
                    VNDawgCandidateScore score;
                    // Each half's sum is a mean over its own taps.
                    score.alongRowSum = (first.score.alongRowSum * float(count) +
                                         second.score.alongRowSum * tailTaps) /
                                        float(count);
                    score.squaredSum = first.score.squaredSum + second.score.squaredSum + spaceCost;
                    score.tapCount =
                        uint8_t(first.score.tapCount + second.score.tapCount + (tapped ? 1 : 0));
                    if (!calculateCandidateScore(score, cutoff)) continue;
                    VNDawgCandidate candidate{search.text(a), {}, score, {}};
                    candidate.form = candidate.word;
                    candidate.flags[0] = first.graph == 1 ? VNCandidateFlag::kUserWord : 0;
                    candidate.flags[1] = second.graph == 1 ? VNCandidateFlag::kUserWord : 0;
                    VNDawgScoredWordsResult result(candidate, kVNCorrectionSpaceBreak);
                    result.secondWord = search.text(b);
                    result.secondForm = result.secondWord;
                    result.flags[2] = VNCandidateFlag::kTwoWordMatch;
                    found.push_back(std::move(result));
                }
            }
        }
    }
}
