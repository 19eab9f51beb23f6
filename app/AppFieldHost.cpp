#include "AppFieldHost.h"

#include <Log.h>
#include <UISeconds.h>

#include <utility>

namespace vantle {

namespace {
constexpr const char* kLogCategory = "text-input";

const UITextField* fieldOf(const Notification& notification) {
    return static_cast<const UITextField*>(notification.sender);
}
} // namespace

AppFieldHost& AppFieldHost::shared() {
    // Never destroyed: the connection's thread may still post while the
    // process's other statics go away; stop() is what ends it.
    static AppFieldHost* host = new AppFieldHost;
    return *host;
}

AppFieldHost::AppFieldHost(RunLoop& loop) : loop_(loop), client_(loop) {
    client_.setDelegate(this);
}

AppFieldHost::~AppFieldHost() {
    stop();
    client_.setDelegate(nullptr);
}

void AppFieldHost::start(std::filesystem::path socket) {
    socket_ = std::move(socket);
    if (started_) return;
    started_ = true;
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    centre.addObserver(this, UITextFieldTextDidBeginEditingNotification,
                       [this](const Notification& n) { fieldBegan(fieldOf(n)); });
    centre.addObserver(this, UITextFieldTextDidEndEditingNotification,
                       [this](const Notification& n) { fieldEnded(fieldOf(n)); });
    centre.addObserver(this, UITextFieldTextDidChangeNotification,
                       [this](const Notification& n) { fieldChanged(fieldOf(n)); });
    centre.addObserver(this, kTextFieldTextWasSetNotification,
                       [this](const Notification& n) { fieldChanged(fieldOf(n)); });
}

void AppFieldHost::stop() {
    if (!started_) return;
    started_ = false;
    NotificationCenter::defaultCenter().removeObserver(this);
    retry_.cancel();
    client_.blur();
    client_.disconnect();
    document_.reset();
    field_.reset();
    fieldAddress_ = nullptr;
}

void AppFieldHost::fieldBegan(const UITextField* field) {
    if (!field) return;
    // The notice comes from the field itself, which lives in a shared_ptr.
    auto shared = std::dynamic_pointer_cast<UITextField>(
        const_cast<UITextField*>(field)->shared_from_this());
    if (!shared) return;
    client_.blur();
    field_ = shared;
    fieldAddress_ = field;
    document_ = std::make_unique<HostDocument>(loop_, field->traits());
    document_->setText(field->text());
    client_.focus(*document_);
    if (!client_.isConnected()) connect();
}

void AppFieldHost::fieldEnded(const UITextField* field) {
    if (!field || field != fieldAddress_) return;
    retry_.cancel();
    client_.blur();
    document_.reset();
    field_.reset();
    fieldAddress_ = nullptr;
}

void AppFieldHost::fieldChanged(const UITextField* field) {
    if (!field || field != fieldAddress_ || !document_) return;
    if (document_->text() != field->text()) document_->setText(field->text());
}

void AppFieldHost::connect() {
    if (client_.isConnected() || !document_) return;
    if (MaybeError error = client_.connect(socket_)) {
        if (!failureLogged_)
            log(LogLevel::Debug, kLogCategory,
                "no keyboard serves text input yet (" + error->description + "); trying again");
        failureLogged_ = true;
        scheduleRetry();
        return;
    }
    failureLogged_ = false;
    retry_.cancel();
    log(LogLevel::Info, kLogCategory, "connected to the keyboard serving text input");
}

void AppFieldHost::scheduleRetry() {
    retry_.cancel();
    retry_ = loop_.postAfter(durationFromSeconds(kRetrySeconds), [this] { connect(); });
}

void AppFieldHost::textInputDidEdit() {
    auto field = field_.lock();
    if (!field || !document_ || field->text() == document_->text()) return;
    // The keyboard's typing reaches the app as the user's.
    field->setText(document_->text());
    field->sendActionsForControlEvents(UIControlEventEditingChanged);
    NotificationCenter::defaultCenter().post(
        Notification{UITextFieldTextDidChangeNotification, Value(), Value(), field.get()});
}

void AppFieldHost::textInputDidDisconnect() {
    log(LogLevel::Info, kLogCategory, "the keyboard serving text input went away");
    if (document_) scheduleRetry();
}

} // namespace vantle
