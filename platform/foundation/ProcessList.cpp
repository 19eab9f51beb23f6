#include "ProcessList.h"

#include "SharedSlot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

namespace vantle {

namespace {

SharedSlot<ProcessList>& sharedSlot() {
    static SharedSlot<ProcessList> slot([] { return std::make_shared<ProcProcessList>(); });
    return slot;
}

std::optional<std::string> readSmallFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

template <typename T> std::optional<T> parseNumber(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::shared_ptr<ProcessList> ProcessList::shared() {
    return sharedSlot().get();
}

void ProcessList::setShared(std::shared_ptr<ProcessList> list) {
    sharedSlot().set(std::move(list));
}

ProcProcessList::ProcProcessList(std::filesystem::path procRoot) : root_(std::move(procRoot)) {}

std::optional<std::int64_t> ProcProcessList::bootTime() const {
    std::optional<std::string> stat = readSmallFile(root_ / "stat");
    if (!stat) return std::nullopt;
    std::istringstream in(*stat);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("btime ", 0) == 0)
            return parseNumber<std::int64_t>(std::string_view(line).substr(6));
    }
    return std::nullopt;
}

std::optional<ProcessRecord> ProcProcessList::process(pid_t pid) const {
    std::optional<std::int64_t> boot = bootTime();
    if (!boot) return std::nullopt;
    std::filesystem::path dir = root_ / std::to_string(pid);
    std::optional<std::string> stat = readSmallFile(dir / "stat");
    if (!stat) return std::nullopt;
    // "pid (comm) state ppid ..." where comm may itself hold spaces and
    // parentheses: it ends at the last ")".
    std::size_t open = stat->find('(');
    std::size_t close = stat->rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return std::nullopt;
    ProcessRecord record;
    record.pid = pid;
    record.shortName = stat->substr(open + 1, close - open - 1);
    std::istringstream fields(stat->substr(close + 1));
    std::string field;
    // Field 22 of the line (start time in clock ticks since boot) is the
    // 20th after the command name.
    for (int i = 0; i < 20 && fields >> field; ++i) {
    }
    std::optional<std::uint64_t> ticks = parseNumber<std::uint64_t>(field);
    long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (!ticks || ticksPerSecond <= 0) return std::nullopt;
    record.startSeconds =
        *boot + static_cast<std::int64_t>(*ticks / static_cast<std::uint64_t>(ticksPerSecond));

    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return std::nullopt;
    record.uid = st.st_uid;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink(dir / "exe", ec);
    if (!ec) record.executable = exe;
    return record;
}

std::optional<std::vector<ProcessRecord>> ProcProcessList::processes() const {
    std::error_code ec;
    std::filesystem::directory_iterator it(root_, ec);
    if (ec) return std::nullopt;
    std::vector<pid_t> pids;
    for (std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return std::nullopt;
        if (auto pid = parseNumber<pid_t>(it->path().filename().string()); pid && *pid > 0)
            pids.push_back(*pid);
    }
    std::sort(pids.begin(), pids.end());
    std::vector<ProcessRecord> records;
    records.reserve(pids.size());
    // A process that ends while the list is read simply drops out.
    for (pid_t pid : pids)
        if (auto record = process(pid)) records.push_back(std::move(*record));
    return records;
}

} // namespace vantle
