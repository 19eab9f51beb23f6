#pragma once
// The fuzz input as a file that VNFile can open by path: one in-memory file
// per process, rewritten for every input.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

inline std::string fuzzInputPath(const uint8_t* data, size_t size) {
    static int fd = memfd_create("vantle-fuzz", 0);
    if (fd < 0) std::abort();
    if (ftruncate(fd, 0) != 0) std::abort();
    size_t done = 0;
    while (done < size) {
        ssize_t wrote = pwrite(fd, data + done, size - done, off_t(done));
        if (wrote <= 0) std::abort();
        done += size_t(wrote);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}
