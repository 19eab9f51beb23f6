// Lines from the other end of the text-input socket: a host's states reach
// the keyboard's proxy and a keyboard's edits reach the host's field. No
// line may crash either end, and whatever decodes is sent on as a line that
// decodes again.

#include <HostDocument.h>
#include <RemoteDocumentProxy.h>
#include <RunLoop.h>
#include <TextInputWire.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using vantle::textinput::Message;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vantle::textinput::LineBuffer buffer;
    if (!buffer.append(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    vantle::RunLoop loop;
    vantle::HostDocument field(loop);
    vantle::RemoteDocumentProxy proxy(1, {}, [](const Message& m) {
        const std::string line = vantle::textinput::encode(m);
        if (!vantle::textinput::decode(std::string_view(line).substr(0, line.size() - 1)))
            std::abort();
    });
    while (std::optional<std::string> line = buffer.nextLine()) {
        std::optional<Message> message = vantle::textinput::decode(*line);
        if (!message) continue;
        const std::string again = vantle::textinput::encode(*message);
        if (!vantle::textinput::decode(std::string_view(again).substr(0, again.size() - 1)))
            std::abort();
        message->field = 1;
        vantle::TextDocumentProxy& host = field.textDocumentProxy();
        switch (message->type) {
        case Message::Type::State:
            proxy.applyState(*message);
            break;
        case Message::Type::Insert:
            host.insertText(message->text);
            proxy.insertText(message->text);
            break;
        case Message::Type::DeleteBackward:
            host.deleteBackward();
            proxy.deleteBackward();
            break;
        case Message::Type::Adjust:
            host.adjustTextPositionByCharacterOffset(message->offset);
            proxy.adjustTextPositionByCharacterOffset(message->offset);
            break;
        default:
            break;
        }
        (void)proxy.documentContextBeforeInput();
        (void)proxy.documentContextAfterInput();
    }
    return 0;
}
