#include "UIStoryboard.h"

#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UINavigationController.h"
#include "UICollectionView.h"
#include "UIScrollView.h"
#include "UITableView.h"
#include "UITableViewController.h"
#include "UITextField.h"
#include "UIToolbar.h"
#include "UIVisualEffectView.h"

#include <FileSystem.h>
#include <Json.h>
#include <Log.h>
#include <Paths.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

namespace vantle {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, UIStoryboard::ControllerFactory, std::less<>> controllers;
    std::map<std::string, UIStoryboard::ViewFactory, std::less<>> views;
};

Registry& registry() {
    static Registry* r = [] {
        auto* made = new Registry;
        made->controllers["UIViewController"] = [] { return std::make_shared<UIViewController>(); };
        made->controllers["UINavigationController"] = [] {
            return std::make_shared<UINavigationController>();
        };
        made->views["UIView"] = [](CGRect f) { return std::make_shared<UIView>(f); };
        made->views["UILabel"] = [](CGRect f) { return std::make_shared<UILabel>(f); };
        made->views["UIButton"] = [](CGRect f) {
            return std::make_shared<UIButton>(f, UIButtonType::Custom);
        };
        made->views["UIImageView"] = [](CGRect f) { return std::make_shared<UIImageView>(f); };
        made->views["UIScrollView"] = [](CGRect f) { return std::make_shared<UIScrollView>(f); };
        made->views["UITableView"] = [](CGRect f) { return std::make_shared<UITableView>(f); };
        made->views["UICollectionView"] = [](CGRect f) {
            return std::make_shared<UICollectionView>(f);
        };
        made->views["UITextField"] = [](CGRect f) { return std::make_shared<UITextField>(f); };
        made->views["UIToolbar"] = [](CGRect f) { return std::make_shared<UIToolbar>(f); };
        made->views["UIVisualEffectView"] = [](CGRect f) {
            return std::make_shared<UIVisualEffectView>(UIBlurEffect{}, f);
        };
        made->controllers["UITableViewController"] = [] {
            return std::make_shared<UITableViewController>();
        };
        return made;
    }();
    return *r;
}

[[noreturn]] void raise(const std::string& reason) {
    throw NamedException("NSInvalidArgumentException", reason);
}

// --- Checking a description ------------------------------------------------------------

enum class Kind { String, Bool, Number, Colour, Rect, Insets, Strings, Views };

const std::map<std::string, Kind, std::less<>>& viewKeys() {
    static const std::map<std::string, Kind, std::less<>> keys = {
        {"class", Kind::String},
        {"outlet", Kind::String},
        {"frame", Kind::Rect},
        {"autoresizing", Kind::Strings},
        {"backgroundColor", Kind::Colour},
        {"tintColor", Kind::Colour},
        {"alpha", Kind::Number},
        {"hidden", Kind::Bool},
        {"tag", Kind::Number},
        {"clipsToBounds", Kind::Bool},
        {"userInteractionEnabled", Kind::Bool},
        {"accessibilityLabel", Kind::String},
        {"isAccessibilityElement", Kind::Bool},
        {"subviews", Kind::Views},
        // Labels and buttons.
        {"text", Kind::String},
        {"textColor", Kind::Colour},
        {"textAlignment", Kind::String},
        {"numberOfLines", Kind::Number},
        {"fontSize", Kind::Number},
        {"fontName", Kind::String},
        {"bold", Kind::Bool},
        {"title", Kind::String},
        {"titleColor", Kind::Colour},
        // Images.
        {"image", Kind::String},
        {"contentMode", Kind::String},
        // Scroll views.
        {"pagingEnabled", Kind::Bool},
        {"bounces", Kind::Bool},
        {"scrollEnabled", Kind::Bool},
        {"showsHorizontalScrollIndicator", Kind::Bool},
        {"showsVerticalScrollIndicator", Kind::Bool},
        {"contentInset", Kind::Insets},
    };
    return keys;
}

