#include "ObjectStorageClient.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <set>
#include <thread>

namespace vantle::net {

namespace {

constexpr const char* kEmptySha256 =
    "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
// A listing that needs more pages than this is taken for one that never ends.
constexpr int kMaxListingPages = 10'000;

std::string hex(const unsigned char* bytes, unsigned length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned i = 0; i < length; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}

std::string md5Base64(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    unsigned char encoded[64] = {0};
    int n = EVP_EncodeBlock(encoded, digest, static_cast<int>(length));
    return std::string(reinterpret_cast<char*>(encoded), static_cast<std::size_t>(n));
}

std::string xmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// --- XML ---------------------------------------------------------------------------

void initialiseXmlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

struct DocumentFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Document = std::unique_ptr<xmlDoc, DocumentFree>;

// Parses without a network, without loading or honouring a DTD; a document
// that declares one is refused outright, so no entity is ever expanded.
Document parseDocument(std::string_view xml) {
    initialiseXmlOnce();
    if (xml.empty() || xml.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    Document doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "response.xml", nullptr,
                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                                   XML_PARSE_NOCDATA));
    if (!doc || doc->intSubset || doc->extSubset) return nullptr;
    return doc;
}

bool isElement(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE &&
           xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::string text(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    if (!content) return {};
    std::string out(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return out;
}

const xmlNode* child(const xmlNode* node, const char* name) {
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next)
        if (isElement(c, name)) return c;
    return nullptr;
}

std::string childText(const xmlNode* node, const char* name) {
    const xmlNode* c = child(node, name);
    return c ? text(c) : std::string();
}

std::string sanitisedCode(std::string_view code) {
    std::string out;
    for (char c : code) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '.')
            out += c;
        if (out.size() >= 64) break;
    }
    return out;
}

Error malformed(std::string_view operation, std::string_view what) {
    return Error{kStorageErrorDomain, kStorageMalformedResponse,
                 std::string(operation) + " failed: " + std::string(what), {}};
}

StorageResult<ObjectHead> headOf(const HttpResponse& response,
                                 std::optional<std::uint64_t> length) {
    StorageResult<ObjectHead> out;
    out.value = ObjectHead{response.header("ETag"), length};
    return out;
}

std::optional<std::uint64_t> parseSize(std::string_view text) {
    std::uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::string sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return hex(digest, length);
}

std::optional<ListingPage> parseListingPage(std::string_view xml) {
    Document doc = parseDocument(xml);
    if (!doc) return std::nullopt;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!isElement(root, "ListBucketResult")) return std::nullopt;
    ListingPage page;
    for (const xmlNode* node = root->children; node; node = node->next) {
        if (isElement(node, "Contents")) {
            StorageObject object;
            object.key = childText(node, "Key");
            object.eTag = childText(node, "ETag");
            object.size = parseSize(childText(node, "Size")).value_or(0);
            if (object.key.empty()) return std::nullopt;
            page.listing.objects.push_back(std::move(object));
        } else if (isElement(node, "CommonPrefixes")) {
            std::string prefix = childText(node, "Prefix");
            if (prefix.empty()) return std::nullopt;
            page.listing.commonPrefixes.push_back(std::move(prefix));
        } else if (isElement(node, "IsTruncated")) {
            page.isTruncated = text(node) == "true";
        } else if (isElement(node, "NextContinuationToken")) {
            page.nextContinuationToken = text(node);
        }
    }
    return page;
}

std::string parseStoreErrorCode(std::string_view xml) {
    Document doc = parseDocument(xml);
    if (!doc) return {};
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!isElement(root, "Error")) return {};
    return sanitisedCode(childText(root, "Code"));
}

// --- The client ----------------------------------------------------------------------

