/*
 * Tests a client for S3-style object storage in three ways: against a fake store that checks
 * signatures and records what it was asked, against s3rver, and through its query and XML
 * functions alone. The store tests put objects first, then list, head, fetch and delete them, and
 * compare keys, ETags and bytes. ETags are checked against the MD5 of the stored bytes, with their
 * quotes kept. A StorageResult holds either a value or an error, so each test asserts on it before
 * reading the value.
 */
#include <ObjectStorageClient.h>

#include <FakeObjectStore.h>
#include <S3rver.h>
#include <TempDir.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace vantle::net {
namespace {

// Copies the credentials one by one, so a test can alter a single field beforehand and be refused
// for just that.
ObjectStorageConfiguration configurationFor(const std::string& endpoint,
                                            const test::StoreCredentials& credentials) {
    ObjectStorageConfiguration configuration;
    configuration.endpoint = endpoint;
    configuration.region = credentials.region;
    configuration.accessKeyId = credentials.accessKeyId;
    configuration.secretAccessKey = credentials.secretAccessKey;
    return configuration;
}

// Keeps the listing's order, so the comparisons below check order as well as content.
std::vector<std::string> keys(const ObjectListing& listing) {
    std::vector<std::string> out;
    for (const StorageObject& object : listing.objects) out.push_back(object.key);
    return out;
}

TEST(ObjectStorageClientTest, TheStoreAcceptsTheClientsSignedListHeadGetPutAndDelete) {
    test::FakeObjectStore store;
    ObjectStorageClient client(configurationFor(store.endpoint(), store.credentials()));
    for (const char* key : {"3013.1/", "3013.1/resourceArchive-de-DE.jet", "3013.2/",
                            "3013.2/resourceArchive-de-DE.jet", "3013.2/resourceArchive-fr-FR.jet",
                            "other/file"})
        store.put("packs", key, std::string("bytes of ") + key);

    // Two entries a page: the continuation tokens carry "/", "+" and "=",
    // which the signature covers only when they are encoded.
    StorageResult<ObjectListing> listing = client.listObjects("packs", "3013.", ".", 2);
    ASSERT_TRUE(listing) << listing.error->description;
    // After the prefix "3013." the key "3013.1/" has no further ".", so it is listed as an object.
    // "3013.1/resourceArchive-de-DE.jet" has one, so it folds into a common prefix that ends at
    // that dot. "other/file" lacks the prefix and stays out.
    EXPECT_EQ(keys(*listing.value), (std::vector<std::string>{"3013.1/", "3013.2/"}));
    EXPECT_EQ(listing.value->commonPrefixes,
              (std::vector<std::string>{"3013.1/resourceArchive-de-DE.",
                                        "3013.2/resourceArchive-de-DE.",
                                        "3013.2/resourceArchive-fr-FR."}));
    EXPECT_EQ(listing.value->objects[0].eTag, "\"" + test::storeMd5Hex("bytes of 3013.1/") + "\"");

    StorageResult<ObjectHead> head = client.headObject("packs", "3013.2/resourceArchive-de-DE.jet");
    ASSERT_TRUE(head) << head.error->description;
    const std::string bytes = "bytes of 3013.2/resourceArchive-de-DE.jet";
    EXPECT_EQ(head.value->eTag, "\"" + test::storeMd5Hex(bytes) + "\"");
    EXPECT_EQ(head.value->contentLength, bytes.size());

    test::TempDir dir;
    StorageResult<ObjectHead> get =
        client.getObject("packs", "3013.2/resourceArchive-de-DE.jet", dir / "pack");
    ASSERT_TRUE(get) << get.error->description;
    EXPECT_EQ(test::readFile(dir / "pack"), bytes);

    // The key has both a space and a plus, which must reach the store as two different characters;
    // decoding a plus as a space would store it under another name.
    ASSERT_TRUE(client.putObject("packs", "a key with spaces+plus", "put bytes"));
    EXPECT_EQ(store.object("packs", "a key with spaces+plus"), "put bytes");

    StorageResult<std::vector<std::string>> deleted =
        client.deleteObjects("packs", {"other/file", "a key with spaces+plus"});
    ASSERT_TRUE(deleted) << deleted.error->description;
    // The value lists the deleted keys, one for each key asked for.
    EXPECT_EQ(deleted.value->size(), 2u);
    EXPECT_FALSE(store.object("packs", "other/file"));

    const auto requests = store.requests();
    // Two objects and three prefixes are five entries, so three pages at two a page; with the
    // head, get, put and delete that makes seven requests.
    EXPECT_GE(requests.size(), 7u);
    for (const test::StoreRequest& request : requests)
        EXPECT_TRUE(request.authorized) << request.method << " " << request.target << ": "
                                        << request.refusal;
}

TEST(ObjectStorageClientTest, AWrongSecretIsRefusedAndTheErrorNamesNoCredential) {
    test::FakeObjectStore store;
    store.put("packs", "3013.1/", "");
    // Only the secret differs, so the key id is known to the store and the refusal must be about
    // the signature.
    test::StoreCredentials wrong = store.credentials();
    wrong.secretAccessKey = "not-the-secret-at-all";
    ObjectStorageClient client(configurationFor(store.endpoint(), wrong));

    StorageResult<ObjectListing> listing = client.listObjects("packs", "3013.", ".");
    ASSERT_FALSE(listing);
    EXPECT_EQ(listing.error->domain, kStorageErrorDomain);
    // For an answer from the store, the error's code is the HTTP status.
    EXPECT_EQ(listing.error->code, 403);
    EXPECT_EQ(listing.error->description, "ListObjectsV2 failed: HTTP 403 SignatureDoesNotMatch");
    StorageResult<ObjectHead> head = client.headObject("packs", "3013.1/");
    ASSERT_FALSE(head);
    // An answer to HEAD has no body, so there is no error code from the store to add to the
    // status, unlike in the listing above.
    EXPECT_EQ(head.error->description, "HeadObject failed: HTTP 403");
    // Looks through both texts of both errors for the secret used, the store's real one and the
    // signature field of the authorization header, since errors tend to end up in logs.
    for (const Error& error : {*listing.error, *head.error})
        for (const std::string& text : {error.description, error.failureReason})
            for (const std::string& secret : {wrong.secretAccessKey, store.credentials().secretAccessKey,
                                              std::string("Signature=")})
                EXPECT_EQ(text.find(secret), std::string::npos) << text;
    for (const test::StoreRequest& request : store.requests())
        EXPECT_EQ(request.refusal, "SignatureDoesNotMatch");

    // Another key id is refused for that.
    test::StoreCredentials stranger = store.credentials();
    stranger.accessKeyId = "AKIDSTRANGER";
    ObjectStorageClient strangerClient(configurationFor(store.endpoint(), stranger));
    // The store's own code for the refusal is found in failureReason.
    EXPECT_EQ(strangerClient.listObjects("packs", "", "").error->failureReason,
              "InvalidAccessKeyId");
}

TEST(ObjectStorageClientTest, QueriesAreWrittenInTheirCanonicalForm) {
    struct Case {
        QueryParameters query;
        const char* expected;
    };
    // The signature covers this text, so client and store must write it alike: an empty value
    // keeps its "=", pairs are sorted by name, and equal names by value, so b=2, b=1 becomes
    // b=1&b=2.
    for (const Case& c :
         {Case{{{"delete", ""}}, "delete="},
          Case{{{"prefix", "3013."}, {"list-type", "2"}, {"delimiter", "."}},
               "delimiter=.&list-type=2&prefix=3013."},
          Case{{{"continuation-token", "1/a+b=="}, {"max-keys", "2"}},
               "continuation-token=1%2Fa%2Bb%3D%3D&max-keys=2"},
          Case{{{"b", "2"}, {"a b", "x y"}, {"b", "1"}}, "a%20b=x%20y&b=1&b=2"}}) {
        EXPECT_EQ(ObjectStorageClient::canonicalQuery(c.query), c.expected);
    }
    ObjectStorageClient client(ObjectStorageConfiguration{"http://127.0.0.1:9/", "r", "", "", {}});
    // The endpoint's trailing slash is not doubled, and slashes within the key stay while its
    // space is encoded.
    EXPECT_EQ(client.urlFor("packs", "3013.2/resourceArchive-de DE.jet"),
              "http://127.0.0.1:9/packs/3013.2/resourceArchive-de%20DE.jet");
    // An empty key addresses the bucket itself, with no slash before the query.
    EXPECT_EQ(client.urlFor("packs", "", {{"delete", ""}}), "http://127.0.0.1:9/packs?delete=");
}

TEST(ObjectStorageClientTest, ListingsAreReadWithoutEntitiesOrTheNetwork) {
    const std::string page =
        "<?xml version=\"1.0\"?><ListBucketResult xmlns=\"http://s3.amazonaws.com/doc/2006-03-01/\">"
        "<IsTruncated>true</IsTruncated><NextContinuationToken>t&amp;1</NextContinuationToken>"
        "<Contents><Key>3013.2/</Key><ETag>\"e\"</ETag><Size>0</Size></Contents>"
        "<CommonPrefixes><Prefix>3013.2/resourceArchive-de-DE.</Prefix></CommonPrefixes>"
        "</ListBucketResult>";
    std::optional<ListingPage> parsed = parseListingPage(page);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->isTruncated);
    // XML's predefined entities are still decoded: t&amp;1 in the page reads as t&1.
    EXPECT_EQ(parsed->nextContinuationToken, "t&1");
    ASSERT_EQ(parsed->listing.objects.size(), 1u);
    EXPECT_EQ(parsed->listing.objects[0].eTag, "\"e\"");
    EXPECT_EQ(parsed->listing.commonPrefixes.size(), 1u);

