#pragma once
// A command-line tool run to its end as its users run it: its arguments,
// standard input from a file, standard output and error kept, and
// variables of the environment set for the run.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vantle::test {

struct ToolRun {
    int status = -1; // the exit status; -1 when it did not exit normally
    std::string out, err;
};

// The output goes through files in scratch (a folder of the test's own).
// input names the file standard input reads (empty: nothing to read); each
// pair of environment replaces or adds that variable (an empty value sets
// it to nothing).
ToolRun runTool(const std::string& executable, const std::vector<std::string>& arguments,
                const std::filesystem::path& scratch, const std::string& input = {},
                const std::vector<std::pair<std::string, std::string>>& environment = {});

} // namespace vantle::test
