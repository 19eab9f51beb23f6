#include "ManagedObjectModel.h"

#include <FileSystem.h>
#include <Json.h>
#include <Paths.h>

namespace vantle {

namespace {

Error modelError(std::string description, std::string reason = {}) {
    return Error{kStoreErrorDomain, kStoreModelUnreadable, std::move(description),
                 std::move(reason)};
}

} // namespace

std::filesystem::path ManagedObjectModel::resourceFile(const std::filesystem::path& bundleDirectory,
                                                       std::string_view name) {
    return paths::join(bundleDirectory, std::string(name) + ".json");
}

std::shared_ptr<const ManagedObjectModel>
ManagedObjectModel::load(const std::filesystem::path& file, Error* error) {
    Error readError;
    std::optional<std::string> bytes = fs::readFile(file, &readError);
    if (!bytes) {
        if (error) *error = modelError("The store's model cannot be read", readError.description);
        return nullptr;
    }
    return parse(*bytes, error);
}

std::shared_ptr<const ManagedObjectModel> ManagedObjectModel::parse(std::string_view text,
                                                                    Error* error) {
    auto fail = [&](std::string reason) -> std::shared_ptr<const ManagedObjectModel> {
        if (error) *error = modelError("The store's model is not valid", std::move(reason));
        return nullptr;
    };
    Error parseError;
    std::optional<Value> root = json::parse(text, &parseError);
    if (!root) return fail(parseError.description);
    if (!root->isDictionary()) return fail("the model is not an object");
    const Value* name = root->find("name");
    const Value* steps = root->find("steps");
    if (!steps || !steps->isArray()) return fail("the model has no list of steps");

    std::vector<Step> parsed;
    for (const Value& step : *steps->array()) {
        const Value* sql = step.find("sql");
        if (!sql || !sql->isArray() || sql->array()->empty())
            return fail("step " + std::to_string(parsed.size() + 1) + " has no statements");
        Step s;
        for (const Value& statement : *sql->array()) {
            if (!statement.isString() || statement.string()->empty())
                return fail("step " + std::to_string(parsed.size() + 1) +
                            " has a statement that is no text");
            s.statements.push_back(*statement.string());
        }
        parsed.push_back(std::move(s));
    }
    return std::make_shared<const ManagedObjectModel>(name ? name->stringValue() : std::string(),
                                                      std::move(parsed));
}

} // namespace vantle