const std::map<std::string, UIViewAutoresizing, std::less<>>& autoresizingNames() {
    static const std::map<std::string, UIViewAutoresizing, std::less<>> names = {
        {"left", UIViewAutoresizingFlexibleLeftMargin},
        {"width", UIViewAutoresizingFlexibleWidth},
        {"right", UIViewAutoresizingFlexibleRightMargin},
        {"top", UIViewAutoresizingFlexibleTopMargin},
        {"height", UIViewAutoresizingFlexibleHeight},
        {"bottom", UIViewAutoresizingFlexibleBottomMargin},
    };
    return names;
}

bool isColour(const Value& value) {
    const std::string* text = value.string();
    if (!text) return false;
    if (*text == "clear") return true;
    return text->size() == 9 && (*text)[0] == '#' &&
           std::all_of(text->begin() + 1, text->end(),
                       [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool isNumberList(const Value& value, std::size_t count) {
    const Array* list = value.array();
    if (!list || list->size() != count) return false;
    return std::all_of(list->begin(), list->end(),
                       [](const Value& v) { return v.isInteger() || v.isReal(); });
}

bool fail(Error* error, const std::string& where, const std::string& what) {
    if (error) *error = Error{"vantle.ui.storyboard", 1, where + ": " + what, ""};
    return false;
}

bool checkKind(const Value& value, Kind kind, const std::string& where, const std::string& key,
               Error* error) {
    switch (kind) {
    case Kind::String:
        if (!value.isString()) return fail(error, where, "\"" + key + "\" must be a text");
        return true;
    case Kind::Bool:
        if (!value.isBool()) return fail(error, where, "\"" + key + "\" must be true or false");
        return true;
    case Kind::Number:
        if (!value.isInteger() && !value.isReal())
            return fail(error, where, "\"" + key + "\" must be a number");
        return true;
    case Kind::Colour:
        if (!isColour(value))
            return fail(error, where, "\"" + key + "\" must be \"#AARRGGBB\" or \"clear\"");
        return true;
    case Kind::Rect:
        if (!isNumberList(value, 4))
            return fail(error, where, "\"" + key + "\" must be [x, y, width, height]");
        return true;
    case Kind::Insets:
        if (!isNumberList(value, 4))
            return fail(error, where, "\"" + key + "\" must be [top, left, bottom, right]");
        return true;
    case Kind::Strings: {
        const Array* list = value.array();
        if (!list) return fail(error, where, "\"" + key + "\" must be a list");
        for (const Value& item : *list) {
            const std::string* name = item.string();
            if (!name || !autoresizingNames().contains(*name))
                return fail(error, where,
                            "\"" + key + "\" takes left, width, right, top, height and bottom");
        }
        return true;
    }
    case Kind::Views: {
        const Array* list = value.array();
        if (!list) return fail(error, where, "\"" + key + "\" must be a list of views");
        for (std::size_t i = 0; i < list->size(); ++i)
            if (!UIStoryboard::checkView((*list)[i], where + " > subview " + std::to_string(i + 1),
                                         error))
                return false;
        return true;
    }
    }
    return true;
}

bool checkKeys(const Value& object, const std::map<std::string, Kind, std::less<>>& keys,
               const std::string& where, Error* error) {
    const Dictionary* d = object.dictionary();
    if (!d) return fail(error, where, "must be an object");
    for (const auto& [key, value] : *d) {
        auto it = keys.find(key);
        if (it == keys.end()) return fail(error, where, "unknown key \"" + key + "\"");
        if (!checkKind(value, it->second, where, key, error)) return false;
    }
    return true;
}

// --- Applying a description ---------------------------------------------------------------

std::string text(const Value& d, std::string_view key) {
    const Value* v = d.find(key);
    return v && v->isString() ? *v->string() : std::string();
}

const Value* member(const Value& d, std::string_view key) {
    return d.find(key);
}

std::optional<UIColor> colour(const Value& v) {
    if (*v.string() == "clear") return UIColor::clearColor();
    return UIColor::colorWithHexString(*v.string());
}

CGRect rect(const Value& v) {
    const Array& a = *v.array();
    return CGRectMake(a[0].doubleValue(), a[1].doubleValue(), a[2].doubleValue(),
                      a[3].doubleValue());
}

NSTextAlignment alignment(std::string_view name) {
    if (name == "center") return NSTextAlignment::Center;
    if (name == "right") return NSTextAlignment::Right;
    if (name == "justified") return NSTextAlignment::Justified;
    if (name == "left") return NSTextAlignment::Left;
    return NSTextAlignment::Natural;
}

UIViewContentMode contentMode(std::string_view name) {
    if (name == "aspectFit") return UIViewContentMode::ScaleAspectFit;
    if (name == "aspectFill") return UIViewContentMode::ScaleAspectFill;
    if (name == "center") return UIViewContentMode::Center;
    return UIViewContentMode::ScaleToFill;
}

void applyProperties(UIView& view, const Value& d) {
    if (const Value* v = member(d, "autoresizing")) {
        UIViewAutoresizing mask = UIViewAutoresizingNone;
        for (const Value& name : *v->array()) mask |= autoresizingNames().find(*name.string())->second;
        view.setAutoresizingMask(mask);
    }
    if (const Value* v = member(d, "backgroundColor")) view.setBackgroundColor(colour(*v));
    if (const Value* v = member(d, "tintColor")) view.setTintColor(colour(*v));
    if (const Value* v = member(d, "alpha")) view.setAlpha(v->doubleValue());
    if (const Value* v = member(d, "hidden")) view.setHidden(v->boolValue());
    if (const Value* v = member(d, "tag")) view.setTag(static_cast<int>(v->integerValue()));
    if (const Value* v = member(d, "clipsToBounds")) view.setClipsToBounds(v->boolValue());
    if (const Value* v = member(d, "userInteractionEnabled"))
        view.setUserInteractionEnabled(v->boolValue());
    if (const Value* v = member(d, "accessibilityLabel")) {
        view.setAccessibilityLabel(*v->string());
        view.setIsAccessibilityElement(true);
    }
    if (const Value* v = member(d, "isAccessibilityElement"))
        view.setIsAccessibilityElement(v->boolValue());

    const double fontSize = member(d, "fontSize") ? member(d, "fontSize")->doubleValue() : 17;
    const bool bold = member(d, "bold") && member(d, "bold")->boolValue();
    auto font = [&] {
        if (member(d, "fontName")) return UIFont::fontWithName(text(d, "fontName"), fontSize);
        return bold ? UIFont::boldSystemFontOfSize(fontSize) : UIFont::systemFontOfSize(fontSize);
    };
    const bool hasFont = member(d, "fontSize") || member(d, "fontName") || member(d, "bold");

    if (auto* label = dynamic_cast<UILabel*>(&view)) {
        if (member(d, "text")) label->setText(text(d, "text"));
        if (const Value* v = member(d, "textColor"))
            label->setTextColor(colour(*v).value_or(UIColor::blackColor()));
        if (member(d, "textAlignment")) label->setTextAlignment(alignment(text(d, "textAlignment")));
        if (const Value* v = member(d, "numberOfLines"))
            label->setNumberOfLines(static_cast<int>(v->integerValue()));
        if (hasFont) label->setFont(font());
    }
    if (auto* button = dynamic_cast<UIButton*>(&view)) {
        if (member(d, "title")) button->setTitle(text(d, "title"), UIControlStateNormal);
        if (const Value* v = member(d, "titleColor"))
            button->setTitleColor(colour(*v), UIControlStateNormal);
        if (member(d, "image"))
            button->setImage(UIImage::imageNamed(text(d, "image")), UIControlStateNormal);
        if (hasFont) button->titleLabel().setFont(font());
    }
    if (auto* image = dynamic_cast<UIImageView*>(&view)) {
        if (member(d, "image")) image->setImage(UIImage::imageNamed(text(d, "image")));
        if (member(d, "contentMode")) image->setContentMode(contentMode(text(d, "contentMode")));
    }
    if (auto* scroll = dynamic_cast<UIScrollView*>(&view)) {
        if (const Value* v = member(d, "pagingEnabled")) scroll->setPagingEnabled(v->boolValue());
        if (const Value* v = member(d, "bounces")) scroll->setBounces(v->boolValue());
        if (const Value* v = member(d, "scrollEnabled")) scroll->setScrollEnabled(v->boolValue());
        if (const Value* v = member(d, "showsHorizontalScrollIndicator"))
            scroll->setShowsHorizontalScrollIndicator(v->boolValue());
        if (const Value* v = member(d, "showsVerticalScrollIndicator"))
            scroll->setShowsVerticalScrollIndicator(v->boolValue());
        if (const Value* v = member(d, "contentInset")) {
            const Array& a = *v->array();
            scroll->setContentInset(UIEdgeInsetsMake(a[0].doubleValue(), a[1].doubleValue(),
                                                     a[2].doubleValue(), a[3].doubleValue()));
        }
    }
}

const std::map<std::string, Kind, std::less<>>& sceneKeys() {
    static const std::map<std::string, Kind, std::less<>> keys = {
        {"identifier", Kind::String},
        {"class", Kind::String},
        {"title", Kind::String},
        {"rootViewController", Kind::String},
        {"navigationBarHidden", Kind::Bool},
    };
    return keys;
}

const std::map<std::string, Kind, std::less<>>& tabItemKeys() {
    static const std::map<std::string, Kind, std::less<>> keys = {
        {"title", Kind::String},
        {"image", Kind::String},
        {"selectedImage", Kind::String},
        {"template", Kind::Bool},
        {"accessibilityLabel", Kind::String},
        {"tag", Kind::Number},
    };
    return keys;
}

const std::map<std::string, Kind, std::less<>>& segueKeys() {
    static const std::map<std::string, Kind, std::less<>> keys = {
        {"identifier", Kind::String},
        {"destination", Kind::String},
        {"kind", Kind::String},
        {"animated", Kind::Bool},
    };
    return keys;
}

bool checkScene(const Value& scene, std::size_t index, Error* error) {
    std::string where = "scene " + std::to_string(index + 1);
    const Dictionary* d = scene.dictionary();
    if (!d) return fail(error, where, "must be an object");
    if (const std::string* id = scene.find("identifier") ? scene.find("identifier")->string() : nullptr)
        where = "scene \"" + *id + "\"";
    else
        return fail(error, where, "needs an \"identifier\"");
    if (!scene.find("class") || !scene.find("class")->isString())
        return fail(error, where, "needs a \"class\"");
    for (const auto& [key, value] : *d) {
        if (key == "view") {
            if (!UIStoryboard::checkView(value, where + " > view", error)) return false;
        } else if (key == "tabItem") {
            if (!checkKeys(value, tabItemKeys(), where + " > tabItem", error)) return false;
        } else if (key == "segues") {
            const Array* segues = value.array();
            if (!segues) return fail(error, where, "\"segues\" must be a list");
            for (std::size_t i = 0; i < segues->size(); ++i) {
                const std::string at = where + " > segue " + std::to_string(i + 1);
                const Value& segue = (*segues)[i];
                if (!checkKeys(segue, segueKeys(), at, error)) return false;
                if (!segue.find("identifier") || !segue.find("destination"))
                    return fail(error, at, "needs an \"identifier\" and a \"destination\"");
                if (const Value* kind = segue.find("kind");
                    kind && *kind->string() != "present" && *kind->string() != "show")
                    return fail(error, at, "\"kind\" is \"present\" or \"show\"");
            }
        } else {
            auto it = sceneKeys().find(key);
            if (it == sceneKeys().end()) return fail(error, where, "unknown key \"" + key + "\"");
            if (!checkKind(value, it->second, where, key, error)) return false;
        }
    }
    return true;
}

std::shared_ptr<UIImage> tabImage(const Value& item, std::string_view key, const std::string& label) {
    std::string name = text(item, key);
    if (name.empty()) return nullptr;
    std::shared_ptr<UIImage> image = UIImage::imageNamed(name);
    if (!image) return nullptr;
    const bool asTemplate = !item.find("template") || item.find("template")->boolValue();
    image = image->imageWithRenderingMode(asTemplate ? UIImageRenderingMode::AlwaysTemplate
                                                     : UIImageRenderingMode::AlwaysOriginal);
    image->setAccessibilityLabel(label);
    return image;
}

} // namespace

// --- Segues ------------------------------------------------------------------------------------

void UIStoryboardSegue::perform() {
    if (!source_ || !destination_) return;
    if (template_.kind == UIStoryboardSegueTemplate::Kind::Show) {
        if (UINavigationController* navigation = source_->navigationController()) {
            navigation->pushViewController(destination_, template_.animated);
            return;
        }
    }
    source_->presentViewController(destination_, template_.animated);
}

// --- Registry ----------------------------------------------------------------------------------

void UIStoryboard::registerClass(const std::string& name, ControllerFactory factory) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.controllers.insert_or_assign(name, std::move(factory));
}

void UIStoryboard::registerViewClass(const std::string& name, ViewFactory factory) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.views.insert_or_assign(name, std::move(factory));
}

