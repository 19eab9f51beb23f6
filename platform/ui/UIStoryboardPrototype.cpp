/*
 * Looks up a view by its outlet in a storyboard's JSON and builds fresh view trees from what it
 * finds. find() reads the bundle file, has UIStoryboard check the text, then searches the parsed
 * scene and copies the matching description. instantiate() works from that copy alone, so it can
 * run any number of times without reading the file again.
 */
#include "UIStoryboardPrototype.h"

#include "UIStoryboard.h"

#include <FileSystem.h>
#include <Json.h>
#include <Paths.h>

namespace vantle {

namespace {

bool fail(Error* error, const std::string& what) {
    if (error) *error = Error{"vantle.ui.storyboard", 2, what, ""};
    return false;
}

// Depth first, in document order: the first view of the tree with the outlet.
const Value* findOutlet(const Value& view, std::string_view outlet) {
    // The view itself is tested before its subviews, so an outer view wins over an inner one with
    // the same outlet name.
    if (const Value* name = view.find("outlet");
        name && name->string() && *name->string() == outlet)
        return &view;
    if (const Value* subviews = view.find("subviews"); subviews && subviews->array())
        for (const Value& subview : *subviews->array())
            if (const Value* found = findOutlet(subview, outlet)) return found;
    return nullptr;
}

} // namespace

std::optional<UIStoryboardPrototype> UIStoryboardPrototype::find(const std::string& storyboardName,
                                                                 std::string_view sceneIdentifier,
                                                                 std::string_view outlet,
                                                                 Error* error) {
    const std::string file = storyboardName + ".storyboard.json";
    if (!paths::isPlainName(file)) {
        fail(error, "no storyboard is called \"" + storyboardName + "\"");
        return std::nullopt;
    }
    Error readError;
    std::optional<std::string> text =
        fs::readFile(paths::bundleResourcesDirectory() / file, &readError);
    if (!text) {
        fail(error, file + ": " + readError.description);
        return std::nullopt;
    }
    // Only a storyboard that checks out whole is looked into, so the
    // description made into views is a well-formed one.
    if (!UIStoryboard::storyboardWithJSON(storyboardName, *text, error)) return std::nullopt;
    // Parsed a second time because the check above yields a UIStoryboard, while the search needs
    // the raw description of the view.
    std::optional<Value> root = json::parse(*text);
    const Value* scenes = root ? root->find("scenes") : nullptr;
    if (scenes && scenes->array()) {
        for (const Value& scene : *scenes->array()) {
            const Value* identifier = scene.find("identifier");
            // The string is dereferenced without a test, which relies on the storyboard check
            // having passed first.
            if (!identifier || *identifier->string() != sceneIdentifier) continue;
            const Value* view = scene.find("view");
            // The found pointer leads into root, which ends with this call, so the prototype is
            // given its own copy of the description.
            if (const Value* found = view ? findOutlet(*view, outlet) : nullptr)
                return UIStoryboardPrototype(storyboardName, *found);
            fail(error, file + ": the scene \"" + std::string(sceneIdentifier) +
                            "\" has no view with the outlet \"" + std::string(outlet) + "\"");
            return std::nullopt;
        }
    }
    fail(error, file + ": no scene \"" + std::string(sceneIdentifier) + "\"");
    return std::nullopt;
}

std::shared_ptr<UIView> UIStoryboardPrototype::instantiate() const {
    UIStoryboard::Outlets outlets;
    std::shared_ptr<UIView> view = UIStoryboard::makeView(description_, &outlets, storyboardName_);
    // The list is flat: outlets at any depth go to the outermost view. It can hold that view too,
    // under the outlet it was found by, and the comparison keeps the owner from being connected to
    // itself.
    if (auto* owner = dynamic_cast<UIOutletOwner*>(view.get()))
        for (const auto& [name, outletView] : outlets)
            if (outletView != view) owner->connectOutlet(name, outletView);
    view->awakeFromNib();
    return view;
}

} // namespace vantle
