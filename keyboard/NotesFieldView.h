#pragma once
// The notes field vantle-keyboard types into: a simulated host field drawn
// as a page of wrapped text with its insertion point.

#include <HostDocument.h>
#include <UIView.h>

#include <string>

namespace vantle {

class NotesFieldView : public UIView {
public:
    static constexpr double kMargin = 12;
    static constexpr double kFontSize = 17;

    NotesFieldView(CGRect frame, const HostDocument& document);

    // Asks for a redraw when the field changed since it was last drawn.
    void refreshIfChanged();
    void drawRect(CGRect rect) override;

private:
    const HostDocument& document_;
    std::u16string shownText_;
    TextRange shownSelection_;
};

} // namespace vantle
