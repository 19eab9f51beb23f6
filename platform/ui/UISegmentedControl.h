#pragma once
// A row of segments, one of them selected. Each segment is a subview (a
// cell) that draws its title with the title attributes of its state
// (normal or selected); a segment's width is its own when set, else an
// equal share of what the set widths leave. The control draws its tint
// (outline, dividers, the selected segment's fill) and its background
// image behind the cells; a clear tint draws none of it.
//
// Appearance records: the background colour, the tint colour and the
// background images a control takes when nothing was set on it directly,
// for controls inside the views of a given kind of controller. A record
// may hold "none" for a property, which is applied as none.

#include "UIControl.h"
#include "UIFont.h"
#include "UIImage.h"
#include "UIViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace vantle {

enum class UIBarMetrics : int { Default = 0, Compact = 1 };

// The title attributes the strip sets: colour and font; unset ones keep
// the control's defaults.
struct UISegmentTitleAttributes {
    std::optional<UIColor> foregroundColor;
    std::optional<UIFont> font;
};

class UISegmentedControl : public UIControl {
public:
    static constexpr int UISegmentedControlNoSegment = -1;

    // What an appearance record sets: unset (nullopt), none (an empty
    // inner value) or a value.
    struct Appearance {
        std::optional<std::optional<UIColor>> backgroundColor;
        std::optional<std::optional<UIColor>> tintColor;
        std::map<std::pair<UIControlState, UIBarMetrics>, std::shared_ptr<UIImage>>
            backgroundImages; // a null image is "none"
        void setBackgroundColor(std::optional<UIColor> color) { backgroundColor = color; }
        void setTintColor(std::optional<UIColor> color) { tintColor = color; }
        void setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state,
                                UIBarMetrics metrics) {
            backgroundImages[{state, metrics}] = std::move(image);
        }
    };

    explicit UISegmentedControl(const std::vector<std::string>& items = {});

    // The record for controls inside the view of a Controller (or of a
    // subclass of it); made on first use.
    template <class Controller>
    static Appearance& appearanceWhenContainedInInstancesOfClass() {
        return appearanceRecord(std::type_index(typeid(Controller)),
                                [](const UIViewController& c) {
                                    return dynamic_cast<const Controller*>(&c) != nullptr;
                                });
    }

    int numberOfSegments() const { return static_cast<int>(segments_.size()); }
    void insertSegmentWithTitle(const std::string& title, int index);
    void removeSegmentAtIndex(int index);
    void removeAllSegments();
    void setTitle(const std::string& title, int segment);
    std::string titleForSegmentAtIndex(int segment) const;
    // 0: the segment takes a share of the free width.
    void setWidth(double width, int segment);
    double widthForSegmentAtIndex(int segment) const;
    // The cells, in segment order.
    std::vector<std::shared_ptr<UIView>> segmentViews() const;

    int selectedSegmentIndex() const { return selected_; }
    // An index outside the segments selects none.
    void setSelectedSegmentIndex(int index);

    void setTitleTextAttributes(UISegmentTitleAttributes attributes, UIControlState state);
    UISegmentTitleAttributes titleTextAttributesForState(UIControlState state) const;

    void setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state,
                            UIBarMetrics metrics);
    std::shared_ptr<UIImage> backgroundImageForState(UIControlState state,
                                                     UIBarMetrics metrics) const;
    void setBackgroundColor(std::optional<UIColor> color) override;
    void setTintColor(std::optional<UIColor> color) override;

    // The attributes a segment's title is drawn with.
    struct ResolvedTitle {
        UIColor color;
        UIFont font;
    };
    ResolvedTitle titleStyleForSegment(int segment) const;
    // The frames of the segments in the control's bounds.
    std::vector<CGRect> segmentFrames() const;

    void layoutSubviews() override;
    void drawRect(CGRect rect) override;
    void didMoveToSuperview() override;
    void didMoveToWindow() override;
    void touchesEnded(const UITouchSet& touches, const UIEvent* event) override;

private:
    struct Segment {
        std::string title;
        double width = 0;
        std::shared_ptr<UIView> cell;
    };
    static Appearance& appearanceRecord(std::type_index kind,
                                        std::function<bool(const UIViewController&)> matches);
    // Takes what the records say for what was not set directly.
    void applyAppearance();
    std::shared_ptr<UIView> makeCell(int index);

    std::vector<Segment> segments_;
    int selected_ = UISegmentedControlNoSegment;
    std::map<UIControlState, UISegmentTitleAttributes> titleAttributes_;
    std::map<std::pair<UIControlState, UIBarMetrics>, std::shared_ptr<UIImage>> backgroundImages_;
    bool backgroundColorSet_ = false;
    bool tintColorSet_ = false;
    std::map<std::pair<UIControlState, UIBarMetrics>, bool> backgroundImageSet_;
};

} // namespace vantle
