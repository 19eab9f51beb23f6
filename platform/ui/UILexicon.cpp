/*
 * Reads the lexicon from a property list, afresh on each call, and falls back to an empty one when
 * the file gives no list.
 */
#include "UILexicon.h"

#include <Log.h>
#include <Paths.h>
#include <PropertyList.h>

namespace vantle {

UILexicon UILexicon::systemLexicon() {
    return read(paths::systemDirectory() / kFileName);
}

UILexicon UILexicon::read(const std::filesystem::path& file) {
    std::error_code missing;
    // A missing file is normal and returns quietly; one that exists but cannot be used is logged
    // below.
    if (!std::filesystem::exists(file, missing)) return UILexicon();
    Error error;
    std::optional<Value> root = plist::readFile(file, &error);
    if (!root || !root->array()) {
        log(LogLevel::Warning, "ui",
            "the supplementary lexicon is unreadable: " + (root ? std::string("not a list")
                                                                : error.description));
        return UILexicon();
    }
    std::vector<UILexiconEntry> entries;
    for (const Value& item : *root->array()) {
        const Value* input = item.find("userInput");
        const Value* text = item.find("documentText");
        // One bad entry costs only itself; the rest keep their file order, duplicates included.
        if (!input || !text || !input->string() || !text->string()) continue;
        entries.push_back({*input->string(), *text->string()});
    }
    return UILexicon(std::move(entries));
}

} // namespace vantle
