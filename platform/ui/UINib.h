#pragma once
// Nibs: a bundle resource "<name>.nib.json" that describes free-standing
// views (a cell and what it holds), in the storyboard's view format
// (UIStoryboard.h):
//
//   {"views": [{<view>}, …]}
//
// Instantiating makes the views afresh each time, with their outlets in
// document order, for the owner to connect. A view's awakeFromNib runs as
// it is made, before any outlet is connected: an owner that needs its
// outlets does its loading once it has connected them.

#include "UIStoryboard.h"
#include "UIView.h"

#include <Error.h>
#include <Value.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

class UINib {
public:
    struct Contents {
        std::vector<std::shared_ptr<UIView>> views;
        UIStoryboard::Outlets outlets;
    };

    // The main bundle's nib of that name. Raises NamedException
    // "NSInternalInconsistencyException" when it is missing or malformed.
    static std::shared_ptr<UINib> nibWithNibName(std::string_view name);
    // From text; none (with the reason) when it is no nib.
    static std::shared_ptr<UINib> nibWithJSON(std::string name, std::string_view json,
                                              Error* error = nullptr);

    const std::string& name() const { return name_; }
    // Raises like the storyboard for an unknown view class.
    Contents instantiate() const;

private:
    UINib() = default;
    std::string name_;
    std::vector<Value> views_;
};

} // namespace vantle
