// Arbitrary host text, as UTF-16 units: its blocks must give the text back
// exactly, and the typing controller must mirror it and follow the cursor to
// every position without losing its integrity.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "NullListener.h"
#include "VNDataCollector.h"
#include "VNLanguageData.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"
#include "VNTextParser.h"
#include "VNTypingController.h"
#include "VantleListenerInterface.h"

namespace {

// A host that holds a fixed text and reports the cursor the test sets.
class FixedHost : public vantle::test::NullListener {
public:
    VNExternalEditorState state;
    void onChangeSelection(int start, int end) override {
        state.selectionStart = start;
        state.selectionEnd = end;
    }
    VNExternalEditorState onRequestEditorState() override { return state; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    VNUnicodeString text(reinterpret_cast<const uint16_t*>(data), size / 2);
    // Lone surrogates are stored repaired; the round trip holds for the rest.
    VNUnicodeString fixed = text.fixedString();

    VNLanguageData language;
    VNTextParser parser(language.punctuations);
    VNUnicodeString joined;
    for (const auto& block : parser.parse(fixed)) {
        joined += block->getText();
        if (block->getIsSpaceEnabled()) joined += " ";
    }
    if (!(joined == fixed)) std::abort();

    FixedHost host;
    host.state.text = fixed;
    auto collector = std::make_shared<VNDataCollector>(host);
    VNTypingController controller(host, nullptr, language, collector);
    controller.startTypingSession(false);
    if (!(controller.getTextFromTextBlocks() == fixed)) std::abort();
    for (int at = 0; at <= static_cast<int>(fixed.length());
         at += at < static_cast<int>(fixed.length()) ? fixed.lengthOfNextGraphemeAt(at) : 1) {
        host.state.selectionStart = host.state.selectionEnd = at;
        controller.cursorSelectionChanged(at, at);
        controller.testTBIntegrity();
        if (controller.getTextBlockCursor()->hostPosition() != at) std::abort();
    }
    return 0;
}
