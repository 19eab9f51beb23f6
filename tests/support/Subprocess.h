#pragma once
// A child process for tests of state shared between processes: started
// from an executable with arguments, its stdin and stdout connected to the
// test. The child inherits the environment (VANTLE_HOME included).

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace vantle::test {

class Subprocess {
public:
    Subprocess(const std::string& executable, const std::vector<std::string>& arguments);
    ~Subprocess();
    Subprocess(const Subprocess&) = delete;
    Subprocess& operator=(const Subprocess&) = delete;

    pid_t pid() const { return pid_; }
    // One line of the child's output without its newline; none at its end.
    std::optional<std::string> readLine();
    // Closing the child's stdin is how tests tell a waiting child to finish.
    void closeInput();
    // Waits for the child and returns its exit status (-1 when it did not exit normally).
    int wait();

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffered_;
    std::optional<int> status_;
};

// Runs a child to its end; returns its exit status.
int runToEnd(const std::string& executable, const std::vector<std::string>& arguments);

} // namespace vantle::test
