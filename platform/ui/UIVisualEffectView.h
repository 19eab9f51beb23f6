#pragma once
// A view that lets what lies behind it show through a frosted surface, and
// holds its subviews in its content view. There is no blur here: each
// style is drawn as a translucent fill of its tone.

#include "UIView.h"

#include <memory>

namespace vantle {

enum class UIBlurEffectStyle { ExtraLight, Light, Dark };

struct UIBlurEffect {
    UIBlurEffectStyle style = UIBlurEffectStyle::Light;
    static UIBlurEffect effectWithStyle(UIBlurEffectStyle style) { return {style}; }
};

class UIVisualEffectView : public UIView {
public:
    explicit UIVisualEffectView(UIBlurEffect effect, CGRect frame = {});

    const UIBlurEffect& effect() const { return effect_; }
    void setEffect(UIBlurEffect effect);
    UIView& contentView() const { return *contentView_; }
    const std::shared_ptr<UIView>& sharedContentView() const { return contentView_; }

    void layoutSubviews() override;

private:
    UIBlurEffect effect_;
    std::shared_ptr<UIView> contentView_;
};

} // namespace vantle
