#pragma once
// Classes and operations looked up by name while the program runs, for the
// few places that reach a system facility by name and must cope with its
// absence: a class exists once an operation is registered for it, and an
// object answers an operation when its class registered that operation.

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantle {

struct RuntimeObject {
    std::string className;
    std::any payload; // the object's state, opaque to the registry
};

class Runtime {
public:
    using Operation = std::function<RuntimeObject(const RuntimeObject& receiver)>;

    static void registerOperation(const std::string& className, const std::string& operation,
                                  Operation body);
    static void removeClass(std::string_view className);

    static bool classExists(std::string_view className);
    // The class itself, as a receiver of its class operations.
    static std::optional<RuntimeObject> lookUpClass(std::string_view className);
    static bool responds(const RuntimeObject& receiver, std::string_view operation);
    // None when the receiver does not answer the operation.
    static std::optional<RuntimeObject> perform(const RuntimeObject& receiver,
                                                std::string_view operation);
};

} // namespace vantle
