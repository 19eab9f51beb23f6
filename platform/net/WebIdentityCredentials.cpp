#include "WebIdentityCredentials.h"

#include "FormEncoding.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>

namespace vantle::net {

namespace {

struct DocumentFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// The text of the first element of that name below the node, depth first.
std::optional<std::string> elementText(xmlNode* node, const char* name) {
    for (xmlNode* child = node; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (xmlStrcmp(child->name, reinterpret_cast<const xmlChar*>(name)) == 0) {
            xmlChar* content = xmlNodeGetContent(child);
            std::string value = content ? reinterpret_cast<const char*>(content) : "";
            xmlFree(content);
            return value;
        }
        if (std::optional<std::string> found = elementText(child->children, name)) return found;
    }
    return std::nullopt;
}

std::unique_ptr<xmlDoc, DocumentFree> readDocument(std::string_view xml) {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
    if (xml.empty() || xml.size() > 1024 * 1024) return nullptr;
    std::unique_ptr<xmlDoc, DocumentFree> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "answer.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc || doc->intSubset || doc->extSubset) return nullptr;
    return doc;
}

std::optional<Date> parseIsoDate(const std::string& text) {
    std::tm tm{};
    int seconds = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                    &tm.tm_hour, &tm.tm_min, &seconds) != 6)
        return std::nullopt;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_sec = seconds;
    return Date{static_cast<double>(::timegm(&tm))};
}

// The service's error code, reduced to letters and digits.
std::string errorCodeOf(std::string_view xml) {
    std::unique_ptr<xmlDoc, DocumentFree> doc = readDocument(xml);
    if (!doc) return {};
    std::string code = elementText(xmlDocGetRootElement(doc.get()), "Code").value_or("");
    std::erase_if(code, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return code.substr(0, 64);
}

} // namespace

std::optional<TemporaryCredentials> parseWebIdentityAnswer(std::string_view xml) {
    std::unique_ptr<xmlDoc, DocumentFree> doc = readDocument(xml);
    if (!doc) return std::nullopt;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || xmlStrcmp(root->name, reinterpret_cast<const xmlChar*>(
                                           "AssumeRoleWithWebIdentityResponse")) != 0)
        return std::nullopt;
    TemporaryCredentials credentials;
    credentials.accessKeyId = elementText(root, "AccessKeyId").value_or("");
    credentials.secretAccessKey = elementText(root, "SecretAccessKey").value_or("");
    credentials.sessionToken = elementText(root, "SessionToken").value_or("");
    if (std::optional<std::string> expiration = elementText(root, "Expiration"))
        credentials.expiration = parseIsoDate(*expiration);
    if (credentials.accessKeyId.empty() || credentials.secretAccessKey.empty() ||
        credentials.sessionToken.empty())
        return std::nullopt;
    return credentials;
}

NetResult<TemporaryCredentials> assumeRoleWithWebIdentity(HttpClient& http,
                                                          const WebIdentityRequest& request) {
    NetResult<TemporaryCredentials> result;
    FormFields fields = {{"Action", "AssumeRoleWithWebIdentity"},
                         {"Version", "2011-06-15"},
                         {"RoleArn", request.roleArn},
                         {"RoleSessionName", request.roleSessionName},
                         {"WebIdentityToken", request.webIdentityToken}};
    if (!request.providerId.empty()) fields.emplace_back("ProviderId", request.providerId);
    HttpRequest post;
    post.method = "POST";
    post.url = request.endpoint;
    post.body = formEncode(fields);
    post.headers = {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}};
    post.timeout = request.timeout;
    post.caFile = request.caFile;
    const HttpResult answer = http.perform(post);
    if (answer.error) {
        result.error = *answer.error;
        result.error->description = "Web-identity credentials failed: " + result.error->description;
        return result;
    }
    if (!answer.succeeded()) {
        const std::string code = errorCodeOf(answer.response.body);
        result.error =
            Error{kWebIdentityErrorDomain, answer.response.status,
                  "Web-identity credentials failed: HTTP " +
                      std::to_string(answer.response.status) + (code.empty() ? "" : " " + code),
                  code};
        return result;
    }
    result.value = parseWebIdentityAnswer(answer.response.body);
    if (!result.value)
        result.error = Error{kWebIdentityErrorDomain,
                             kWebIdentityMalformedAnswer,
                             "Web-identity credentials failed: the answer could not be read",
                             {}};
    return result;
}

} // namespace vantle::net
