#include "LanguageUtilities.h"

#include <FileSystem.h>
#include <Json.h>

#include <map>
#include <mutex>
#include <vector>

namespace vantle {

namespace {

// Debian's iso-codes package.
constexpr const char* kIsoCodesDirectory = "/usr/share/iso-codes/json";

struct NameTables {
    std::map<std::string, std::string, std::less<>> languages; // "de", "deu" -> German
    std::map<std::string, std::string, std::less<>> scripts;   // "Latn" -> Latin
    std::map<std::string, std::string, std::less<>> regions;   // "DE", "276" -> Germany
};

// The dictionaries of the table's one list.
std::vector<const Dictionary*> entries(const std::optional<Value>& table, const char* listKey) {
    std::vector<const Dictionary*> out;
    const Value* list = table ? table->find(listKey) : nullptr;
    if (!list || !list->array()) return out;
    for (const Value& entry : *list->array())
        if (entry.dictionary()) out.push_back(entry.dictionary());
    return out;
}

std::string member(const Dictionary& entry, const char* key) {
    auto it = entry.find(key);
    return it == entry.end() ? std::string() : it->second.stringValue();
}

std::optional<Value> readTable(const char* name) {
    std::optional<std::string> text =
        fs::readFile(std::string(kIsoCodesDirectory) + "/" + name);
    if (!text) return std::nullopt;
    return json::parse(*text);
}

// "Malay (macrolanguage)" and "Modern Greek (1453-)" name the language
// before their qualifier.
std::string withoutQualifier(std::string name) {
    if (!name.empty() && name.back() == ')') {
        std::size_t open = name.rfind(" (");
        if (open != std::string::npos && open > 0) name.erase(open);
    }
    return name;
}

const NameTables& tables() {
    static NameTables names;
    static std::once_flag once;
    std::call_once(once, [] {
        // Each table is kept while its entries are read: they point into it.
        const std::optional<Value> languages = readTable("iso_639-3.json");
        const std::optional<Value> scripts = readTable("iso_15924.json");
        const std::optional<Value> regions = readTable("iso_3166-1.json");
        for (const Dictionary* entry : entries(languages, "639-3")) {
            std::string name = withoutQualifier(member(*entry, "name"));
            if (name.empty()) continue;
            for (const char* key : {"alpha_2", "alpha_3"}) {
                std::string code = member(*entry, key);
                if (!code.empty()) names.languages.emplace(code, name);
            }
        }
        for (const Dictionary* entry : entries(scripts, "15924")) {
            std::string name = member(*entry, "name");
            if (!name.empty()) names.scripts.emplace(member(*entry, "alpha_4"), name);
        }
        for (const Dictionary* entry : entries(regions, "3166-1")) {
            std::string name = member(*entry, "common_name");
            if (name.empty()) name = member(*entry, "name");
            if (name.empty()) continue;
            for (const char* key : {"alpha_2", "alpha_3", "numeric"}) {
                std::string code = member(*entry, key);
                if (!code.empty()) names.regions.emplace(code, name);
            }
        }
    });
    return names;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::optional<std::string> find(const std::map<std::string, std::string, std::less<>>& table,
                                const std::string& key) {
    auto it = table.find(key);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

} // namespace

std::optional<std::string> LanguageUtilities::nameForLanguageCode(std::string_view code) {
    std::string normalised(code);
    for (char& c : normalised)
        if (c == '-') c = '_';
    if (normalised == "es_LA") return std::string("Spanish (Latin America)");
    if (normalised == "ca_ES") return std::string("Catalan");

    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = normalised.find('_', start);
        parts.push_back(normalised.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const NameTables& names = tables();
    std::optional<std::string> language = find(names.languages, lower(parts[0]));
    if (parts[0].empty() || !language) return std::nullopt;

    std::string details;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty()) continue;
        std::optional<std::string> name;
        if (part.size() == 4) {
            std::string script = lower(part);
            script[0] = upper(script.substr(0, 1))[0];
            name = find(names.scripts, script);
        } else {
            name = find(names.regions, upper(part));
        }
        if (!details.empty()) details += ", ";
        details += name ? *name : part;
    }
    return details.empty() ? *language : *language + " (" + details + ")";
}

} // namespace vantle
