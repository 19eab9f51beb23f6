#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ContextMapBuilder.h"
#include "VNException.h"
#include "VNKneserNey.h"
#include "VNNGramContextMap.h"
#include "VNNGramProbability.h"

namespace {

using Entries = std::vector<std::pair<std::string, uint64_t>>;
using Map = std::shared_ptr<VNNGrams::VNNGramContextMap>;

// Maps built once per test and kept with their bytes.
struct Maps {
    std::vector<std::unique_ptr<std::string>> bytes;

    Map build(const Entries& entries) { return load(vantle::pack::buildContextMap(entries)); }
    Map load(std::string file) {
        bytes.push_back(std::make_unique<std::string>(std::move(file)));
        auto map = std::make_shared<VNNGrams::VNNGramContextMap>();
        map->load(bytes.back()->data(), bytes.back()->size());
        return map;
    }
};

std::vector<VNUnicodeString> words(const std::string& text) {
    std::vector<VNUnicodeString> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.emplace_back(w);
    return out;
}

// Counts whose models give known values: V = 25 and U = 8 in both maps.
const Entries kBigramCounts = {{"the", 10},
                               {"the cat", 1},
                               {"prefixN1PlusTag_the", 5},
                               {"targetContinuation_cat", 3},
                               {"prefixN1PlusTag_an", 2},
                               {"uniqueGramTag_", 8}};
const Entries kTrigramCounts = {{"on the", 2},
                                {"on the mat", 1},
                                {"prefixN1PlusTag_on the", 1},
                                {"targetContinuation_the mat", 2},
                                {"targetContinuation_mat", 4},
                                {"uniqueGramTag_", 8}};

TEST(VNKneserNey, ReproducesWorkedValues) {
    Maps maps;
    VNKneserNey<2> bigram(0.75);
    bigram.setVocabularySize(25);
    bigram.setContextMap(maps.build(kBigramCounts));
    VNKneserNey<3> trigram(0.75);
    trigram.setVocabularySize(25);
    trigram.setContextMap(maps.build(kTrigramCounts));

    // 0.25 / 10 + (3/8 + 1/25) * (5 * 0.75 / 10)
    EXPECT_DOUBLE_EQ(bigram.prob(words("the cat")), 0.180625);
    // Only the last two words count, and a capitalised one is retried.
    EXPECT_DOUBLE_EQ(bigram.prob(words("over The cat")), 0.180625);
    // 0.25 / 2 + [(2 - 0.75) / 8 + (4/8 + 1/25) * (1 * 0.75 / 8)] * (1 * 0.75 / 2)
    EXPECT_DOUBLE_EQ(trigram.prob(words("on the mat")), 0.202578125);
    EXPECT_DOUBLE_EQ(trigram.prob(words("sat on the mat")), 0.202578125);

    // Unseen context but known followers: the weight divides by max(cnt, 1).
    EXPECT_DOUBLE_EQ(bigram.prob(words("an cat")), (3.0 / 8 + 1.0 / 25) * (2 * 0.75));
    // Nothing known: the unseen probability 1/U, not 0.
    EXPECT_DOUBLE_EQ(bigram.prob(words("zz yy")), 1.0 / 8);
    EXPECT_DOUBLE_EQ(trigram.prob(words("zz yy xx")), 1.0 / 8);
    EXPECT_DOUBLE_EQ(bigram.probOfUnseen(), 1.0 / 8);
    EXPECT_DOUBLE_EQ(trigram.probOfUnseen(), 1.0 / 8);

    // Too few words give 0, not a back-off value.
    EXPECT_EQ(trigram.prob(words("the mat")), 0.0);
    EXPECT_EQ(bigram.prob(words("cat")), 0.0);
}

TEST(VNKneserNey, TrigramLowerOrderTermUsesTheTrigramMap) {
    Maps maps;
    VNKneserNey<2> inner(0.75);
    inner.setVocabularySize(25);
    VNNGramContextMapFascade f3(maps.build(kTrigramCounts));
    // (2 - 0.75) / 8 + (4/8 + 1/25) * (1 * 0.75 / 8)
    EXPECT_DOUBLE_EQ(inner.probRecurse(words("on the mat"), f3, 1), 0.206875);
    // Below 2^-52 it is 0 rather than an unseen probability.
    EXPECT_EQ(inner.probRecurse(words("a b c"), f3, 0), 0.0);
    EXPECT_DOUBLE_EQ(inner.discountCntProb(words("the mat"), 0), 0.0);
}

TEST(VNNGramProbability, MaximumLikelihood) {
    Maps maps;
    Map unigrams =
        maps.build({{"the", 6}, {"cat", 2}, {"_unigramContextSum", 8}, {"uniqueGramTag_", 2}});
    VNNGramProbability<1> p1;
    p1.setVocabularySize(4);
    p1.setContextMap(unigrams);
    EXPECT_DOUBLE_EQ(p1.prob(words("the")), 0.75);
    EXPECT_DOUBLE_EQ(p1.prob(words("on The")), 0.75);
    EXPECT_DOUBLE_EQ(p1.prob(words("dog")), 0.25); // 1 / V
    EXPECT_EQ(p1.prob({}), 0.0);
    EXPECT_DOUBLE_EQ(p1.probOfUnseen(), 0.25);

    VNNGramProbability<2> p2;
    p2.setVocabularySize(4);
    p2.setContextMap(maps.build(kBigramCounts));
    EXPECT_DOUBLE_EQ(p2.prob(words("the cat")), 0.1);
    EXPECT_DOUBLE_EQ(p2.prob(words("the dog")), 0.25);
    EXPECT_EQ(p2.prob(words("cat")), 0.0);

    VNNGramProbability<3> p3;
    p3.setVocabularySize(4);
    p3.setContextMap(maps.build(kTrigramCounts));
    EXPECT_DOUBLE_EQ(p3.prob(words("on the mat")), 0.5);
    EXPECT_DOUBLE_EQ(p3.prob(words("in the mat")), 0.25);
    EXPECT_EQ(p3.prob(words("the mat")), 0.0);

    EXPECT_EQ(VNNGramProbability<3>::trimPhrase(words("a b c d")).utf8String(), "b c d");
    EXPECT_EQ(VNNGramProbability<3>::phrasePrefix(words("a b c d"), 3).utf8String(), "b c");
}

TEST(VNNGramModels, MissingMapSwitchesTheModelOff) {
    auto missing = std::make_shared<VNNGrams::VNNGramContextMap>();
    VNNGramProbability<1> p1;
    VNKneserNey<2> p2(0.75);
    VNKneserNey<3> p3(0.75);
    std::vector<VNContextProbabilityIfc*> models = {&p1, &p2, &p3};
    for (auto* model : models) {
        model->setContextMap(missing);
        EXPECT_EQ(model->prob(words("a b c")), 0.0);
        EXPECT_EQ(model->probOfUnseen(), 0.0);
    }
    EXPECT_THROW(p1.setContextMap(nullptr), Vantle::PlainException);
}

TEST(VNNGramModels, LoadedMapWithoutDistinctCountIsRefused) {
    Maps maps;
    const Entries withoutCount = {{"the", 3}, {"_unigramContextSum", 3}};
    const Entries withZeroCount = {{"the", 3}, {"uniqueGramTag_", 0}};
    for (const Entries& entries : {withoutCount, withZeroCount}) {
        Map map = maps.build(entries);
        VNNGramProbability<1> p1;
        VNKneserNey<2> p2(0.75);
        VNKneserNey<3> p3(0.75);
        EXPECT_THROW(p1.setContextMap(map), Vantle::PlainException);
        EXPECT_THROW(p2.setContextMap(map), Vantle::PlainException);
        EXPECT_THROW(p3.setContextMap(map), Vantle::PlainException);
    }
    // The empty file of a builder given nothing is present but holds no count.
    VNKneserNey<2> p2(0.75);
    EXPECT_THROW(p2.setContextMap(maps.load(vantle::pack::buildContextMap({}))),
                 Vantle::PlainException);
}

TEST(VNNGramModels, UnknownVocabularyGivesNoFloorAndNoNaN) {
    Maps maps;
    VNKneserNey<2> bigram(0.75);
    bigram.setContextMap(maps.build(kBigramCounts)); // V stays 0
    EXPECT_DOUBLE_EQ(bigram.prob(words("the cat")), 0.025 + 3.0 / 8 * 0.375);
    VNNGramProbability<2> ml;
    ml.setContextMap(maps.build(kBigramCounts));
    EXPECT_EQ(ml.prob(words("the dog")), 0.0);
}

// A small corpus through the builder: the files hold what the bigram model
// needs to spread each context's mass as interpolated Kneser-Ney does.
TEST(VNNGramModels, FilesBuiltFromCountsNormaliseTheBigramModel) {
    const char* corpus[] = {"the cat sat on the mat", "the dog sat on the log", "a cat saw the dog",
                            "the dog saw a cat on the mat", "on the log sat a dog"};
    vantle::pack::NGramCounts counts;
    for (const char* sentence : corpus) {
        auto w = words(sentence);
        for (size_t i = 0; i < w.size(); ++i) {
            ++counts.unigrams[w[i].utf8String()];
            if (i + 1 < w.size()) ++counts.bigrams[w[i].utf8String() + " " + w[i + 1].utf8String()];
            if (i + 2 < w.size())
                ++counts.trigrams[w[i].utf8String() + " " + w[i + 1].utf8String() + " " +
                                  w[i + 2].utf8String()];
        }
    }
    auto files = vantle::pack::buildContextMapFiles(counts);
    Maps maps;
    Map file1 = maps.load(files.file1), file2 = maps.load(files.file2),
        file3 = maps.load(files.file3);
    const uint64_t v = VNNGramContextMapFascade(file1).uniqueGrams();
    ASSERT_EQ(v, counts.unigrams.size());

    VNNGramProbability<1> unigram;
    unigram.setVocabularySize(v);
    unigram.setContextMap(file1);
    VNKneserNey<2> bigram(0.75);
    bigram.setVocabularySize(v);
    bigram.setContextMap(file2);
    VNKneserNey<3> trigram(0.75);
    trigram.setVocabularySize(v);
    trigram.setContextMap(file3);

    double unigramMass = 0;
    for (const auto& [w, c] : counts.unigrams)
        unigramMass += unigram.prob(words(w));
    EXPECT_NEAR(unigramMass, 1.0, 1e-12);

    std::map<std::string, std::pair<uint64_t, uint64_t>> contexts; // c(h •), N1+(h •)
    for (const auto& [bigramText, c] : counts.bigrams) {
        auto& entry = contexts[bigramText.substr(0, bigramText.find(' '))];
        entry.first += c;
        ++entry.second;
    }
    for (const auto& [h, stats] : contexts) {
        double mass = 0;
        for (const auto& [w, c] : counts.unigrams)
            mass += bigram.prob(words(h + " " + w));
        const double weight = 0.75 * double(stats.second) / double(stats.first);
        EXPECT_NEAR(mass, 1.0 + weight, 1e-12) << h;
    }

    // The trigram map answers the counts its model asks for.
    VNNGramContextMapFascade f3(file3);
    EXPECT_EQ(f3.frequency(VNUnicodeString("sat on the")), 2u);
    EXPECT_EQ(f3.frequency(VNUnicodeString("on the")), 4u);     // c(on the •)
    EXPECT_EQ(f3.uniquePrefix(VNUnicodeString("on the")), 2u);  // mat, log
    EXPECT_EQ(f3.uniqueTarget(VNUnicodeString("the mat")), 1u); // on
    EXPECT_EQ(f3.uniqueTarget(VNUnicodeString("cat")), 1u);     // saw a cat
    EXPECT_EQ(f3.uniqueTarget(VNUnicodeString("dog")), 2u);     // saw the, sat a
    EXPECT_EQ(f3.uniqueGrams(), counts.trigrams.size());
    EXPECT_GT(trigram.prob(words("on the mat")), trigram.prob(words("on the cat")));
}

} // namespace
