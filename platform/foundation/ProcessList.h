#pragma once
// The processes running on the machine, as the kernel lists them (/proc).

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

struct ProcessRecord {
    pid_t pid = 0;
    uid_t uid = 0;
    std::int64_t startSeconds = 0;    // start time, whole seconds since 1970
    std::string shortName;            // the kernel's short command name
    std::filesystem::path executable; // empty when the kernel does not say (another user's process)
};

class ProcessList {
public:
    virtual ~ProcessList() = default;
    // Every process, in ascending process-id order; none when the list
    // cannot be read.
    virtual std::optional<std::vector<ProcessRecord>> processes() const = 0;

    // The list the system keeps, unless another was installed.
    static std::shared_ptr<ProcessList> shared();
    static void setShared(std::shared_ptr<ProcessList> list);
};

class ProcProcessList final : public ProcessList {
public:
    explicit ProcProcessList(std::filesystem::path procRoot = "/proc");
    std::optional<std::vector<ProcessRecord>> processes() const override;

    // One process, or none when it is gone or unreadable.
    std::optional<ProcessRecord> process(pid_t pid) const;

private:
    std::optional<std::int64_t> bootTime() const;
    std::filesystem::path root_;
};

// A fixed list, for tests.
class StaticProcessList final : public ProcessList {
public:
    explicit StaticProcessList(std::optional<std::vector<ProcessRecord>> records)
        : records_(std::move(records)) {}
    std::optional<std::vector<ProcessRecord>> processes() const override { return records_; }

private:
    std::optional<std::vector<ProcessRecord>> records_;
};

} // namespace vantle
