#pragma once
// The base of the sources that read the user's own posts through the
// accounts the user keeps for the system: it asks the account store for
// access, takes the first account of its type, signs a request with it
// and reads the JSON answer. Each concrete source names its account type,
// service, endpoint and parameters.

#include "PersonalizationSettings.h"
#include "VNBaseDataSource.h"

#include <AccountStore.h>
#include <HttpClient.h>
#include <SocialRequest.h>

#include <Error.h>
#include <Value.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

class SocialDataSource : public VNBaseDataSource {
public:
    using AccessCompletion = std::function<void(bool granted, const MaybeError& error)>;
    using RequestSuccess = std::function<void(const Value& answer)>;
    using RequestFailure = std::function<void(const Error& error)>;

    // Over the system's account store unless one is given.
    explicit SocialDataSource(PersonalizationSettings settings,
                              std::shared_ptr<net::AccountStore> accountStore = nullptr);

    std::shared_ptr<net::AccountStore> accountStore() const;
    void setAccountStore(std::shared_ptr<net::AccountStore> store);
    // The first account of the source's type, once access was granted.
    std::optional<net::Account> account() const;
    // Kept, never used.
    std::vector<net::Account> accounts() const;
    void setAccounts(std::vector<net::Account> accounts);

    bool isDataSourceAvailable() override;
    std::vector<net::Account> accountsForDataSource() const;
    // The completion runs on the account store's worker thread.
    void requestAccessToAccountsWithCompletion(AccessCompletion completion);
    // The signed request, sent off the calling thread; success gets the
    // decoded JSON, failure the error (the 404 of "DataSource not available"
    // when there is no account to ask with).
    void performRequestWithSuccess(RequestSuccess success, RequestFailure failure);

    // Each concrete source supplies these; the base raises.
    virtual std::string requestEndpointUrl() const;
    virtual net::FormFields requestParameters() const;
    virtual net::SocialServiceType requestServiceType() const;
    virtual std::string accountTypeIdentifier() const;
    void fetchSourceWithSuccess(Success success, Failure failure) override;

    virtual std::string requestMethod() const { return "GET"; }
    virtual Dictionary requestAccessOptions() const { return {}; }

    // Ends the requests under way (their failure is a cancellation).
    void cancelFetch() override;

    static NamedException exceptionMustOverrideSelector(std::string_view selector);

protected:
    const PersonalizationSettings& settings() const { return settings_; }

    // The request, its answer turned into texts by `read`.
    void fetchTexts(Success success, Failure failure, Texts (*read)(const Value& answer));
    // The text under `key` of every element of the list; elements that are
    // no object, or whose value there is no text, are skipped. None for
    // anything that is no list.
    static Texts textsOfElements(const Value* list, std::string_view key);

private:
    PersonalizationSettings settings_;
    mutable std::mutex mutex_;
    std::shared_ptr<net::AccountStore> accountStore_;
    std::optional<net::Account> account_;
    std::vector<net::Account> accounts_;
    std::vector<std::shared_ptr<net::HttpCancellation>> running_;
};

} // namespace vantle
