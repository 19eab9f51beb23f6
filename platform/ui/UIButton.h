#pragma once
// A control with a title, an image and a background image per state. A
// state without a value of its own shows the normal state's (a highlighted
// selected button first tries selected). The image and the title sit side
// by side, centred; the background image fills the button.
//
// A system button draws its title in the tint colour and dims it while
// highlighted; a custom one draws white titles unless told otherwise.

#include "UIControl.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vantle {

enum class UIButtonType : int { Custom = 0, System = 1 };

class UIButton : public UIControl {
public:
    static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);
    explicit UIButton(CGRect frame = {}, UIButtonType type = UIButtonType::Custom);

    UIButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, UIControlState state);
    std::optional<std::string> titleForState(UIControlState state) const;
    void setTitleColor(std::optional<UIColor> color, UIControlState state);
    std::optional<UIColor> titleColorForState(UIControlState state) const;
    void setImage(std::shared_ptr<UIImage> image, UIControlState state);
    std::shared_ptr<UIImage> imageForState(UIControlState state) const;
    void setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state);
    std::shared_ptr<UIImage> backgroundImageForState(UIControlState state) const;

    // What the current state shows.
    std::string currentTitle() const { return titleForState(state()).value_or(""); }
    UIColor currentTitleColor() const;
    std::shared_ptr<UIImage> currentImage() const { return imageForState(state()); }

    UILabel& titleLabel() const { return *titleLabel_; }
    UIImageView& imageView() const { return *imageView_; }

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;

protected:
    void stateDidChange() override;

private:
    template <class T>
    static std::optional<T> lookUp(const std::map<UIControlState, T>& values,
                                   UIControlState state);
    void refresh();

    UIButtonType type_;
    std::map<UIControlState, std::string> titles_;
    std::map<UIControlState, UIColor> titleColors_;
    std::map<UIControlState, std::shared_ptr<UIImage>> images_;
    std::map<UIControlState, std::shared_ptr<UIImage>> backgroundImages_;
    std::shared_ptr<UIImageView> backgroundView_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> titleLabel_;
};

} // namespace vantle
