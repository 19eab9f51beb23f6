#pragma once
// The npm object store s3rver (pinned in tests/peers), started on 127.0.0.1
// on a port of its own choosing with a fresh data folder and one bucket, and
// ended with SIGTERM (SIGKILL when it has not gone after 5 s). It checks a
// v4 request's access key id but not its signature; FakeObjectStore proves
// the signing.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <thread>

namespace vantle::test {

class S3rver {
public:
    static constexpr const char* kAccessKeyId = "S3RVER";
    static constexpr const char* kSecretAccessKey = "S3RVER";

    // Throws std::runtime_error when it cannot be started.
    S3rver(const std::filesystem::path& dataDirectory, const std::string& bucket);
    ~S3rver();
    S3rver(const S3rver&) = delete;
    S3rver& operator=(const S3rver&) = delete;

    std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }

    // Where install-deps.sh put it.
    static std::filesystem::path script();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    int port_ = 0;
    std::thread drain_;
};

} // namespace vantle::test
