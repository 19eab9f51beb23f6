#include <LanguageUtilities.h>

#include <gtest/gtest.h>

namespace vantle {
namespace {

TEST(LanguageUtilitiesTest, NamesACodeByItsLanguageAndRegion) {
    struct Case {
        const char* code;
        std::optional<std::string> name;
    };
    for (const Case& c : {
             Case{"de-DE", "German (Germany)"},
             Case{"de_DE", "German (Germany)"},
             Case{"en-US", "English (United States)"},
             Case{"de", "German"},
             Case{"ms-MY", "Malay (Malaysia)"},             // "(macrolanguage)" dropped
             Case{"pt-br", "Portuguese (Brazil)"},          // region case does not matter
             Case{"en-UK", "English (UK)"},                 // no such region: as written
             Case{"es-419", "Spanish (419)"},
             Case{"sr-Latn-RS", "Serbian (Latin, Serbia)"},
             Case{"es-LA", "Spanish (Latin America)"},      // fixed
             Case{"ca-ES", "Catalan"},                      // fixed
             Case{"ca_ES", "Catalan"},
             Case{"xq-ZZ", std::nullopt},                   // no language of that code
             Case{"", std::nullopt},
             Case{"-DE", std::nullopt},
         }) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(LanguageUtilities::nameForLanguageCode(c.code), c.name);
    }
}

} // namespace
} // namespace vantle
