#include "UISegmentedControl.h"

#include "CGContext.h"
#include "UITouch.h"

#include <algorithm>

namespace vantle {

namespace {

struct Record {
    std::type_index kind;
    std::function<bool(const UIViewController&)> matches;
    UISegmentedControl::Appearance appearance;
};

std::vector<std::unique_ptr<Record>>& records() {
    static std::vector<std::unique_ptr<Record>> list;
    return list;
}

// A segment's cell: draws its title as its control (its superview) says.
class SegmentCell : public UIView {
public:
    explicit SegmentCell(int index) : index_(index) { setUserInteractionEnabled(false); }
    void setIndex(int index) { index_ = index; }
    void drawRect(CGRect rect) override {
        auto* control = dynamic_cast<UISegmentedControl*>(superview());
        CGContext* context = UIGraphicsGetCurrentContext();
        if (!control || !context) return;
        const std::string title = control->titleForSegmentAtIndex(index_);
        if (title.empty()) return;
        const auto style = control->titleStyleForSegment(index_);
        TextAttributes attributes;
        attributes.font = style.font;
        attributes.color = style.color;
        attributes.alignment = NSTextAlignment::Center;
        context->drawText(title, rect, attributes, true);
    }

private:
    int index_;
};

} // namespace

UISegmentedControl::Appearance& UISegmentedControl::appearanceRecord(
    std::type_index kind, std::function<bool(const UIViewController&)> matches) {
    for (auto& record : records())
        if (record->kind == kind) return record->appearance;
    records().push_back(std::make_unique<Record>(Record{kind, std::move(matches), {}}));
    return records().back()->appearance;
}

UISegmentedControl::UISegmentedControl(const std::vector<std::string>& items) {
    for (const auto& item : items) insertSegmentWithTitle(item, numberOfSegments());
    titleAttributes_[UIControlStateNormal].font = UIFont::systemFontOfSize(13);
}

std::shared_ptr<UIView> UISegmentedControl::makeCell(int index) {
    return std::make_shared<SegmentCell>(index);
}

void UISegmentedControl::insertSegmentWithTitle(const std::string& title, int index) {
    index = std::clamp(index, 0, numberOfSegments());
    Segment segment{title, 0, makeCell(index)};
    insertSubview(segment.cell, static_cast<std::size_t>(index));
    segments_.insert(segments_.begin() + index, std::move(segment));
    for (int i = 0; i < numberOfSegments(); ++i)
        static_cast<SegmentCell&>(*segments_[static_cast<std::size_t>(i)].cell).setIndex(i);
    if (selected_ >= index) ++selected_;
    setNeedsLayout();
}

void UISegmentedControl::removeSegmentAtIndex(int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    segments_[static_cast<std::size_t>(index)].cell->removeFromSuperview();
    segments_.erase(segments_.begin() + index);
    for (int i = 0; i < numberOfSegments(); ++i)
        static_cast<SegmentCell&>(*segments_[static_cast<std::size_t>(i)].cell).setIndex(i);
    if (selected_ == index)
        selected_ = UISegmentedControlNoSegment;
    else if (selected_ > index)
        --selected_;
    setNeedsLayout();
}

void UISegmentedControl::removeAllSegments() {
    while (numberOfSegments() > 0) removeSegmentAtIndex(numberOfSegments() - 1);
}

void UISegmentedControl::setTitle(const std::string& title, int segment) {
    if (segment < 0 || segment >= numberOfSegments()) return;
    auto& s = segments_[static_cast<std::size_t>(segment)];
    if (s.title == title) return;
    s.title = title;
    s.cell->setNeedsDisplay();
}

std::string UISegmentedControl::titleForSegmentAtIndex(int segment) const {
    if (segment < 0 || segment >= numberOfSegments()) return {};
    return segments_[static_cast<std::size_t>(segment)].title;
}

void UISegmentedControl::setWidth(double width, int segment) {
    if (segment < 0 || segment >= numberOfSegments()) return;
    segments_[static_cast<std::size_t>(segment)].width = std::max(width, 0.0);
    setNeedsLayout();
    setNeedsDisplay();
}

double UISegmentedControl::widthForSegmentAtIndex(int segment) const {
    if (segment < 0 || segment >= numberOfSegments()) return 0;
    return segments_[static_cast<std::size_t>(segment)].width;
}

std::vector<std::shared_ptr<UIView>> UISegmentedControl::segmentViews() const {
    std::vector<std::shared_ptr<UIView>> cells;
    for (const auto& s : segments_) cells.push_back(s.cell);
    return cells;
}

void UISegmentedControl::setSelectedSegmentIndex(int index) {
    if (index < 0 || index >= numberOfSegments()) index = UISegmentedControlNoSegment;
    if (selected_ == index) return;
    const int before = selected_;
    selected_ = index;
    for (int i : {before, index})
        if (i >= 0) segments_[static_cast<std::size_t>(i)].cell->setNeedsDisplay();
    setNeedsDisplay();
}

void UISegmentedControl::setTitleTextAttributes(UISegmentTitleAttributes attributes,
                                                UIControlState state) {
    titleAttributes_[state] = std::move(attributes);
    for (const auto& s : segments_) s.cell->setNeedsDisplay();
}

UISegmentTitleAttributes UISegmentedControl::titleTextAttributesForState(UIControlState state) const {
    auto it = titleAttributes_.find(state);
    return it == titleAttributes_.end() ? UISegmentTitleAttributes{} : it->second;
}

UISegmentedControl::ResolvedTitle UISegmentedControl::titleStyleForSegment(int segment) const {
    const UISegmentTitleAttributes normal = titleTextAttributesForState(UIControlStateNormal);
    ResolvedTitle style{normal.foregroundColor.value_or(tintColor()),
                        normal.font.value_or(UIFont::systemFontOfSize(13))};
    if (segment == selected_) {
        const UISegmentTitleAttributes selected = titleTextAttributesForState(UIControlStateSelected);
        style.color = selected.foregroundColor.value_or(UIColor::whiteColor());
        if (selected.font) style.font = *selected.font;
    }
    return style;
}

void UISegmentedControl::setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state,
                                            UIBarMetrics metrics) {
    backgroundImageSet_[{state, metrics}] = true;
    if (image)
        backgroundImages_[{state, metrics}] = std::move(image);
    else
        backgroundImages_.erase({state, metrics});
    setNeedsDisplay();
}