    // Each text must give no page at all rather than a partial one. Beyond broken or foreign
    // documents, the list covers entities that expand into one another, an outside DTD, an entity
    // that names a local file, and one that was never declared.
    for (const char* refused : {
             "<ListBucketResult><Contents><Key>3013.2/</Key>",  // cut short
             "not xml at all",
             "<Error><Code>NoSuchBucket</Code></Error>",         // another document
             "<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
             "<ListBucketResult><Contents><Key>&b;</Key></Contents></ListBucketResult>",
             "<!DOCTYPE l SYSTEM \"http://127.0.0.1:9/evil.dtd\"><ListBucketResult/>",
             "<!DOCTYPE l [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
             "<ListBucketResult><Contents><Key>&x;</Key></Contents></ListBucketResult>",
             "<ListBucketResult><Contents><Key>&undefined;</Key></Contents></ListBucketResult>",
         }) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(parseListingPage(refused));
    }
    // Line breaks and nested elements within the code are dropped, so the result is one plain word
    // fit for an error message.
    EXPECT_EQ(parseStoreErrorCode("<Error><Code>Access\nDenied<x/></Code></Error>"),
              "AccessDenied");
    // A document that is not a store error, such as a gateway's page, yields an empty code.
    EXPECT_EQ(parseStoreErrorCode("<html>gateway</html>"), "");
}

