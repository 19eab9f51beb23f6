/*
 * Parses and checks JSON descriptions of views, then builds views from them on request.
 * nibWithJSON reports trouble through its Error argument and a null result, while nibWithNibName
 * adds file loading and a shared cache on top and turns failures into exceptions. The nib keeps
 * the checked descriptions in views_, and instantiate hands each to the storyboard's view maker.
 */
#include "UINib.h"

#include <FileSystem.h>
#include <Json.h>
#include <Paths.h>

#include <map>
#include <mutex>

namespace vantle {

namespace {

[[noreturn]] void raise(const std::string& reason) {
    throw NamedException("NSInternalInconsistencyException", reason);
}

bool fail(Error* error, const std::string& what) {
    // The error is optional; a caller that passes none still gets the null result.
    if (error) *error = Error{"vantle.ui.nib", 1, what, ""};
    return false;
}

} // namespace

std::shared_ptr<UINib> UINib::nibWithJSON(std::string name, std::string_view json, Error* error) {
    const std::string file = name + ".nib.json";
    Error parseError;
    std::optional<Value> root = json::parse(json, &parseError);
    if (!root) {
        fail(error, file + ": not JSON (" + parseError.description + ")");
        return nullptr;
    }
    const Dictionary* d = root->dictionary();
    if (!d) {
        fail(error, file + ": must be an object");
        return nullptr;
    }
    // Unknown keys are refused, so a misspelt "view" is reported by name.
    for (const auto& [key, value] : *d)
        if (key != "views") {
            fail(error, file + ": unknown key \"" + key + "\"");
            return nullptr;
        }
    const Value* views = root->find("views");
    if (!views || !views->isArray() || views->array()->empty()) {
        fail(error, file + ": needs a list of \"views\"");
        return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    auto nib = std::shared_ptr<UINib>(new UINib);
    nib->name_ = std::move(name);
    for (std::size_t i = 0; i < views->array()->size(); ++i) {
        const Value& view = (*views->array())[i];
        Error why;
        // Views count from 1 in messages, so index 0 is reported as "view 1".
        if (!UIStoryboard::checkView(view, "view " + std::to_string(i + 1), &why)) {
            fail(error, file + ": " + why.description);
            return nullptr;
        }
        nib->views_.push_back(view);
    }
    return nib;
}

std::shared_ptr<UINib> UINib::nibWithNibName(std::string_view name) {
    const std::string file = std::string(name) + ".nib.json";
    // The name is checked before it becomes part of a path.
    if (!paths::isPlainName(file)) raise("Could not load NIB in bundle with name '" + std::string(name) + "'");
    // A nib is read once; every instantiation makes its views anew.
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::shared_ptr<UINib>> cache;
    const auto path = paths::bundleResourcesDirectory() / file;
    // The lock is held through reading and parsing, so threads asking for the same nib load it
    // once. A failure raises before the emplace and caches nothing, so a later call tries again.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    Error error;
    std::optional<std::string> text = fs::readFile(path, &error);
    if (!text)
        raise("Could not load NIB in bundle with name '" + std::string(name) + "' (" + path.string() + ")");
    auto nib = nibWithJSON(std::string(name), *text, &error);
    if (!nib) raise(error.description);
    cache.emplace(path, nib);
    return nib;
}

UINib::Contents UINib::instantiate() const {
    Contents contents;
    for (const Value& description : views_)
        contents.views.push_back(UIStoryboard::makeView(description, &contents.outlets, name_));
    return contents;
}

} // namespace vantle