bool UIStoryboard::isClassRegistered(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.controllers.find(name) != r.controllers.end();
}

bool UIStoryboard::isViewClassRegistered(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.views.find(name) != r.views.end();
}

// --- Loading -------------------------------------------------------------------------------------

bool UIStoryboard::checkView(const Value& description, const std::string& where, Error* error) {
    return checkKeys(description, viewKeys(), where, error);
}

std::shared_ptr<UIStoryboard> UIStoryboard::storyboardWithJSON(std::string name,
                                                               std::string_view json,
                                                               Error* error) {
    const std::string file = name + ".storyboard.json";
    Error parseError;
    std::optional<Value> root = json::parse(json, &parseError);
    if (!root) {
        fail(error, file, "not JSON (" + parseError.description + ")");
        return nullptr;
    }
    if (!root->isDictionary()) {
        fail(error, file, "must be an object");
        return nullptr;
    }
    auto storyboard = std::shared_ptr<UIStoryboard>(new UIStoryboard);
    storyboard->name_ = std::move(name);
    for (const auto& [key, value] : *root->dictionary()) {
        if (key != "scenes" && key != "initialViewController") {
            fail(error, file, "unknown key \"" + key + "\"");
            return nullptr;
        }
    }
    const Value* scenes = root->find("scenes");
    if (!scenes || !scenes->isArray()) {
        fail(error, file, "needs a list of \"scenes\"");
        return nullptr;
    }
    for (std::size_t i = 0; i < scenes->array()->size(); ++i) {
        const Value& scene = (*scenes->array())[i];
        if (!checkScene(scene, i, error)) {
            if (error) error->description = file + ": " + error->description;
            return nullptr;
        }
        std::string identifier = *scene.find("identifier")->string();
        if (storyboard->scenes_.contains(identifier)) {
            fail(error, file, "two scenes are called \"" + identifier + "\"");
            return nullptr;
        }
        storyboard->scenes_.emplace(std::move(identifier), scene);
    }
    if (const Value* initial = root->find("initialViewController")) {
        if (!initial->isString() || !storyboard->scenes_.contains(*initial->string())) {
            fail(error, file, "\"initialViewController\" must name one of its scenes");
            return nullptr;
        }
        storyboard->initial_ = *initial->string();
    }
    for (const auto& [identifier, scene] : storyboard->scenes_) {
        if (const Value* root = scene.find("rootViewController");
            root && !storyboard->scenes_.contains(*root->string())) {
            fail(error, file,
                 "scene \"" + identifier + "\": \"rootViewController\" must name one of its scenes");
            return nullptr;
        }
    }
    return storyboard;
}

