#pragma once
// A registry of named objects built from one list of the settings JSON, so
// that later definitions can refer to them by name and share them.

#include <map>
#include <memory>
#include <string>

#include <json/value.h>

#include "JsonRead.h"
#include "VNException.h"

namespace TextProc {

template <typename T> class JsonFactoryBase {
public:
    JsonFactoryBase(std::string factoryKey, std::string objectKey)
        : factoryKey(std::move(factoryKey)), objectKey(std::move(objectKey)) {}
    virtual ~JsonFactoryBase() = default;

    // Builds one object from its definition.
    virtual std::shared_ptr<T> construct(const Json::Value&) { return nullptr; }

    // Registers every entry of the list, in order; false when it has none.
    // An entry's name is taken before its definition is built and stays
    // unusable until the build succeeds, so a definition can refer only to
    // names defined before it: no rule can refer to itself or loop.
    bool parse(const Json::Value& list) {
        if (list.size() == 0) return false;
        for (const Json::Value& entry : list) {
            std::string name = JsonRead::memberText(entry, nameKey.c_str(), "");
            if (registry.count(name))
                VN_THROW(PlainException, "%s", "Json error: Cannot define objects with same names");
            auto slot = registry.emplace(name, nullptr).first;
            const Json::Value* definition = JsonRead::member(entry, objectKey.c_str());
            try {
                slot->second = construct(definition ? *definition : Json::Value());
            } catch (...) {
                registry.erase(slot);
                throw;
            }
        }
        return true;
    }

    // The registered object; empty when the name is not registered.
    std::shared_ptr<T> get(const std::string& name) const {
        auto found = registry.find(name);
        return found == registry.end() ? nullptr : found->second;
    }

    const std::string& getFactoryKey() const { return factoryKey; }
    const std::string& getObjectKey() const { return objectKey; }

protected:
    std::string factoryKey;
    std::string objectKey;
    std::string nameKey = "name";
    std::map<std::string, std::shared_ptr<T>> registry;
};

} // namespace TextProc
