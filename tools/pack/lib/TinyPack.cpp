/*
 * Turns a TinyPack into the PackSource that a source folder would give, then hands it to
 * buildPack. Words, n-grams and secondary words are first written out as text and parsed again,
 * while layouts and settings go straight to their checks, so bad contents throw before anything is
 * built. Both public functions share build() and differ only in where the writer's bytes go.
 */
#include "TinyPack.h"

#include "PackBuilder.h"
#include "PackSource.h"

namespace vantle::pack {

const char* const kTinyPackQWERTYLayout = "#id=0\nqwertyuiop 10 0\nasdfghjkl 9 0\nzxcvbnm 9 1\n"
                                          "#id=1\nqwertyuiop 10 0\nasdfghjkl 9 0\nzxcvbnm 9 1\n"
                                          "#id=4\nqwertyuiop 10 0\nasdfghjkl 9 0\nzxcvbnm 9 1\n";

namespace {

// The entries as count lines, so that they pass the same checks as a file.
CountTable table(const std::vector<std::pair<std::string, uint64_t>>& entries, int order,
                 const std::string& name) {
    std::string text;
    // The pair {"the", 100} becomes the line "the<TAB>100".
    for (const auto& [phrase, count] : entries)
        text += phrase + "\t" + std::to_string(count) + "\n";
    return parseCountText(text, order, name);
}

BuiltPack build(const TinyPack& pack) {
    PackSource source;
    source.languageTag = pack.languageTag;
    source.words = table(pack.words, 0, "tiny pack words");
    source.bigrams = table(pack.bigrams, 2, "tiny pack bigrams");
    source.trigrams = table(pack.trigrams, 3, "tiny pack trigrams");
    // The one keyboard is the whole list and also the default, so the three fields agree on its
    // name.
    source.keyboardNames = {pack.keyboardName};
    source.defaultKeyboard = pack.keyboardName;
    source.layouts = {{pack.keyboardName, "tiny pack layout", pack.layout}};
    // Called only for the exception it throws on a bad layout; the returned ids are not needed.
    checkLayoutText(pack.layout, "tiny pack layout");
    source.commonLayout = {"", "tiny pack common layout", pack.commonLayout};
    checkLayoutText(pack.commonLayout, "tiny pack common layout");
    // An unset option leaves the source's field unset, which differs from a list that is present
    // but empty.
    if (pack.secondaryWords) {
        std::string text;
        for (const auto& w : *pack.secondaryWords)
            text += w + "\n";
        source.secondaryWords = parseWordLines(text, "tiny pack secondary words");
    }
    if (pack.settings) source.settingsJson = compactSettings(*pack.settings, "tiny pack settings");
    return buildPack(source);
}

} // namespace

std::string buildTinyPack(const TinyPack& pack) {
    return build(pack).writer.bytes();
}

void writeTinyPack(const TinyPack& pack, const std::filesystem::path& path) {
    build(pack).writer.write(path.string());
}

} // namespace vantle::pack
