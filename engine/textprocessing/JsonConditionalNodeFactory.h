#pragma once
// Named decision nodes from the settings' "nodeFactory" list, and the reading
// of one node definition with its children and actions.

#include <memory>

#include <json/value.h>

#include "JsonActionFactory.h"
#include "JsonFactoryBase.h"
#include "TokenGrammar.h"
#include "VNLanguageData.h"

namespace TextProc {

class JsonConditionalNodeFactory : public JsonFactoryBase<TokenGrammar::Node> {
public:
    JsonConditionalNodeFactory() : JsonFactoryBase("nodeFactory", "node") {}

    // Neither is owned; both must outlive the building.
    void setActionFactory(JsonActionFactory* factory) { actionFactory = factory; }
    void setLanguageData(const VNLanguageData* data) { languageData = data; }
    JsonActionFactory* getActionFactory() const { return actionFactory; }
    const VNLanguageData* getLanguageData() const { return languageData; }

    std::shared_ptr<TokenGrammar::Node> construct(const Json::Value& definition) override {
        return makeNode(definition, this, actionFactory);
    }

    // The node a definition describes: a registered node ("namedNode"), none
    // (no "test"), or a new node with its "answer" and children. Either
    // factory may be null as long as the definition does not need it.
    static std::shared_ptr<TokenGrammar::Node> makeNode(const Json::Value& definition,
                                                        JsonConditionalNodeFactory* nodeFactory,
                                                        JsonActionFactory* actionFactory);

private:
    JsonActionFactory* actionFactory = nullptr;
    const VNLanguageData* languageData = nullptr;
};

} // namespace TextProc
