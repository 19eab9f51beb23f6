/*
 * Builds the tiny language pack and the phrase list that the tuning tests share. The phrases are
 * generated once at start-up, and writeTuningPhrases puts that same list in a file, so a test can
 * work from memory or from disk. Both writers place their file in the caller's temporary folder
 * and return its path.
 */
#include "TuningFixture.h"

#include "TinyPack.h"

namespace vantle::test {

const char* const kTapsOnlySettings = R"({"ranker": {"type": "LinearWeight",
    "shapeWeightStandard": {"default": 0.95}}})";

namespace {
// Every fifth of "<subject> <verb> <preposition> the <noun> of us".
std::vector<std::string> phrases() {
    // The loops make 4 × 2 × 3 × 8 = 192 sentences, and keeping indexes 0, 5, … 190 leaves 39. The
    // noun changes fastest, so the list starts "it is in the house of us", "it is in the box of
    // us". Five shares no factor with eight, so the picks go round all the nouns.
    std::vector<std::string> list;
    size_t i = 0;
    for (const char* subject : {"it", "he", "she", "we"})
        for (const char* verb : {"is", "was"})
            for (const char* preposition : {"in", "on", "of"})
                for (const char* noun : {"house", "sea", "hill", "day", "king", "box", "hall", "sun"})
                    if (i++ % 5 == 0)
                        list.push_back(std::string(subject) + " " + verb + " " + preposition +
                                       " the " + noun + " of us");
    return list;
}
} // namespace

// Filled during static initialization, so another file's static initializer must not rely on it.
const std::vector<std::string> kTuningPhrases = phrases();

std::filesystem::path writeTuningPack(const TempDir& dir, const std::string& settings,
                                      const std::string& name) {
    vantle::pack::TinyPack pack;
    // Each word the phrases use has to be listed here. A new subject, verb, preposition or noun
    // above needs an entry too.
    pack.words = {{"the", 5000}, {"of", 3000}, {"in", 2500}, {"is", 2000}, {"it", 1900},
                  {"to", 1800},  {"on", 1200}, {"he", 1100}, {"we", 900},  {"she", 700},
                  {"was", 800},  {"his", 600},  {"us", 300},  {"if", 250},  {"all", 500},
                  {"one", 450},  {"day", 300},  {"sun", 120}, {"sat", 60},  {"sea", 150},
                  {"end", 200},  {"way", 280},  {"box", 90},  {"top", 140}, {"hill", 80},
                  {"fire", 110}, {"fame", 40},  {"hall", 70}, {"king", 95}, {"house", 210},
                  {"near", 130}, {"use", 260},  {"seat", 50}, {"ion", 30},  {"un", 25},
                  {"pf", 20},    {"ut", 20},    {"od", 20},   {"ib", 20},   {"jis", 10},
                  {"rhe", 15},   {"gis", 10},   {"ti", 20},   {"yo", 20},   {"ws", 10}};
    pack.bigrams = {{"of the", 400}, {"in the", 350}, {"on the", 200}, {"it is", 150},
                    {"is in", 60},   {"he is", 80},   {"to the", 120}, {"of us", 20}};
    // With no settings given, the field keeps the value TinyPack starts with.
    if (!settings.empty()) pack.settings = settings;
    const auto path = dir / name;
    vantle::pack::writeTinyPack(pack, path);
    return path;
}

std::filesystem::path writeTuningPhrases(const TempDir& dir) {
    std::string text;
    for (const std::string& phrase : kTuningPhrases)
        text += phrase + "\n";
    return dir.write("phrases.txt", text);
}

} // namespace vantle::test
