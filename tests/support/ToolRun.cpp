/*
 * Spawns a tool with posix_spawn, waits for it to end and collects its exit status and both output
 * streams. Arguments and environment are first built as strings, then as null-terminated arrays of
 * pointers into those strings. The output passes through two files in the scratch folder, which
 * are read back only after the wait, when the tool has finished writing.
 */
#include "ToolRun.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

namespace vantle::test {

ToolRun runTool(const std::string& executable, const std::vector<std::string>& arguments,
                const std::filesystem::path& scratch, const std::string& input,
                const std::vector<std::pair<std::string, std::string>>& environment) {
    std::vector<std::string> argv{executable};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> cargv;
    // The pointers aim into argv, so argv must not grow or change from here until the spawn.
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const bool replaced = std::any_of(environment.begin(), environment.end(), [&](auto& kv) {
            // The "=" belongs to the match: replacing PATH drops "PATH=/bin" but keeps
            // "PATHEXT=x".
            return entry.starts_with(kv.first + "=");
        });
        if (!replaced) env.push_back(entry);
    }
    for (const auto& [name, value] : environment)
        env.push_back(name + "=" + value);
    std::vector<char*> cenv;
    for (auto& e : env)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);

    const std::string in = input.empty() ? "/dev/null" : input;
    const std::string out = (scratch / "stdout").string(), err = (scratch / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    // O_TRUNC empties the files of an earlier run, so runs that share a scratch folder leave only
    // the latest output.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ToolRun run;
    const int rc =
        posix_spawn(&pid, executable.c_str(), &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself; the result then keeps status -1 and empty
    // output.
    if (rc != 0) {
        ADD_FAILURE() << "cannot run " << executable;
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

} // namespace vantle::test