namespace {

std::mutex& defaultClientMutex() {
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<ObjectStorageClient>& defaultClientSlot() {
    static std::shared_ptr<ObjectStorageClient> client;
    return client;
}

} // namespace

ObjectStorageClient::ObjectStorageClient(ObjectStorageConfiguration configuration)
    : configuration_(std::move(configuration)), http_(std::make_shared<HttpClient>()) {
    while (!configuration_.endpoint.empty() && configuration_.endpoint.back() == '/')
        configuration_.endpoint.pop_back();
}

std::shared_ptr<ObjectStorageClient> ObjectStorageClient::defaultClient() {
    std::lock_guard lock(defaultClientMutex());
    return defaultClientSlot();
}

void ObjectStorageClient::setDefaultClient(std::shared_ptr<ObjectStorageClient> client) {
    std::lock_guard lock(defaultClientMutex());
    defaultClientSlot() = std::move(client);
}

std::string ObjectStorageClient::canonicalQuery(QueryParameters query) {
    for (auto& [name, value] : query) {
        name = percentEncode(name);
        value = percentEncode(value);
    }
    std::sort(query.begin(), query.end());
    std::string out;
    for (const auto& [name, value] : query) {
        if (!out.empty()) out += '&';
        out += name;
        out += '=';
        out += value;
    }
    return out;
}

std::string ObjectStorageClient::urlFor(std::string_view bucket, std::string_view key,
                                        const QueryParameters& query) const {
    std::string url = configuration_.endpoint + "/" + percentEncode(bucket);
    if (!key.empty()) url += "/" + percentEncode(key, true);
    if (!query.empty()) url += "?" + canonicalQuery(query);
    return url;
}

HttpRequest ObjectStorageClient::request(std::string method, std::string url,
                                         std::string body) const {
    HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.headers.emplace_back("x-amz-content-sha256",
                                 body.empty() ? kEmptySha256 : sha256Hex(body));
    if (!configuration_.sessionToken.empty())
        request.headers.emplace_back("x-amz-security-token", configuration_.sessionToken);
    request.body = std::move(body);
    request.caFile = configuration_.caFile;
    request.timeout = configuration_.requestTimeout;
    request.stallTimeout = configuration_.stallTimeout;
    if (!configuration_.accessKeyId.empty())
        request.signing = HttpSigning{"aws:amz:" + configuration_.region + ":s3",
                                      configuration_.accessKeyId,
                                      configuration_.secretAccessKey};
    return request;
}

template <typename T>
StorageResult<T> ObjectStorageClient::failure(std::string_view operation,
                                              const HttpResult& result) {
    StorageResult<T> out;
    if (result.error) {
        Error error = *result.error;
        error.description = std::string(operation) + " failed: " + error.description;
        out.error = std::move(error);
        return out;
    }
    const std::string code = parseStoreErrorCode(result.response.body);
    std::string description = std::string(operation) + " failed: HTTP " +
                              std::to_string(result.response.status);
    if (!code.empty()) description += " " + code;
    out.error = Error{kStorageErrorDomain, result.response.status, std::move(description), code};
    return out;
}

StorageResult<ObjectListing> ObjectStorageClient::listObjects(std::string_view bucket,
                                                              std::string_view prefix,
                                                              std::string_view delimiter,
                                                              int maxKeys) {
    constexpr std::string_view kOperation = "ListObjectsV2";
    StorageResult<ObjectListing> out;
    ObjectListing listing;
    std::set<std::string> tokensSeen, prefixesSeen;
    std::string token;
    if (maxKeys <= 0) maxKeys = configuration_.listPageSize;
    for (int page = 0;; ++page) {
        if (page >= kMaxListingPages) {
            out.error = malformed(kOperation, "the listing does not end");
            return out;
        }
        QueryParameters query{{"list-type", "2"}, {"prefix", std::string(prefix)}};
        if (!delimiter.empty()) query.emplace_back("delimiter", std::string(delimiter));
        if (maxKeys > 0) query.emplace_back("max-keys", std::to_string(maxKeys));
        if (!token.empty()) query.emplace_back("continuation-token", token);
        HttpResult result = http_->perform(request("GET", urlFor(bucket, {}, query)));
        if (!result.succeeded()) return failure<ObjectListing>(kOperation, result);
        std::optional<ListingPage> parsed = parseListingPage(result.response.body);
        if (!parsed) {
            out.error = malformed(kOperation, "the listing is no ListBucketResult document");
            return out;
        }
        for (StorageObject& object : parsed->listing.objects)
            listing.objects.push_back(std::move(object));
        // A prefix whose keys span two pages may come back on both (some
        // stores do that); it is one prefix all the same.
        for (std::string& common : parsed->listing.commonPrefixes)
            if (prefixesSeen.insert(common).second)
                listing.commonPrefixes.push_back(std::move(common));
        if (!parsed->isTruncated) break;
        token = parsed->nextContinuationToken;
        if (token.empty() || !tokensSeen.insert(token).second) {
            out.error = malformed(kOperation, "the listing's continuation is missing or repeats");
            return out;
        }
    }
    out.value = std::move(listing);
    return out;
}

std::shared_future<StorageResult<ObjectListing>>
ObjectStorageClient::listObjectsTask(std::string bucket, std::string prefix,
                                     std::string delimiter, int maxKeys) {
    auto promise = std::make_shared<std::promise<StorageResult<ObjectListing>>>();
    std::shared_future<StorageResult<ObjectListing>> future = promise->get_future().share();
    // The listing keeps the client alive through a copy of its settings and
    // its HTTP client, so the caller may drop the client meanwhile.
    auto self = std::make_shared<ObjectStorageClient>(*this);
    std::thread([self, promise, bucket = std::move(bucket), prefix = std::move(prefix),
                 delimiter = std::move(delimiter), maxKeys] {
        promise->set_value(self->listObjects(bucket, prefix, delimiter, maxKeys));
    }).detach();
    return future;
}

StorageResult<ObjectHead> ObjectStorageClient::headObject(std::string_view bucket,
                                                          std::string_view key) {
    HttpResult result = http_->perform(request("HEAD", urlFor(bucket, key)));
    if (!result.succeeded()) return failure<ObjectHead>("HeadObject", result);
    return headOf(result.response, result.response.contentLength());
}

StorageResult<ObjectHead> ObjectStorageClient::getObject(std::string_view bucket,
                                                         std::string_view key,
                                                         const std::filesystem::path& file,
                                                         const HttpProgress& progress) {
    HttpRequest get = request("GET", urlFor(bucket, key));
    // A download may take as long as it keeps moving.
    get.timeout = std::chrono::milliseconds::zero();
    HttpResult result = http_->download(get, file, progress);
    if (!result.succeeded()) return failure<ObjectHead>("GetObject", result);
    return headOf(result.response, result.response.contentLength());
}

StorageResult<ObjectHead> ObjectStorageClient::putObject(std::string_view bucket,
                                                         std::string_view key,
                                                         std::string_view bytes,
                                                         std::string_view contentType) {
    HttpRequest put = request("PUT", urlFor(bucket, key), std::string(bytes));
    put.headers.emplace_back("Content-Type", std::string(contentType));
    put.headers.emplace_back("Content-MD5", md5Base64(bytes));
    HttpResult result = http_->perform(put);
    if (!result.succeeded()) return failure<ObjectHead>("PutObject", result);
    return headOf(result.response, bytes.size());
}

StorageResult<std::vector<std::string>>
ObjectStorageClient::deleteObjects(std::string_view bucket, const std::vector<std::string>& keys) {
    constexpr std::string_view kOperation = "DeleteObjects";
    StorageResult<std::vector<std::string>> out;
    if (keys.empty()) {
        out.value.emplace();
        return out;
    }
    if (keys.size() > 1000) {
        out.error = Error{kStorageErrorDomain, 0,
                          std::string(kOperation) + " failed: more than 1000 keys", {}};
        return out;
    }
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Delete>";
    for (const std::string& key : keys) body += "<Object><Key>" + xmlEscape(key) + "</Key></Object>";
    body += "</Delete>";
    HttpRequest post = request("POST", urlFor(bucket, {}, {{"delete", ""}}), body);
    post.headers.emplace_back("Content-Type", "application/xml");
    post.headers.emplace_back("Content-MD5", md5Base64(body));
    HttpResult result = http_->perform(post);
    if (!result.succeeded()) return failure<std::vector<std::string>>(kOperation, result);

    Document doc = parseDocument(result.response.body);
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!isElement(root, "DeleteResult")) {
        out.error = malformed(kOperation, "the answer is no DeleteResult document");
        return out;
    }
    std::vector<std::string> deleted;
    std::string firstCode;
    std::size_t failed = 0;
    for (const xmlNode* node = root->children; node; node = node->next) {
        if (isElement(node, "Deleted")) {
            deleted.push_back(childText(node, "Key"));
        } else if (isElement(node, "Error")) {
            if (failed++ == 0) firstCode = sanitisedCode(childText(node, "Code"));
        }
    }
    if (failed > 0) {
        out.error = Error{kStorageErrorDomain, result.response.status,
                          std::string(kOperation) + " failed for " + std::to_string(failed) +
                              " keys: " + firstCode,
                          firstCode};
        return out;
    }
    out.value = std::move(deleted);
    return out;
}

void ObjectStorageClient::cancelAll() {
    http_->cancelAll();
}

} // namespace vantle::net