std::shared_ptr<UIStoryboard> UIStoryboard::storyboardWithName(std::string_view name) {
    const std::string file = std::string(name) + ".storyboard.json";
    if (!paths::isPlainName(file)) raise("Could not find a storyboard named '" + std::string(name) + "'");
    const auto path = paths::bundleResourcesDirectory() / file;
    Error error;
    std::optional<std::string> text = fs::readFile(path, &error);
    if (!text)
        raise("Could not find a storyboard named '" + std::string(name) + "' in the bundle (" +
              path.string() + ")");
    auto storyboard = storyboardWithJSON(std::string(name), *text, &error);
    if (!storyboard) raise(error.description);
    return storyboard;
}

bool UIStoryboard::containsScene(std::string_view identifier) const {
    return scenes_.find(identifier) != scenes_.end();
}

std::vector<std::string> UIStoryboard::sceneIdentifiers() const {
    std::vector<std::string> ids;
    for (const auto& [identifier, scene] : scenes_) ids.push_back(identifier);
    return ids;
}

const Value* UIStoryboard::scene(std::string_view identifier) const {
    auto it = scenes_.find(identifier);
    return it == scenes_.end() ? nullptr : &it->second;
}

std::shared_ptr<UIViewController> UIStoryboard::instantiateInitialViewController() {
    if (initial_.empty()) return nullptr;
    return instantiateViewControllerWithIdentifier(initial_);
}

