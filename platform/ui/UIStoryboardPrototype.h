#pragma once
// Prototype views of a storyboard scene: a view described once in a scene's
// tree and made anew whenever another is needed, as the cells of a
// collection or a table are. The scene marks it with an outlet (for a cell,
// its reuse identifier). Loading the scene makes one of it with the rest of
// the tree and hands it to the controller like any outlet; the controller
// sets that one aside and makes the cells it shows with instantiate().
//
// A view made from a prototype gets the outlets inside it when it is an
// UIOutletOwner. The storyboard wakes every view (awakeFromNib) as soon as
// it is made, before any outlet is handed over, so the prototype's own view
// is woken once more after its outlets are connected: a view that sets its
// outlets up while waking finds them then.

#include "UIView.h"

#include <Error.h>
#include <Value.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vantle {

class UIOutletOwner {
public:
    virtual ~UIOutletOwner() = default;
    virtual void connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view) = 0;
};

class UIStoryboardPrototype {
public:
    // The view whose outlet is that name in the scene of the main bundle's
    // storyboard of that name; none (with the reason) when the storyboard
    // cannot be read or holds no such view.
    static std::optional<UIStoryboardPrototype> find(const std::string& storyboardName,
                                                     std::string_view sceneIdentifier,
                                                     std::string_view outlet,
                                                     Error* error = nullptr);

    // Raises NamedException "NSInvalidArgumentException" for a view class
    // that is not registered, as loading the scene does.
    std::shared_ptr<UIView> instantiate() const;

    const Value& description() const { return description_; }

private:
    UIStoryboardPrototype(std::string storyboardName, Value description)
        : storyboardName_(std::move(storyboardName)), description_(std::move(description)) {}

    std::string storyboardName_;
    Value description_;
};

} // namespace vantle
