/*
 * Runs an in-process HTTP server on a loopback port that acts as a small S3: it checks a request's
 * AWS Signature Version 4, then lists, stores, serves or deletes objects kept in memory. A request
 * enters through handle, which calls verify, records the outcome in requests_ and branches on
 * whether the path names a bucket or an object. Server threads and the test share the buckets, the
 * request log and the hold state under mutex_. A test can park a download with holdAfter, await it
 * with waitUntilHeld, then release it with resume or cut it with drop.
 */
#include "FakeObjectStore.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace vantle::test {

namespace {

// Two lower-case digits a byte, high half first and zeros kept, so 0x0A gives "0a". Signatures are
// compared as text, so the case matters.
std::string hex(const unsigned char* bytes, std::size_t length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}

// EVP_Digest reports the digest's size in length: 32 bytes make 64 digits for SHA-256, 16 make 32
// for MD5.
std::string digestHex(const std::string& bytes, const EVP_MD* md) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, md, nullptr);
    return hex(digest, length);
}

// Returns the raw 32 bytes rather than hex, because verify uses one result as the key of the next.
// The explicit length keeps zero bytes in the string.
std::string hmac(const std::string& key, const std::string& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    std::size_t length = 0;
    EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.data(), key.size(),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, sizeof out,
              &length);
    return std::string(reinterpret_cast<char*>(out), length);
}

std::string base64(const std::string& bytes) {
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends: 16 bytes need 4 * 6 + 1 = 25. The resize below cuts the NUL off
    // again.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Content-MD5 is the base64 of the 16 raw digest bytes, not of their hex text, hence this form
// beside storeMd5Hex.
std::string md5Raw(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    return std::string(reinterpret_cast<char*>(digest), length);
}

// RFC 3986: everything but the unreserved characters, upper-case hex. The
// store keeps its own encoding (and escaping) rather than the client's, so a
// fault in the client's cannot hide itself by agreeing with the check.
std::string encode(const std::string& text, bool keepSlash) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // As unsigned char, bytes from 0x80 up stay positive and c >> 4 stays inside the table: 0xC3
    // becomes %C3. A slash becomes %2F unless keepSlash is set, as it is for paths.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~' || (keepSlash && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string trimCollapse(const std::string& value) {
    std::string out;
    bool space = false;
    for (char c : value) {
        if (c == ' ' || c == '\t') {
            // A blank is only remembered here and written once another character follows. A
            // trailing run is thus dropped, and a leading one too, since out is still empty: "  a
            // b " becomes "a b".
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// Splits before decoding, so an encoded ampersand or equals sign stays part of its value. Order
// and repeated names are kept, empty parts are skipped, and a bare name gets an empty value:
// "delete&x=1" gives (delete, "") and (x, 1).
std::vector<std::pair<std::string, std::string>> splitQuery(const std::string& query) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t start = 0;
    while (start < query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string part = query.substr(start, end - start);
        std::size_t eq = part.find('=');
        if (!part.empty())
            out.emplace_back(storePercentDecode(part.substr(0, eq)),
                             eq == std::string::npos ? "" : storePercentDecode(part.substr(eq + 1)));
        start = end + 1;
    }
    return out;
}

// The message is escaped but the code is not, so a code must be a plain name without markup
// characters.
void storeError(httplib::Response& response, int status, const std::string& code,
                const std::string& message) {
    response.status = status;
    response.set_content("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Error><Code>" + code +
                             "</Code><Message>" + xmlEscape(message) + "</Message></Error>",
                         "application/xml");
}

// Continuation tokens carry characters a query must encode, so a client that
// sends them as they are fails the signature check.
std::string tokenFor(const std::string& marker) {
    // The marker "Kb" becomes "4b62/+=": two hex digits for each byte, then the suffix.
    return hex(reinterpret_cast<const unsigned char*>(marker.data()), marker.size()) + "/+=";
}
// Undoes tokenFor. A token that lost its suffix gives nullopt, which list answers with a 400.
std::optional<std::string> markerFor(const std::string& token) {
    if (token.size() < 3 || token.substr(token.size() - 3) != "/+=") return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i + 1 < token.size() - 3; i += 2)
        out += static_cast<char>(std::stoi(token.substr(i, 2), nullptr, 16));
    return out;
}

} // namespace