std::shared_ptr<UIViewController> UIStoryboard::instantiateViewControllerWithIdentifier(
    std::string_view identifier) {
    const Value* description = scene(identifier);
    if (!description)
        raise("Storyboard (" + name_ + ") doesn't contain a view controller with identifier '" +
              std::string(identifier) + "'");
    const std::string className = text(*description, "class");
    ControllerFactory factory;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.controllers.find(className);
        if (it != r.controllers.end()) factory = it->second;
    }
    if (!factory) raise("Unknown class " + className + " in storyboard " + name_);
    std::shared_ptr<UIViewController> controller = factory();
    if (!controller) raise("The class " + className + " made no controller");

    std::vector<UIStoryboardSegueTemplate> segues;
    if (const Value* list = description->find("segues")) {
        for (const Value& s : *list->array()) {
            UIStoryboardSegueTemplate t;
            t.identifier = text(s, "identifier");
            t.destination = text(s, "destination");
            t.kind = text(s, "kind") == "show" ? UIStoryboardSegueTemplate::Kind::Show
                                               : UIStoryboardSegueTemplate::Kind::Present;
            t.animated = !s.find("animated") || s.find("animated")->boolValue();
            segues.push_back(std::move(t));
        }
    }
    controller->setStoryboard(shared_from_this(), std::string(identifier), std::move(segues));
    if (description->find("title")) controller->setTitle(text(*description, "title"));
    if (const Value* item = description->find("tabItem")) {
        const std::string label = text(*item, "accessibilityLabel");
        auto tab = std::make_shared<UITabBarItem>(text(*item, "title"), tabImage(*item, "image", label),
                                                  tabImage(*item, "selectedImage", label),
                                                  item->find("tag")
                                                      ? static_cast<int>(item->find("tag")->integerValue())
                                                      : 0);
        tab->setAccessibilityLabel(label);
        controller->setTabBarItem(std::move(tab));
    }
    if (auto* navigation = dynamic_cast<UINavigationController*>(controller.get())) {
        if (const Value* hidden = description->find("navigationBarHidden"))
            navigation->setNavigationBarHidden(hidden->boolValue(), false);
        if (description->find("rootViewController"))
            navigation->setViewControllers(
                {instantiateViewControllerWithIdentifier(text(*description, "rootViewController"))});
    }
    controller->awakeFromNib();
    return controller;
}

