#include "Runtime.h"

#include <map>
#include <mutex>

namespace vantle {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::map<std::string, Runtime::Operation, std::less<>>, std::less<>>
        classes;
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

void Runtime::registerOperation(const std::string& className, const std::string& operation,
                                Operation body) {
    if (!body) return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.classes[className].insert_or_assign(operation, std::move(body));
}

void Runtime::removeClass(std::string_view className) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.classes.find(className); it != r.classes.end()) r.classes.erase(it);
}

bool Runtime::classExists(std::string_view className) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.classes.find(className) != r.classes.end();
}

std::optional<RuntimeObject> Runtime::lookUpClass(std::string_view className) {
    if (!classExists(className)) return std::nullopt;
    return RuntimeObject{std::string(className), {}};
}

bool Runtime::responds(const RuntimeObject& receiver, std::string_view operation) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(receiver.className);
    return it != r.classes.end() && it->second.find(operation) != it->second.end();
}

std::optional<RuntimeObject> Runtime::perform(const RuntimeObject& receiver,
                                              std::string_view operation) {
    Operation body;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.classes.find(receiver.className);
        if (it == r.classes.end()) return std::nullopt;
        auto op = it->second.find(operation);
        if (op == it->second.end()) return std::nullopt;
        body = op->second;
    }
    return body(receiver);
}

} // namespace vantle
