#include "CertificateVerifier.h"

#include "MailError.h"

#include <arpa/inet.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace vantle {

namespace {

template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using StorePtr = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;
using StoreContextPtr = std::unique_ptr<X509_STORE_CTX, Deleter<X509_STORE_CTX, X509_STORE_CTX_free>>;

struct ChainDeleter {
    void operator()(STACK_OF(X509)* stack) const { sk_X509_pop_free(stack, X509_free); }
};
using ChainPtr = std::unique_ptr<STACK_OF(X509), ChainDeleter>;

X509Ptr decode(const std::string& der) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    return X509Ptr(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
}

bool isIPAddress(const std::string& host) {
    unsigned char buffer[16];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

Error certificateError(std::string description, std::string reason = {}) {
    return mailError(MailErrorCode::Certificate, std::move(description), std::move(reason));
}

} // namespace

MaybeError verifyServerCertificate(const std::vector<std::string>& chain, const std::string& host,
                                   const std::string& caFile) {
    if (chain.empty()) return certificateError("The mail server sent no certificate.");
    X509Ptr leaf = decode(chain.front());
    if (!leaf) return certificateError("The mail server's certificate could not be read.");
    ChainPtr intermediates(sk_X509_new_null());
    for (std::size_t i = 1; i < chain.size(); ++i) {
        X509Ptr certificate = decode(chain[i]);
        if (!certificate) return certificateError("The mail server's certificate chain could not be read.");
        if (sk_X509_push(intermediates.get(), certificate.get()) == 0)
            return certificateError("The mail server's certificate chain could not be read.");
        certificate.release();
    }

    StorePtr store(X509_STORE_new());
    if (!store) return certificateError("The trusted certificates could not be loaded.");
    X509_STORE_set_default_paths(store.get());
    if (!caFile.empty() && X509_STORE_load_file(store.get(), caFile.c_str()) != 1)
        return certificateError("The CA file " + caFile + " could not be read.");

    StoreContextPtr context(X509_STORE_CTX_new());
    if (!context || X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), intermediates.get()) != 1)
        return certificateError("The mail server's certificate could not be checked.");
    X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER);
    X509_VERIFY_PARAM* parameters = X509_STORE_CTX_get0_param(context.get());
    X509_VERIFY_PARAM_set_hostflags(parameters, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    int set = isIPAddress(host) ? X509_VERIFY_PARAM_set1_ip_asc(parameters, host.c_str())
                                : X509_VERIFY_PARAM_set1_host(parameters, host.c_str(), host.size());
    if (set != 1) return certificateError("The mail server's host name " + host + " cannot be checked.");

    if (X509_verify_cert(context.get()) == 1) return std::nullopt;
    int code = X509_STORE_CTX_get_error(context.get());
    std::string reason = X509_verify_cert_error_string(code);
    if (code == X509_V_ERR_HOSTNAME_MISMATCH || code == X509_V_ERR_IP_ADDRESS_MISMATCH)
        return certificateError("The mail server's certificate is not valid for " + host + ".", reason);
    return certificateError("The mail server's certificate is not trusted.", reason);
}

} // namespace vantle
