/*
 * Runs the typing side of the benchmark: it reads the options, loads the phrases, types them
 * through a Typist and reports the words that came out wrong. Each phrase goes in word by word as
 * noisy taps, and the finished text is then aligned with its reference and added to the tally of
 * one noise level. The error report reads the engine state behind the same Typist, so it has to
 * run right after the wrong word, before the next one is tapped. The tally's sigma must be set
 * before typing starts, since it scales the noise.
 */
#include "BenchRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "Phrases.h"
#include "SystemsIntegrator.h"
#include "VNAsyncDawgManager.h"
#include "VNTapsToWords.h"
#include "VNTextBlock.h"
#include "VNTypingController.h"
#include "VantleAPI.h"
#include "VantleAPIpImpl.h"

namespace vantle::bench {
// Serves only as a tag that selects the specialization below, so it needs no definition. The
// namespace is closed after it because the specialization belongs to a template in the global
// namespace.
struct ErrorReportClient;
} // namespace vantle::bench

// The error report asks the ranker again behind the facade, as the keyboard
// asked it.
template <> struct VantleAPIAccess<vantle::bench::ErrorReportClient> {
    static VantleAPIpImpl& implementation(VantleAPI& api) { return *api.impl_; }
};

namespace vantle::bench {

using vantle::tools::TapNoise;

namespace {

// Far more words than any phrase has (the development set's have 4 to 10).
constexpr size_t kMaxTextWords = 1000;

// The block of the word just typed: the last one with text that is not a
// run of symbols (as the typist finds its candidates).
const VNTextBlock* lastWordBlock(VNTypingController& controller) {
    std::vector<VNTextBlock*> blocks = controller.getTextBlocks();
    // Walks backwards, so empty blocks and symbol runs after the word are passed over. The result
    // is null when no block qualifies.
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        if (!(*block)->getText().empty() && !(*block)->getIsSymbolsTextBlock()) return *block;
    return nullptr;
}

// JSON cannot express NaN or infinity, so these become null; other values keep six significant
// digits.
std::string number(double x) {
    if (!std::isfinite(x)) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
}

// A JSON string: quotes, backslashes and control characters escaped, the
// rest as UTF-8.
std::string quoted(const VNUnicodeString& text) {
    std::string out = "\"";
    // The bytes are taken as unsigned: as signed values, those of multi-byte UTF-8 characters
    // would be negative and fall into the control character branch.
    for (unsigned char c : text.utf8String()) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

} // namespace

// Returns false when the argument is none of the options here, leaving it to the caller; otherwise
// the option's value is stored in o.
bool readTypingOption(vantle::tools::ToolArguments& args, TypingOptions& o) {
    const std::string& arg = args.arg();
    if (arg == "--phrases") {
        o.phrasesFile = args.value();
    } else if (arg == "--wordnet") {
        o.wordnet = args.value();
    } else if (arg == "--limit") {
        o.limit = args.number<size_t>();
    } else if (arg == "--noise") {
        // A given list replaces the levels already in o, including those of an earlier --noise.
        o.noise.clear();
        std::string list = args.value();
        // For "0.1,0.2" the pieces start at 0 and 4, and start = 8 then ends the loop. Because the
        // test is <=, an empty list or a trailing comma still hands an empty piece to noiseLevel.
        for (size_t start = 0; start <= list.size();) {
            size_t comma = std::min(list.find(',', start), list.size());
            o.noise.push_back(args.noiseLevel(list.substr(start, comma - start)));
            start = comma + 1;
        }
    } else if (arg == "--seed") {
        o.seed = args.number<uint64_t>();
    } else if (arg == "--pack") {
        o.pack = args.value();
    } else {
        return false;
    }
    return true;
}

// On failure returns nullopt with the reason in *error, so error must not be null.
std::optional<PhraseSet> loadBenchPhrases(const std::optional<std::string>& phraseFile,
                                          const std::string& wordnetDirectory,
                                          std::optional<size_t> limit, std::string* error) {
    std::vector<std::string> lines;
    if (phraseFile) {
        auto read = vantle::tools::readPhraseFile(*phraseFile, error);
        if (!read) return std::nullopt;
        lines = std::move(*read);
    } else {
        std::string why;
        lines = vantle::tools::wordNetExamplePhrases(wordnetDirectory, &why);
        if (lines.empty()) {
            *error = (why.empty() ? "no example phrases in " + wordnetDirectory : why) +
                     " (Debian package wordnet-base; ./vantle bench installs it)";
            return std::nullopt;
        }
    }
    PhraseSet phrases;
    // The limit counts phrases kept, not lines read, so lines without words do not use it up. A
    // limit of 0 keeps nothing and ends in the error below.
    for (size_t i = 0; i < lines.size() && (!limit || phrases.lines.size() < *limit); ++i) {
        size_t count = 0;
        try {
            // The words are counted before the line is moved into the set. The phrase number in
            // the message counts input lines from 1, including skipped ones.
            count = vantle::tools::phraseWords(VNUnicodeString(lines[i])).size();
        } catch (const std::exception& e) {
            *error = "phrase " + std::to_string(i + 1) + " is not UTF-8 text: " + e.what();
            return std::nullopt;
        }
        if (count == 0) continue;
        phrases.lines.push_back(std::move(lines[i]));
        phrases.words += count;
    }
    if (phrases.lines.empty()) {
        *error = "no phrase with a word to type";
        return std::nullopt;
    }
    return phrases;
}

// Writes one JSON object on a line of its own. Without a word block the line is still written,
// with empty context and candidates and a null rank.
void ErrorReport::wrongWord(Typist& typist, size_t phrase, double sigmaKeyWidths, size_t word,
                            const VNUnicodeString& reference, const VNUnicodeString& typed,
                            const VNUnicodeString& nearestKeys) {
    std::vector<VNUnicodeString> context;
    std::vector<VNUnicodeString> suggestions;
    std::vector<VNScoredWords> ranked;
    VantleAPIpImpl& engine = VantleAPIAccess<ErrorReportClient>::implementation(typist.api());
    VNTypingController& controller = engine.getTypingController();
    if (const VNTextBlock* block = lastWordBlock(controller)) {
        // The ranker is asked again as the keyboard asked it: the word's
        // letter taps and the context before the word. Asking changes nothing
        // in the engine.
        auto [farther, nearer] = controller.getTwoPreviousTokens(block);
        // Farther token first, so the context reads in text order; empty tokens are left out,
        // which gives zero to two entries.
        for (const VNUnicodeString* token : {&farther, &nearer})
            if (!token->empty()) context.push_back(*token);
        std::vector<CGPoint> points = block->getRequest().getPoints(true);
        const auto& tapsToWords = engine.getIntegrator().getTapsToWords();
        // Without a ranker or taps, ranked stays empty and the candidates below carry their word
        // alone, without scores.
        if (tapsToWords && !points.empty())
            ranked = tapsToWords->findRankedCandidates(
                points.data(), points.size(), farther.empty() ? nullptr : &farther,
                nearer.empty() ? nullptr : &nearer, block->getTextEntered());
        suggestions = block->getSuggestions();
    }

    std::string line = "{\"phrase\": " + std::to_string(phrase) + ", \"sigma\": " +
                       number(sigmaKeyWidths) + ", \"word\": " + std::to_string(word) +
                       ", \"reference\": " + quoted(reference) + ", \"typed\": " + quoted(typed) +
                       ", \"nearest_keys\": " + quoted(nearestKeys) + ", \"context\": [";
    for (size_t i = 0; i < context.size(); ++i)
        line += (i ? ", " : "") + quoted(context[i]);
    std::string rank = "null";
    std::string candidates;
    for (size_t i = 0; i < suggestions.size(); ++i) {
        // Only the first match sets the rank, counted from 1. The suggestion is split and rejoined
        // by the phrase rules so that it compares in the same form as the reference; if none
        // matches, the rank stays null.
        if (rank == "null" &&
            vantle::tools::joinWords(vantle::tools::phraseWords(suggestions[i])) == reference)
            rank = std::to_string(i + 1);
        candidates += i ? ", " : "";
        candidates += "{\"word\": " + quoted(suggestions[i]);
        // Scores are looked up by word, not position, as a suggestion need not be among the ranked
        // words.
        auto scored = std::find_if(ranked.begin(), ranked.end(), [&](const VNScoredWords& r) {
            return r.word == suggestions[i];
        });
        if (scored != ranked.end()) {
            candidates += ", \"shape\": " + number(scored->score) +
                          ", \"ngram\": " + number(scored->blend[1]) +
                          ", \"blended\": " + number(scored->blended()) + ", \"p\": [" +
                          number(scored->probabilities[0]) + ", " +
                          number(scored->probabilities[1]) + ", " +
                          number(scored->probabilities[2]) + "]";
        }
        candidates += "}";
    }
    line += "], \"reference_rank\": " + rank + ", \"candidates\": [" + candidates + "]}\n";
    out_ << line;
}

// Empties the shared store of user words, which would otherwise carry words learned in one run of
// typing into the next. The words are collected first, so the list is not changed while it is
// being walked.
void forgetLearnedWords() {
    VNAsyncDawgManager& userWords = VNAsyncDawgManager::shared();
    std::vector<VNUnicodeString> learned;
    for (const std::string& word : userWords.builder().words())
        learned.emplace_back(word);
    userWords.removeWords(learned);
}

void typePhrase(Typist& typist, const std::string& phrase, size_t index, uint64_t seed,
                LevelTally& tally, ErrorReport* errors) {
    // The tally holds sigma in key widths and the taps need it in the keyboard's units: 0.25 with
    // keys 32 wide gives 8.
    const double sigma = tally.sigma * typist.keyWidth();
    // The same phrase gets the same deviates at every level, scaled.
    TapNoise noise(TapNoise::derive(seed, index, 0));
    const std::vector<VNUnicodeString> words =
        vantle::tools::phraseWords(VNUnicodeString(phrase));
    // The scores align whole phrases, which takes time quadratic in their
    // length; a line longer than any phrase is typed and scored as
    // consecutive texts of kMaxTextWords words, so that a paragraph or a
    // whole book on one line costs its length.
    for (size_t first = 0; first < words.size(); first += kMaxTextWords) {
        // A line of 2500 words becomes texts of 1000, 1000 and 500 words. The noise generator
        // lives outside the loop, so its sequence runs on from one text to the next.
        const std::vector<VNUnicodeString> reference(
            words.begin() + std::ptrdiff_t(first),
            words.begin() + std::ptrdiff_t(std::min(words.size(), first + kMaxTextWords)));
        std::vector<VNUnicodeString> baseline;
        size_t top3 = 0;
        typist.startText();
        for (size_t w = 0; w < reference.size(); ++w) {
            const VNUnicodeString& word = reference[w];
            auto taps = typist.tapsForWord(word, sigma, noise);
            // Spells the word from the same noisy taps the keyboard is about to get, so both are
            // scored on equal input. One entry is added per reference word.
            baseline.push_back(typist.nearestKeyLetters(taps).lowerCaseString());
            for (const auto& tap : taps)
                typist.tap(tap);
            tally.latenciesMs.push_back(typist.swipeRight().count());
            const VNUnicodeString typed = vantle::tools::lastPhraseWord(typist.text());
            const bool right = typed == word;
            // A word that came out right counts as a hit even if the suggestions do not list it.
            bool hit = right;
            std::vector<VNUnicodeString> suggestions = typist.lastWordCandidates();
            for (size_t s = 0; s < suggestions.size() && s < 3 && !hit; ++s)
                hit = vantle::tools::joinWords(vantle::tools::phraseWords(suggestions[s])) == word;
            top3 += hit;
            // Passes first + w, the word's position in the whole phrase rather than in this text.
            if (!right && errors)
                errors->wrongWord(typist, index, tally.sigma, first + w, word, typed,
                                  baseline.back());
        }
        // Scores the final text as a whole instead of summing up right, so one split or merged
        // word does not shift all the words after it.
        tally.addPhrase(reference, vantle::tools::phraseWords(typist.text()), baseline, top3);
    }
}

} // namespace vantle::bench
