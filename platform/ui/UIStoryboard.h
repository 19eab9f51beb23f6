#pragma once
// Storyboards: a bundle resource "<name>.storyboard.json" that describes the
// app's screens as scenes and the segues between them:
//
//   {"initialViewController": "<scene id>",
//    "scenes": [{"identifier": "…", "class": "…", "title": "…",
//                "view": {<view>}, "tabItem": {…}, "segues": [{…}],
//                "rootViewController": "<scene id>", "navigationBarHidden": false}]}
//
// A view is {"class": "UILabel", "frame": [x, y, w, h], "outlet": "name",
// "subviews": [{<view>}, …]} and the properties of its class (see
// UIStoryboard.cpp); colours are "#AARRGGBB". A tab item is {"title",
// "image", "selectedImage", "template", "accessibilityLabel", "tag"}; a
// segue {"identifier", "destination", "kind": "present" | "show",
// "animated"}.
//
// Controller and view classes are made by name from a registry the program
// fills before it loads a storyboard (the platform's own classes are there
// already). A file that is not such a description is refused whole, with
// the reason; asking for a scene it lacks raises, as the platform does.

#include "UIView.h"
#include "UIViewController.h"

#include <Error.h>
#include <Value.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantle {

class UIStoryboardSegue {
public:
    UIStoryboardSegue(UIStoryboardSegueTemplate segueTemplate, UIViewController* source,
                      std::shared_ptr<UIViewController> destination)
        : template_(std::move(segueTemplate)), source_(source),
          destination_(std::move(destination)) {}

    const std::string& identifier() const { return template_.identifier; }
    UIViewController* sourceViewController() const { return source_; }
    const std::shared_ptr<UIViewController>& destinationViewController() const {
        return destination_;
    }
    // Presents the destination modally, or (a "show" segue inside a
    // navigation controller) pushes it.
    void perform();

private:
    UIStoryboardSegueTemplate template_;
    UIViewController* source_;
    std::shared_ptr<UIViewController> destination_;
};

class UIStoryboard : public std::enable_shared_from_this<UIStoryboard> {
public:
    using ControllerFactory = std::function<std::shared_ptr<UIViewController>()>;
    using ViewFactory = std::function<std::shared_ptr<UIView>(CGRect frame)>;
    using Outlets = std::vector<std::pair<std::string, std::shared_ptr<UIView>>>;

    static void registerClass(const std::string& name, ControllerFactory factory);
    static void registerViewClass(const std::string& name, ViewFactory factory);
    static bool isClassRegistered(std::string_view name);
    static bool isViewClassRegistered(std::string_view name);

    // The main bundle's storyboard of that name. Raises NamedException
    // "NSInvalidArgumentException" when it is missing or malformed.
    static std::shared_ptr<UIStoryboard> storyboardWithName(std::string_view name);
    // From text; none (with the reason) when it is no storyboard.
    static std::shared_ptr<UIStoryboard> storyboardWithJSON(std::string name, std::string_view json,
                                                            Error* error = nullptr);

    const std::string& name() const { return name_; }
    bool containsScene(std::string_view identifier) const;
    std::vector<std::string> sceneIdentifiers() const;

    // A new controller of the scene, with its scene set (title, tab item,
    // segues, a navigation controller's root). Raise NamedException
    // "NSInvalidArgumentException" for a missing scene or an unknown class.
    std::shared_ptr<UIViewController> instantiateInitialViewController();
    std::shared_ptr<UIViewController> instantiateViewControllerWithIdentifier(
        std::string_view identifier);

    // For a controller's loadView: makes the view of its scene and hands it
    // the outlets; false when the scene describes no view.
    bool loadViewOfController(UIViewController& controller);

    // A view tree from its description, its outlets collected in document
    // order. Raises like instantiate for an unknown class.
    static std::shared_ptr<UIView> makeView(const Value& description, Outlets* outlets,
                                            const std::string& storyboardName = {});
    // Whether a description is a well-formed view tree; the reason when not.
    static bool checkView(const Value& description, const std::string& where, Error* error);

private:
    UIStoryboard() = default;
    const Value* scene(std::string_view identifier) const;

    std::string name_;
    std::string initial_;
    std::map<std::string, Value, std::less<>> scenes_;
};

} // namespace vantle