std::shared_ptr<UIImage> UISegmentedControl::backgroundImageForState(UIControlState state,
                                                                     UIBarMetrics metrics) const {
    auto it = backgroundImages_.find({state, metrics});
    return it == backgroundImages_.end() ? nullptr : it->second;
}

void UISegmentedControl::setBackgroundColor(std::optional<UIColor> color) {
    backgroundColorSet_ = true;
    UIControl::setBackgroundColor(color);
}

void UISegmentedControl::setTintColor(std::optional<UIColor> color) {
    tintColorSet_ = true;
    UIControl::setTintColor(color);
}

void UISegmentedControl::applyAppearance() {
    const Record* found = nullptr;
    for (const UIView* v = this; v && !found; v = v->superview()) {
        const UIViewController* controller = v->viewController();
        if (!controller) continue;
        for (const auto& record : records())
            if (record->matches(*controller)) {
                found = record.get();
                break;
            }
    }
    if (!found) return;
    const Appearance& a = found->appearance;
    if (a.backgroundColor && !backgroundColorSet_) UIControl::setBackgroundColor(*a.backgroundColor);
    if (a.tintColor && !tintColorSet_) UIControl::setTintColor(*a.tintColor);
    for (const auto& [key, image] : a.backgroundImages) {
        if (backgroundImageSet_[key]) continue;
        if (image)
            backgroundImages_[key] = image;
        else
            backgroundImages_.erase(key);
    }
    setNeedsDisplay();
}

void UISegmentedControl::didMoveToSuperview() {
    applyAppearance();
}

void UISegmentedControl::didMoveToWindow() {
    applyAppearance();
}

std::vector<CGRect> UISegmentedControl::segmentFrames() const {
    const CGRect b = bounds();
    double fixed = 0;
    int flexible = 0;
    for (const auto& s : segments_) {
        if (s.width > 0)
            fixed += s.width;
        else
            ++flexible;
    }
    const double share = flexible > 0 ? std::max(b.size.width - fixed, 0.0) / flexible : 0;
    std::vector<CGRect> frames;
    double x = b.minX();
    for (const auto& s : segments_) {
        const double w = s.width > 0 ? s.width : share;
        frames.push_back(CGRectMake(x, b.minY(), w, b.size.height));
        x += w;
    }
    return frames;
}

void UISegmentedControl::layoutSubviews() {
    const auto frames = segmentFrames();
    for (std::size_t i = 0; i < segments_.size(); ++i) segments_[i].cell->setFrame(frames[i]);
}

void UISegmentedControl::drawRect(CGRect rect) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    if (auto image = backgroundImageForState(state() & ~UIControlStateSelected, UIBarMetrics::Default))
        context->drawImage(*image, rect);
    const UIColor tint = tintColor();
    if (tint.alpha() <= 0 || segments_.empty()) return;
    const auto frames = segmentFrames();
    context->setFillColor(tint);
    if (selected_ >= 0) context->fillRect(frames[static_cast<std::size_t>(selected_)]);
    context->setStrokeColor(tint);
    context->setLineWidth(1);
    const CGRect b = bounds();
    context->strokeRect(CGRectMake(b.minX() + 0.5, b.minY() + 0.5, b.size.width - 1,
                                   b.size.height - 1));
    for (std::size_t i = 1; i < frames.size(); ++i)
        context->strokeLine(CGPointMake(frames[i].minX() + 0.5, b.minY()),
                            CGPointMake(frames[i].minX() + 0.5, b.maxY()));
}

void UISegmentedControl::touchesEnded(const UITouchSet& touches, const UIEvent* event) {
    if (isEnabled() && !touches.empty()) {
        const CGPoint p = touches.front()->locationInView(this);
        const auto frames = segmentFrames();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (!frames[i].contains(p) || static_cast<int>(i) == selected_) continue;
            setSelectedSegmentIndex(static_cast<int>(i));
            sendActionsForControlEvents(UIControlEventValueChanged, event);
            break;
        }
    }
    UIControl::touchesEnded(touches, event);
}

} // namespace vantle