TEST(ObjectStorageClientTest, WorksAgainstS3rver) {
    test::TempDir dir;
    test::S3rver s3rver(dir / "s3rver", "packs");
    // The region is left unset, so this also runs the client with the configuration's default.
    ObjectStorageConfiguration configuration;
    configuration.endpoint = s3rver.endpoint();
    configuration.accessKeyId = test::S3rver::kAccessKeyId;
    configuration.secretAccessKey = test::S3rver::kSecretAccessKey;
    ObjectStorageClient client(configuration);

    std::string pack(300 * 1024, '\0');
    // The values run from 0 to 250 and repeat every 251 bytes, which fits no power-of-two block,
    // so blocks swapped or lost would show. Zero bytes are among them, so text handling would cut
    // the data short.
    for (std::size_t i = 0; i < pack.size(); ++i) pack[i] = static_cast<char>(i * 31 % 251);
    for (const char* key : {"3013.1/", "3013.1/resourceArchive-de-DE.jet", "3013.2/",
                            "3013.2/resourceArchive-de-DE.jet"})
        ASSERT_TRUE(client.putObject("packs", key, std::string(key).back() == '/' ? "" : pack));

    // One entry a page makes the client follow a continuation token after each of the first three
    // of four entries.
    StorageResult<ObjectListing> listing = client.listObjects("packs", "3013.", ".", 1);
    ASSERT_TRUE(listing) << listing.error->description;
    EXPECT_EQ(keys(*listing.value), (std::vector<std::string>{"3013.1/", "3013.2/"}));
    EXPECT_EQ(listing.value->commonPrefixes,
              (std::vector<std::string>{"3013.1/resourceArchive-de-DE.",
                                        "3013.2/resourceArchive-de-DE."}));

    StorageResult<ObjectHead> head = client.headObject("packs", "3013.2/resourceArchive-de-DE.jet");
    ASSERT_TRUE(head) << head.error->description;
    EXPECT_EQ(head.value->eTag, "\"" + test::storeMd5Hex(pack) + "\"");
    EXPECT_EQ(head.value->contentLength, pack.size());
    StorageResult<ObjectHead> missing = client.headObject("packs", "3013.9/none.jet");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error->code, 404);

    // Keeps the total of the latest progress report, which must end at the full size.
    std::uint64_t last = 0;
    StorageResult<ObjectHead> get =
        client.getObject("packs", "3013.2/resourceArchive-de-DE.jet", dir / "pack",
                         [&](std::uint64_t, std::uint64_t total, std::optional<std::uint64_t>) {
                             last = total;
                         });
    ASSERT_TRUE(get) << get.error->description;
    EXPECT_EQ(last, pack.size());
    EXPECT_EQ(test::readFile(dir / "pack"), pack);

    // (s3rver deletes the keys of one request at once, and fails when two
    // of them share a folder.)
    auto deletion = client.deleteObjects("packs", {"3013.1/resourceArchive-de-DE.jet", "3013.2/"});
    ASSERT_TRUE(deletion) << deletion.error->description;
    // The task form does the same listing; get() waits for its result.
    StorageResult<ObjectListing> after = client.listObjectsTask("packs", "3013.", ".").get();
    ASSERT_TRUE(after);
    // One key went from each folder: 3013.1 keeps its marker object, and 3013.2 keeps only its
    // pack, which shows up as a common prefix.
    EXPECT_EQ(keys(*after.value), std::vector<std::string>{"3013.1/"});
    EXPECT_EQ(after.value->commonPrefixes,
              std::vector<std::string>{"3013.2/resourceArchive-de-DE."});
}

} // namespace
} // namespace vantle::net
