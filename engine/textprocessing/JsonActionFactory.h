#pragma once
// Named edit actions from the settings' "actionFactory" list, and the reading
// of one action definition.

#include <memory>

#include <json/value.h>

#include "JsonFactoryBase.h"
#include "TokenAction.h"

namespace TextProc {

class JsonActionFactory : public JsonFactoryBase<TokenActionIfc> {
public:
    JsonActionFactory() : JsonFactoryBase("actionFactory", "action") {}

    std::shared_ptr<TokenActionIfc> construct(const Json::Value& definition) override {
        return makeAction(definition);
    }

    // A new action from a definition: "type" is "InsertAction", "DeleteAction"
    // (with "target", "direction", "repeat") or "ReplaceCharAction" (with
    // "from", "to").
    static std::shared_ptr<TokenActionIfc> makeAction(const Json::Value& definition);
};

} // namespace TextProc
