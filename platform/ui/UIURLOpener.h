#pragma once
// Opening an address outside the app — a web page in the browser, a mail
// draft — the way the system hands a URL to whichever program serves its
// scheme. The standard opener runs the configured command
// ($VANTLE_OPEN_COMMAND, else xdg-open) with the URL as its one argument and
// no shell between, so nothing in the URL is ever read as a command.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

class UIURLOpener {
public:
    virtual ~UIURLOpener() = default;
    // True when the URL was handed on.
    virtual bool open(const std::string& url) = 0;
};

// Starts the command and does not wait for it; the child is reaped when it
// ends.
class UICommandURLOpener final : public UIURLOpener {
public:
    explicit UICommandURLOpener(std::string command);
    bool open(const std::string& url) override;
    const std::string& command() const { return command_; }

private:
    std::string command_;
};

// Writes the URL to the app's log only: what a run without a desktop does
// unless a command was configured.
class UILoggingURLOpener final : public UIURLOpener {
public:
    bool open(const std::string& url) override;
};

class UIRecordingURLOpener final : public UIURLOpener {
public:
    bool open(const std::string& url) override;
    std::vector<std::string> opened() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
};

// The opener a program starts with: the configured command when
// $VANTLE_OPEN_COMMAND is set; else xdg-open, or the log when the program
// runs without a desktop.
std::shared_ptr<UIURLOpener> makeDefaultURLOpener(bool headless);

// "scheme:" as RFC 3986 spells it (a letter, then letters, digits, "+", "-"
// or "."), followed by something; the lower-cased scheme, or empty.
std::string urlScheme(std::string_view url);

} // namespace vantle