std::string storeSha256Hex(const std::string& bytes) {
    return digestHex(bytes, EVP_sha256());
}

std::string storeMd5Hex(const std::string& bytes) {
    return digestHex(bytes, EVP_md5());
}

// A percent sign without two hex digits behind it stays as it is, and a plus sign is not read as a
// blank: "a%2" and "a+b" come back unchanged.
std::string storePercentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

FakeObjectStore::FakeObjectStore(StoreCredentials credentials)
    : credentials_(std::move(credentials)), server_(std::make_unique<httplib::Server>()) {
    // One handler serves the four registrations, and handle tells the methods apart itself. HEAD
    // has no registration of its own because cpp-httplib routes it through Get.
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    };
    server_->Get(".*", handler);
    server_->Put(".*", handler);
    server_->Post(".*", handler);
    server_->Delete(".*", handler);
    server_->set_keep_alive_max_count(1);
    // The port is known before the thread starts, so endpoint() is valid as soon as the
    // constructor returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the fake store cannot bind 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing to a server whose loop has not started yet.
    while (!server_->is_running()) std::this_thread::yield();
}

FakeObjectStore::~FakeObjectStore() {
    // A download parked at a hold keeps its server thread waiting until hold_ changes, and the
    // join would wait with it. So held downloads are dropped before the server is stopped.
    drop();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string FakeObjectStore::endpoint() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

// Creates the bucket and the object on first use. New bytes also set the ETag back to their MD5,
// so setETag has to come after put, while an omitted length or an armed hold survives it.
void FakeObjectStore::put(const std::string& bucket, const std::string& key, std::string bytes) {
    std::lock_guard lock(mutex_);
    Object& object = buckets_[bucket][key];
    object.eTag = "\"" + storeMd5Hex(bytes) + "\"";
    object.bytes = std::move(bytes);
}

// The text is sent as given, so it must bring its own quotes. With nullopt a download has no ETag
// header and a listing shows an empty element.
void FakeObjectStore::setETag(const std::string& bucket, const std::string& key,
                              std::optional<std::string> eTag) {
    std::lock_guard lock(mutex_);
    buckets_[bucket][key].eTag = std::move(eTag);
}

// From now on serveObject sends this object in chunks, without a Content-Length.
void FakeObjectStore::omitLength(const std::string& bucket, const std::string& key) {
    std::lock_guard lock(mutex_);
    buckets_[bucket][key].sendsLength = false;
}

// Returns a copy, or nullopt when the bucket or key is missing; an empty string means an object
// without bytes. It uses find because operator[] would create what it looks for.
std::optional<std::string> FakeObjectStore::object(const std::string& bucket,
                                                   const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto b = buckets_.find(bucket);
    if (b == buckets_.end()) return std::nullopt;
    auto o = b->second.find(key);
    if (o == b->second.end()) return std::nullopt;
    return o->second.bytes;
}

// While a text is set, it answers every listing whose signature is accepted, even for an unknown
// bucket. nullopt brings the real listing back.
void FakeObjectStore::setListingText(std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    listingText_ = std::move(text);
}

// Arms the object's next GET to stop once offset bytes are written. The offset must be below the
// object's size: otherwise the body ends before the hold, and waitUntilHeld is never satisfied by
// it.
void FakeObjectStore::holdAfter(const std::string& bucket, const std::string& key,
                                std::size_t offset) {
    std::lock_guard lock(mutex_);
    buckets_[bucket][key].holdAt = offset;
    // The hold state is shared by the whole store. Arming a second object while the first still
    // waits keeps the count, so both can be awaited with waitUntilHeld(2); after a resume or drop,
    // counting starts at 0 again.
    if (hold_ != Hold::Waiting) {
        hold_ = Hold::Waiting;
        held_ = 0;
    }
}

// Counts downloads that have reached their hold since counting last began, including ones already
// released. There is no time limit.
void FakeObjectStore::waitUntilHeld(int count) {
    std::unique_lock lock(mutex_);
    holdChanged_.wait(lock, [&] { return held_ >= count; });
}

// Wakes every parked download. The state lasts until the next holdAfter, so an armed download that
// reaches its offset later passes straight through.
void FakeObjectStore::resume() {
    std::lock_guard lock(mutex_);
    hold_ = Hold::Resumed;
    holdChanged_.notify_all();
}

// Parked downloads end with their body cut short, because their provider returns false. As with
// resume, this also meets an armed download that arrives later.
void FakeObjectStore::drop() {
    std::lock_guard lock(mutex_);
    hold_ = Hold::Dropped;
    holdChanged_.notify_all();
}

std::vector<StoreRequest> FakeObjectStore::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Rebuilds the signature from the request as it arrived and compares it with the one sent. Returns
// an empty string on a match, otherwise the error code for the client. It uses nothing that mutex_
// guards, so handle calls it before locking.
std::string FakeObjectStore::verify(const httplib::Request& request) const {
    const std::string authorization = request.get_header_value("Authorization");
    const std::string kAlgorithm = "AWS4-HMAC-SHA256 ";
    if (authorization.rfind(kAlgorithm, 0) != 0) return "AccessDenied";
    std::map<std::string, std::string> parts;
    std::stringstream fields(authorization.substr(kAlgorithm.size()));
    std::string field;
    // The fields may come in any order, with or without blanks after the commas. Each is split at
    // its first equals sign.
    while (std::getline(fields, field, ',')) {
        field = trimCollapse(field);
        std::size_t eq = field.find('=');
        if (eq != std::string::npos) parts[field.substr(0, eq)] = field.substr(eq + 1);
    }
    // A missing field reads as an empty string and fails further down: no Credential gives no
    // scope pieces, no SignedHeaders lacks the required names, and no Signature cannot equal 64
    // hex digits.
    const std::string credential = parts["Credential"];
    const std::string signedHeaders = parts["SignedHeaders"];
    const std::string signature = parts["Signature"];
    std::vector<std::string> scope;
    std::stringstream scopeParts(credential);
    std::string piece;
    while (std::getline(scopeParts, piece, '/')) scope.push_back(piece);
    // The credential is key id, day, region, service and terminator, joined by slashes.
    if (scope.size() != 5) return "AuthorizationHeaderMalformed";
    if (scope[0] != credentials_.accessKeyId) return "InvalidAccessKeyId";
    const std::string amzDate = request.get_header_value("x-amz-date");
    // The scope's day has to be the first eight characters of x-amz-date, since both go into the
    // string to sign.
    if (amzDate.size() < 8 || scope[1] != amzDate.substr(0, 8) || scope[2] != credentials_.region ||
        scope[3] != "s3" || scope[4] != "aws4_request")
        return "AuthorizationHeaderMalformed";

    const std::string payloadHash = request.get_header_value("x-amz-content-sha256");
    if (payloadHash.empty()) return "InvalidRequest";
    // UNSIGNED-PAYLOAD skips the comparison with the body. Either way the header's own text enters
    // the canonical request, so the signature covers which of the two was chosen.
    if (payloadHash != "UNSIGNED-PAYLOAD" && payloadHash != storeSha256Hex(request.body))
        return "XAmzContentSHA256Mismatch";

    std::vector<std::string> names;
    std::stringstream nameList(signedHeaders);
    while (std::getline(nameList, piece, ';')) names.push_back(piece);
    // These must be listed as signed; merely sending them is not enough.
    for (const char* required : {"host", "x-amz-date", "x-amz-content-sha256"})
        if (std::find(names.begin(), names.end(), required) == names.end())
            return "AccessDenied";

    const std::string& target = request.target;
    const std::size_t question = target.find('?');
    const std::string rawPath = target.substr(0, question);
    const std::string rawQuery = question == std::string::npos ? "" : target.substr(question + 1);
    auto query = splitQuery(rawQuery);
    std::vector<std::string> encodedQuery;
    // Decoded and encoded afresh, so the result follows this store's rules and not the client's
    // spelling. A bare name gains an equals sign, so "delete" is signed as "delete=".
    for (const auto& [name, value] : query) encodedQuery.push_back(encode(name, false) + "=" +
                                                                   encode(value, false));
    // The canonical form is sorted whatever the order in the URL: "prefix=a%2F&list-type=2" is
    // signed as "list-type=2&prefix=a%2F".
    std::sort(encodedQuery.begin(), encodedQuery.end());
    std::string canonicalQuery;
    for (const std::string& q : encodedQuery) canonicalQuery += (canonicalQuery.empty() ? "" : "&") + q;

    std::string canonicalHeaders;
    // Follows the order given in SignedHeaders, which is itself part of the signed text.
    for (const std::string& name : names) {
        if (!request.has_header(name)) return "SignatureDoesNotMatch";
        canonicalHeaders += name + ":" + trimCollapse(request.get_header_value(name)) + "\n";
    }
    // Each header line already ends in a newline, so the one added after canonicalHeaders makes
    // the blank line that the format asks for.
    const std::string canonicalRequest = request.method + "\n" +
                                         encode(storePercentDecode(rawPath), true) + "\n" +
                                         canonicalQuery + "\n" + canonicalHeaders + "\n" +
                                         signedHeaders + "\n" + payloadHash;
    const std::string stringToSign = "AWS4-HMAC-SHA256\n" + amzDate + "\n" + scope[1] + "/" +
                                     scope[2] + "/s3/aws4_request\n" +
                                     storeSha256Hex(canonicalRequest);
    // The signing key is a chain: the secret signs the day, that result signs the region, then the
    // service, then the terminator. A different order gives a different key.
    std::string key = hmac("AWS4" + credentials_.secretAccessKey, scope[1]);
    key = hmac(key, scope[2]);
    key = hmac(key, "s3");
    key = hmac(key, "aws4_request");
    const std::string mac = hmac(key, stringToSign);
    if (hex(reinterpret_cast<const unsigned char*>(mac.data()), mac.size()) != signature)
        return "SignatureDoesNotMatch";
    return {};
}

void FakeObjectStore::handle(const httplib::Request& request, httplib::Response& response) {
    const std::string refusal = verify(request);
    {
        // Refused requests are recorded as well, with their code. The lock ends with this block
        // because put, list and the other branches take mutex_ themselves and would block on it.
        std::lock_guard lock(mutex_);
        requests_.push_back(StoreRequest{request.method, request.target, refusal.empty(),
                                         request.get_header_value("Authorization"), refusal});
    }
    if (!refusal.empty()) {
        storeError(response, refusal == "InvalidRequest" ? 400 : 403, refusal,
                   "The request signature does not check out.");
        return;
    }
    const std::string& target = request.target;
    const std::size_t question = target.find('?');
    const std::string path = storePercentDecode(target.substr(0, question));
    std::map<std::string, std::string> query;
    // Unlike in verify, a repeated name keeps just its last value here.
    if (question != std::string::npos)
        for (auto& [name, value] : splitQuery(target.substr(question + 1))) query[name] = value;

    // The search starts behind the leading slash. In "/photos/a/b.jpg" it finds 7, so the bucket
    // is the 6 characters "photos" and the key "a/b.jpg", later slashes included.
    const std::size_t slash = path.find('/', 1);
    const std::string bucket = path.substr(1, slash == std::string::npos ? std::string::npos
                                                                         : slash - 1);
    const std::string key = slash == std::string::npos ? "" : path.substr(slash + 1);
    // Both "/photos" and "/photos/" have no key and so address the bucket itself.
    if (key.empty()) {
        if (request.method == "GET") return list(bucket, query, response);
        // Only the presence of the parameter counts, because "?delete" carries no value.
        if (request.method == "POST" && query.count("delete")) {
            // A real store refuses a multi-object delete without its digest.
            if (request.get_header_value("Content-MD5") != base64(md5Raw(request.body)))
                return storeError(response, 400, "InvalidDigest", "Content-MD5 is missing or wrong.");
            return deleteObjects(bucket, request.body, response);
        }
        return storeError(response, 405, "MethodNotAllowed", "Not on a bucket.");
    }
    if (request.method == "PUT") {
        put(bucket, key, request.body);
        response.set_header("ETag", "\"" + storeMd5Hex(request.body) + "\"");
        response.status = 200;
        return;
    }
    if (request.method == "DELETE") {
        std::lock_guard lock(mutex_);
        // Erasing a key that is not there is no error, so the answer is 204 either way.
        buckets_[bucket].erase(key);
        response.status = 204;
        return;
    }
    serveObject(request.method, bucket, key, response);
}

// Gathers the entries behind the continuation marker, cuts them to max-keys and writes them as
// XML. The lock is held to the end, because b and the object references point into buckets_.
void FakeObjectStore::list(const std::string& bucket,
                           const std::map<std::string, std::string>& query,
                           httplib::Response& response) {
    auto get = [&](const char* name) {
        auto it = query.find(name);
        return it == query.end() ? std::string() : it->second;
    };
    std::unique_lock lock(mutex_);
    if (listingText_) {
        response.status = 200;
        response.set_content(*listingText_, "application/xml");
        return;
    }
    auto b = buckets_.find(bucket);
    if (b == buckets_.end()) return storeError(response, 404, "NoSuchBucket", "No such bucket.");
    if (get("list-type") != "2") return storeError(response, 400, "InvalidArgument", "V2 only.");
    const std::string prefix = get("prefix"), delimiter = get("delimiter");
    const int maxKeys = query.count("max-keys") ? std::stoi(get("max-keys")) : 1000;
    std::optional<std::string> marker;
    if (query.count("continuation-token")) {
        marker = markerFor(get("continuation-token"));
        if (!marker)
            return storeError(response, 400, "InvalidArgument", "Bad continuation token.");
    }

    // Every entry after the marker, in key order: ("K", key) or ("P", common prefix).
    std::vector<std::pair<char, std::string>> entries;
    for (const auto& [key, object] : b->second) {
        if (key.compare(0, prefix.size(), prefix) != 0) continue;
        if (marker) {
            // The first character of a marker tells what the last page ended with. After a key,
            // everything up to and including it is skipped. After a common prefix, the keys
            // beneath it are skipped too, or the same prefix would open the next page again.
            const char kind = (*marker)[0];
            const std::string last = marker->substr(1);
            if (kind == 'K' && key <= last) continue;
            if (kind == 'P' && (key < last || key.compare(0, last.size(), last) == 0)) continue;
        }
        const std::string rest = key.substr(prefix.size());
        const std::size_t at = delimiter.empty() ? std::string::npos : rest.find(delimiter);
        if (at != std::string::npos) {
            // With prefix "a/" and delimiter "/", the key "a/b/c" leaves the rest "b/c", the
            // delimiter is at 1, and the common prefix is "a/b/".
            std::string common = prefix + rest.substr(0, at + delimiter.size());
            // Keys under one common prefix follow each other in key order, so a look at the last
            // entry is enough to list it once.
            if (entries.empty() || entries.back() != std::make_pair('P', common))
                entries.emplace_back('P', common);
        } else {
            entries.emplace_back('K', key);
        }
    }
    // Decided before the cut, since afterwards the size no longer tells whether entries were left
    // over. Common prefixes count towards max-keys like keys.
    const bool truncated = static_cast<int>(entries.size()) > maxKeys;
    if (truncated) entries.resize(static_cast<std::size_t>(maxKeys));

    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ListBucketResult "
                      "xmlns=\"http://s3.amazonaws.com/doc/2006-03-01/\"><Name>" +
                      xmlEscape(bucket) + "</Name><Prefix>" + xmlEscape(prefix) +
                      "</Prefix><KeyCount>" + std::to_string(entries.size()) +
                      "</KeyCount><MaxKeys>" + std::to_string(maxKeys) + "</MaxKeys>";
    if (!delimiter.empty()) xml += "<Delimiter>" + xmlEscape(delimiter) + "</Delimiter>";
    xml += std::string("<IsTruncated>") + (truncated ? "true" : "false") + "</IsTruncated>";
    for (const auto& [kind, name] : entries) {
        if (kind == 'P') {
            xml += "<CommonPrefixes><Prefix>" + xmlEscape(name) + "</Prefix></CommonPrefixes>";
        } else {
            // Only a 'K' entry is sure to name a stored object; a common prefix need not be a key
            // at all.
            const Object& object = b->second.at(name);
            xml += "<Contents><Key>" + xmlEscape(name) +
                   "</Key><LastModified>2024-01-01T00:00:00.000Z</LastModified><ETag>" +
                   xmlEscape(object.eTag.value_or("")) + "</ETag><Size>" +
                   std::to_string(object.bytes.size()) +
                   "</Size><StorageClass>STANDARD</StorageClass></Contents>";
        }
    }
    // The token names the last entry sent, not the first one left out, which is why the filter
    // above skips the marker itself.
    if (truncated)
        xml += "<NextContinuationToken>" +
               xmlEscape(tokenFor(std::string(1, entries.back().first) + entries.back().second)) +
               "</NextContinuationToken>";
    xml += "</ListBucketResult>";
    response.status = 200;
    response.set_content(xml, "application/xml");
}

void FakeObjectStore::deleteObjects(const std::string& bucket, const std::string& body,
                                    httplib::Response& response) {
    // The keys between <Key> and </Key>; the client writes no other markup.
    std::vector<std::string> keys;
    for (std::size_t at = body.find("<Key>"); at != std::string::npos;
         at = body.find("<Key>", at + 1)) {
        std::size_t end = body.find("</Key>", at);
        if (end == std::string::npos) break;
        // 5 is the length of the opening tag: with at = 0 and end = 6 the key is the single
        // character at index 5.
        keys.push_back(body.substr(at + 5, end - at - 5));
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DeleteResult>";
    {
        std::lock_guard lock(mutex_);
        for (const std::string& key : keys) {
            // A key that does not exist is still reported as deleted.
            buckets_[bucket].erase(key);
            xml += "<Deleted><Key>" + key + "</Key></Deleted>";
        }
    }
    xml += "</DeleteResult>";
    response.status = 200;
    response.set_content(xml, "application/xml");
}

void FakeObjectStore::serveObject(const std::string& method, const std::string& bucket,
                                  const std::string& key, httplib::Response& response) {
    // Covers only the setup. The server calls the provider after this method has returned, so
    // provide can lock mutex_ again without blocking on itself.
    std::lock_guard lock(mutex_);
    auto b = buckets_.find(bucket);
    if (b == buckets_.end()) return storeError(response, 404, "NoSuchBucket", "No such bucket.");
    auto o = b->second.find(key);
    if (o == b->second.end()) return storeError(response, 404, "NoSuchKey", "No such key.");
    Object& object = o->second;
    if (object.eTag) response.set_header("ETag", *object.eTag);
    // The provider outlives the lock, so it shares this copy of the bytes. A put or delete during
    // the download does not alter what is sent.
    auto bytes = std::make_shared<const std::string>(object.bytes);
    std::optional<std::size_t> holdAt = method == "GET" ? object.holdAt : std::nullopt;
    // A hold serves one GET: a retry of the same object runs through unless it is armed again.
    // Other methods, such as HEAD, leave it in place.
    if (method == "GET") object.holdAt.reset();
    response.status = 200;

    // Writes the next piece; at the hold it waits for the test's word.
    auto provide = [this, bytes, holdAt](std::size_t offset, httplib::DataSink& sink) {
        constexpr std::size_t kPiece = 64 * 1024;
        // Once past the offset, each further piece comes through here again, but finds the hold
        // resumed and goes on without waiting.
        if (holdAt && offset >= *holdAt) {
            std::unique_lock lock(mutex_);
            if (hold_ == Hold::Waiting) {
                ++held_;
                holdChanged_.notify_all();
                holdChanged_.wait(lock, [&] { return hold_ != Hold::Waiting; });
            }
            // false makes the server give up the response, so the client sees the connection end
            // early.
            if (hold_ == Hold::Dropped) return false;
        }
        std::size_t end = std::min(bytes->size(), offset + kPiece);
        // Ends a piece exactly at the hold. With a hold at 100000 in a larger object, the pieces
        // are 0 to 65536 and 65536 to 100000, and the next call waits.
        if (holdAt && offset < *holdAt) end = std::min(end, *holdAt);
        if (end > offset && !sink.write(bytes->data() + offset, end - offset)) return false;
        return true;
    };
    if (bytes->empty() && object.sendsLength) {
        // (cpp-httplib never ends a response whose provider has nothing to give.)
        response.set_content("", "application/octet-stream");
    } else if (object.sendsLength) {
        response.set_content_provider(
            bytes->size(), "application/octet-stream",
            [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                return provide(offset, sink);
            });
    } else {
        response.set_chunked_content_provider(
            "application/octet-stream",
            [provide, bytes](std::size_t offset, httplib::DataSink& sink) {
                // A chunked response has no length to count down, so the end has to be announced
                // with done(). This also covers an empty object.
                if (offset >= bytes->size()) {
                    sink.done();
                    return true;
                }
                return provide(offset, sink);
            });
    }
}

} // namespace vantle::test