bool UIStoryboard::loadViewOfController(UIViewController& controller) {
    const Value* description = scene(controller.storyboardIdentifier());
    if (!description || !description->find("view")) return false;
    Outlets outlets;
    std::shared_ptr<UIView> view = makeView(*description->find("view"), &outlets, name_);
    controller.setView(view);
    for (const auto& [name, outletView] : outlets) controller.connectOutlet(name, outletView);
    return true;
}

std::shared_ptr<UIView> UIStoryboard::makeView(const Value& description, Outlets* outlets,
                                               const std::string& storyboardName) {
    const std::string className =
        description.find("class") ? text(description, "class") : std::string("UIView");
    ViewFactory factory;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.views.find(className);
        if (it != r.views.end()) factory = it->second;
    }
    if (!factory)
        raise("Unknown view class " + className +
              (storyboardName.empty() ? std::string() : " in storyboard " + storyboardName));
    const CGRect frame = description.find("frame") ? rect(*description.find("frame"))
                                                   : CGRect{};
    std::shared_ptr<UIView> view = factory(frame);
    if (!view) raise("The view class " + className + " made no view");
    applyProperties(*view, description);
    if (outlets && description.find("outlet")) outlets->push_back({text(description, "outlet"), view});
    if (const Value* subviews = description.find("subviews"))
        for (const Value& sub : *subviews->array())
            view->addSubview(makeView(sub, outlets, storyboardName));
    view->awakeFromNib();
    return view;
}

} // namespace vantle
