/*
 * Turns one JSON action definition into an edit object that a grammar can run on its text.
 * makeAction picks the class from "type", reads the members that class needs through JsonRead and
 * hands them to TokenActionFactory. Nothing is kept between calls, and a definition that cannot be
 * read ends in an exception, so the result is never null.
 */
#include "JsonActionFactory.h"

#include <string>
#include <vector>

#include "JsonRead.h"
#include "VNException.h"

namespace TextProc {

namespace {

// The repeat count of an insertion or deletion; a rule set is downloaded
// data, so a negative or huge count is refused rather than obeyed.
uint32_t readRepeat(const Json::Value& definition) {
    const Json::Value* repeat = JsonRead::member(definition, "repeat");
    // A missing member means 1, while a JSON null is present and converts to 0, which gives an
    // action that changes nothing.
    if (!repeat) return 1;
    if (repeat->isConvertibleTo(Json::intValue)) {
        Json::Int n = repeat->asInt();
        if (n >= 0 && static_cast<uint32_t>(n) <= RepeatableAction::maxRepeat)
            return static_cast<uint32_t>(n);
    }
    VN_THROW(IOError, "JsonActionFactory: \"repeat\" must be a whole number from 0 to %u",
             RepeatableAction::maxRepeat);
}

} // namespace

std::shared_ptr<TokenActionIfc> JsonActionFactory::makeAction(const Json::Value& definition) {
    std::string type = JsonRead::memberText(definition, "type", "");
    if (type == "DeleteAction" || type == "InsertAction") {
        // Leaving "target" out differs from giving an empty one: a DeleteAction then removes
        // spaces only, while an empty target also takes tabs and line breaks.
        VNUnicodeString target(JsonRead::memberText(definition, "target", " "));
        // Only the exact word turns the direction round.
        auto direction = JsonRead::memberText(definition, "direction", "Forward") == "Backward"
                             ? DirectionalPropertyExtension::Backward
                             : DirectionalPropertyExtension::Forward;
        uint32_t repeat = readRepeat(definition);
        if (type == "DeleteAction")
            return TokenActionFactory::getNew<DeleteAction>(target, repeat, direction);
        return TokenActionFactory::getNew<InsertAction>(target, repeat, direction);
    }
    if (type == "ReplaceCharAction") {
        std::vector<VNUnicodeString> from;
        if (const Json::Value* list = JsonRead::member(definition, "from")) {
            // Iterating a JSON object would walk its member values, so it is refused; null
            // iterates like an empty list and gives an action without effect.
            if (!list->isArray() && !list->isNull())
                VN_THROW(IOError, "%s", "JsonActionFactory: \"from\" must be an array of strings");
            for (const Json::Value& entry : *list)
                from.emplace_back(JsonRead::text(entry, "from"));
        }
        VNUnicodeString to(JsonRead::memberText(definition, "to", ""));
        return TokenActionFactory::getNew<ReplaceCharAction>(from, to);
    }
    VN_THROW(IOError, "%s", "JsonActionFactory: Unknown Action type");
}

} // namespace TextProc
