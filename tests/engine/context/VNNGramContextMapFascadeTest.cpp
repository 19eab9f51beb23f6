#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ContextMapBuilder.h"
#include "VNException.h"
#include "VNNGramContextMap.h"
#include "VNNGramContextMapFascade.h"

namespace {

using Entries = std::vector<std::pair<std::string, uint64_t>>;

struct BuiltMap {
    std::string bytes;
    std::shared_ptr<VNNGrams::VNNGramContextMap> map =
        std::make_shared<VNNGrams::VNNGramContextMap>();

    explicit BuiltMap(const Entries& entries) : bytes(vantle::pack::buildContextMap(entries)) {
        map->load(bytes.data(), bytes.size());
    }
};

TEST(VNNGramContextMapFascade, AttachingReadsTheTotals) {
    BuiltMap built(
        {{"_unigramContextSum", 1234}, {"singleGramCntTag_", 56}, {"uniqueGramTag_", 78}});
    VNNGramContextMapFascade fascade(built.map);
    EXPECT_EQ(fascade.unigramSum(), 1234u);
    EXPECT_EQ(fascade.singleGramCount(), 56u);
    EXPECT_EQ(fascade.uniqueGrams(), 78u);

    BuiltMap bare({{"word", 1}});
    fascade.setContextMap(bare.map);
    EXPECT_EQ(fascade.unigramSum(), 0u);
    EXPECT_EQ(fascade.uniqueGrams(), 0u);
}

TEST(VNNGramContextMapFascade, EmptyMapPointerIsRefused) {
    VNNGramContextMapFascade fascade;
    try {
        fascade.setContextMap(nullptr);
        ADD_FAILURE();
    } catch (const Vantle::PlainException& e) {
        EXPECT_EQ(e.message(), "context map argument is NULL.");
    }
    EXPECT_EQ(fascade.frequency(VNUnicodeString("x")), 0u);
}

TEST(VNNGramContextMapFascade, LooksUpTagPlusPhraseWithALowerCaseRetry) {
    BuiltMap built({{"the cat", 5},
                    {"The", 9},
                    {"the", 2},
                    {"\xc3\xa9t\xc3\xa9", 4}, // été
                    {"prefixN1PlusTag_the", 3},
                    {"targetContinuation_cat", 6},
                    {"targetContinuation_Dog", 8}});
    VNNGramContextMapFascade fascade(built.map);
    struct Case {
        const char* tag;
        const char* phrase;
        bool found;
        uint64_t count;
    };
    const Case cases[] = {
        {"", "the cat", true, 5},
        {"", "The Cat", true, 5},           // found through its lower-case form
        {"", "The", true, 9},               // its own count comes first
        {"", "\xc3\x89T\xc3\x89", true, 4}, // ÉTÉ
        {"", "dog", false, 0},              // lower case already: no second try
        {"", "Dog", false, 0},
        {"prefixN1PlusTag_", "The", true, 3},
        {"targetContinuation_", "CAT", true, 6},
        {"TARGETCONTINUATION_", "cat", false, 0}, // the tag is never lower-cased
        {"targetContinuation_", "Dog", true, 8},
    };
    for (const auto& c : cases) {
        auto [found, count] =
            fascade.lookupNGram(VNUnicodeString(c.tag), VNUnicodeString(c.phrase));
        EXPECT_EQ(found, c.found) << c.tag << c.phrase;
        EXPECT_EQ(count, c.count) << c.tag << c.phrase;
    }
    EXPECT_EQ(fascade.frequency(VNUnicodeString("The cat")), 5u);
    EXPECT_EQ(fascade.uniquePrefix(VNUnicodeString("the")), 3u);
    EXPECT_EQ(fascade.uniqueTarget(VNUnicodeString("cat")), 6u);
    EXPECT_EQ(fascade.uniqueTarget(VNUnicodeString("the")), 0u);
}

TEST(VNNGramContextMapFascade, MapWithoutAFileCountsNothing) {
    VNNGramContextMapFascade fascade(std::make_shared<VNNGrams::VNNGramContextMap>());
    EXPECT_FALSE(fascade.hasLoadedMap());
    EXPECT_EQ(fascade.frequency(VNUnicodeString("The")), 0u);
    EXPECT_EQ(fascade.uniqueGrams(), 0u);
}

} // namespace
