#include "SocialDataSource.h"

#include "PersonalizationErrors.h"

#include <DispatchGroup.h>
#include <Json.h>

#include <algorithm>

namespace vantle {

SocialDataSource::SocialDataSource(PersonalizationSettings settings,
                                   std::shared_ptr<net::AccountStore> accountStore)
    : settings_(std::move(settings)),
      accountStore_(accountStore ? std::move(accountStore)
                                 : std::make_shared<net::AccountStore>()) {}

NamedException SocialDataSource::exceptionMustOverrideSelector(std::string_view selector) {
    return NamedException(kInternalInconsistencyException,
                          "You must override " + std::string(selector) + " in a subclass");
}

std::string SocialDataSource::requestEndpointUrl() const {
    throw exceptionMustOverrideSelector("requestEndpointUrl");
}
net::FormFields SocialDataSource::requestParameters() const {
    throw exceptionMustOverrideSelector("requestParameters");
}
net::SocialServiceType SocialDataSource::requestServiceType() const {
    throw exceptionMustOverrideSelector("requestServiceType");
}
std::string SocialDataSource::accountTypeIdentifier() const {
    throw exceptionMustOverrideSelector("accountTypeIdentifier");
}
void SocialDataSource::fetchSourceWithSuccess(Success, Failure) {
    throw exceptionMustOverrideSelector("fetchSourceWithSuccess:failure:");
}

std::shared_ptr<net::AccountStore> SocialDataSource::accountStore() const {
    std::lock_guard lock(mutex_);
    return accountStore_;
}

void SocialDataSource::setAccountStore(std::shared_ptr<net::AccountStore> store) {
    std::lock_guard lock(mutex_);
    accountStore_ = std::move(store);
}

std::optional<net::Account> SocialDataSource::account() const {
    std::lock_guard lock(mutex_);
    return account_;
}

std::vector<net::Account> SocialDataSource::accounts() const {
    std::lock_guard lock(mutex_);
    return accounts_;
}

void SocialDataSource::setAccounts(std::vector<net::Account> accounts) {
    std::lock_guard lock(mutex_);
    accounts_ = std::move(accounts);
}

std::vector<net::Account> SocialDataSource::accountsForDataSource() const {
    return accountStore()->accountsWithAccountType(accountTypeIdentifier());
}

bool SocialDataSource::isDataSourceAvailable() {
    return !accountsForDataSource().empty();
}

void SocialDataSource::requestAccessToAccountsWithCompletion(AccessCompletion completion) {
    auto self = std::static_pointer_cast<SocialDataSource>(shared_from_this());
    std::shared_ptr<net::AccountStore> store = accountStore();
    const std::string type = accountTypeIdentifier();
    store->requestAccessToAccountsWithType(
        type, requestAccessOptions(),
        [self, store, type, completion](bool granted, const MaybeError& error) {
            if (granted) {
                std::vector<net::Account> found = store->accountsWithAccountType(type);
                if (!found.empty()) {
                    std::lock_guard lock(self->mutex_);
                    self->account_ = found.front();
                }
            }
            if (completion) completion(granted, error);
        });
}

void SocialDataSource::performRequestWithSuccess(RequestSuccess success, RequestFailure failure) {
    auto fail = [&](const Error& error) {
        if (failure) failure(error);
    };
    const std::optional<net::Account> current = account();
    if (!isDataSourceAvailable() || !current) {
        fail(Error{kDataSourceNotAvailableDomain,
                   kDataSourceNotAvailableCode,
                   "The source has no account to ask with",
                   {}});
        return;
    }
    Error error;
    std::optional<net::AccountCredential> credential =
        accountStore()->credentialForAccount(*current, &error);
    if (!credential) {
        fail(error);
        return;
    }
    net::SocialRequest request(requestServiceType(), requestMethod(), requestEndpointUrl(),
                               requestParameters());
    request.setAccount(*current, *credential);
    request.setConsumer({settings_.twitterConsumerKey, settings_.twitterConsumerSecret});
    request.setCAFile(settings_.caFile);
    request.setTimeout(settings_.requestTimeout);
    std::optional<net::HttpRequest> prepared = request.preparedURLRequest(&error);
    if (!prepared) {
        fail(error);
        return;
    }
    auto cancellation = std::make_shared<net::HttpCancellation>();
    prepared->cancellation = cancellation;
    {
        std::lock_guard lock(mutex_);
        running_.push_back(cancellation);
    }
    // The request runs on the global queue, so whoever asked is never held up.
    auto self = std::static_pointer_cast<SocialDataSource>(shared_from_this());
    globalQueue().addOperation(
        [self, request = std::move(*prepared), cancellation, success, failure] {
            const net::HttpResult result = net::HttpClient::shared()->perform(request);
            {
                std::lock_guard lock(self->mutex_);
                std::erase(self->running_, cancellation);
            }
            if (result.error) {
                if (failure) failure(*result.error);
                return;
            }
            if (!result.succeeded()) {
                if (failure)
                    failure(personalizationError(PersonalizationErrorCode::BadAnswer,
                                                 "The service answered HTTP " +
                                                     std::to_string(result.response.status)));
                return;
            }
            std::optional<Value> decoded = json::parse(result.response.body);
            if (!decoded) {
                if (failure)
                    failure(personalizationError(PersonalizationErrorCode::BadAnswer,
                                                 "The service's answer is not JSON"));
                return;
            }
            if (success) success(*decoded);
        });
}

void SocialDataSource::fetchTexts(Success success, Failure failure,
                                  Texts (*read)(const Value& answer)) {
    performRequestWithSuccess(
        [success, read](const Value& answer) {
            if (success) success(read(answer));
        },
        [failure](const Error& error) {
            if (failure) failure(error);
        });
}

KeywordsDataSource::Texts SocialDataSource::textsOfElements(const Value* list,
                                                            std::string_view key) {
    Texts texts;
    if (!list || !list->array()) return texts;
    texts.reserve(list->array()->size());
    for (const Value& element : *list->array()) {
        const Value* text = element.find(key);
        if (text && text->string()) texts.push_back(*text->string());
    }
    return texts;
}

void SocialDataSource::cancelFetch() {
    std::lock_guard lock(mutex_);
    for (const auto& cancellation : running_)
        cancellation->cancel();
}

} // namespace vantle
