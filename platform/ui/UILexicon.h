#pragma once
// The system's supplementary lexicon: words from the user's contacts and
// shortcuts, each the text typed and the text it stands for. Here the
// system keeps it in $VANTLE_HOME/system/SupplementaryLexicon.plist: an
// array of dictionaries {userInput, documentText} (strings); entries that
// are not such pairs are skipped, and no file is an empty lexicon.

#include <filesystem>
#include <string>
#include <vector>

namespace vantle {

struct UILexiconEntry {
    std::string userInput;
    std::string documentText;
    friend bool operator==(const UILexiconEntry&, const UILexiconEntry&) = default;
};

class UILexicon {
public:
    static constexpr const char* kFileName = "SupplementaryLexicon.plist";

    explicit UILexicon(std::vector<UILexiconEntry> entries = {}) : entries_(std::move(entries)) {}
    const std::vector<UILexiconEntry>& entries() const { return entries_; }

    // The system's lexicon as it stands now.
    static UILexicon systemLexicon();
    static UILexicon read(const std::filesystem::path& file);

private:
    std::vector<UILexiconEntry> entries_;
};

} // namespace vantle
