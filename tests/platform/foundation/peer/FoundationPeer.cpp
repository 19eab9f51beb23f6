// The other process of the foundation's cross-process tests.
//   defaults <file> <prefix> <count>   writes <prefix>0 .. <prefix>N-1 into a store
//   increment <file> <count>           adds 1 to the number in a file, coordinated, N times
//   hold <file>                        holds the file's write coordination until stdin closes

#include <FileCoordinator.h>
#include <FileSystem.h>
#include <UserDefaults.h>
#include <Value.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace vantle;

// The read and the write share one coordinated call. With separate calls, two processes could both
// read 4 and both write 5, losing an increment.
int increment(const std::filesystem::path& file) {
    FileCoordinator coordinator;
    // Stays false if the accessor is not run, so that case also returns 1.
    bool ok = false;
    MaybeError error = coordinator.coordinateReadingAndWriting(
        file, FileCoordinator::ReadingWithoutChanges, file, FileCoordinator::WritingForReplacing,
        [&](const std::filesystem::path& r, const std::filesystem::path& w) {
            // A file that can't be read counts as 0, so the first increment writes 1.
            std::string text = fs::readFile(r).value_or("0");
            long n = std::strtol(text.c_str(), nullptr, 10);
            // writeFile returns an error that tests true on failure, hence the negation.
            ok = !fs::writeFile(w, std::to_string(n + 1), true);
        });
    return !error && ok ? 0 : 1;
}

// Exits with 0 when the command succeeded, 1 when an operation failed, and 2 when the command or
// its argument count is not recognised.
int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::string command = argv[1];
    std::filesystem::path file = argv[2];
    if (command == "defaults" && argc == 5) {
        UserDefaults store(file);
        int count = std::atoi(argv[4]);
        // Prefix "k" and count 3 store k0=0, k1=1 and k2=2. The first failed write ends the run
        // with 1, leaving the earlier keys written.
        for (int i = 0; i < count; ++i)
            if (store.setObject(std::string(argv[3]) + std::to_string(i), Value(i))) return 1;
        return 0;
    }
    if (command == "increment" && argc == 4) {
        int count = std::atoi(argv[3]);
        for (int i = 0; i < count; ++i)
            if (increment(file) != 0) return 1;
        return 0;
    }
    if (command == "hold") {
        FileCoordinator coordinator;
        MaybeError error = coordinator.coordinateWriting(file, FileCoordinator::WritingForReplacing,
                                                         [](const std::filesystem::path&) {
                                                             std::puts("holding");
                                                             // Stdout to a pipe is buffered in full, so without
                                                             // the flush a waiting parent would not see the line
                                                             // while the file is held.
                                                             std::fflush(stdout);
                                                             char c;
                                                             // Input bytes are discarded; end of input or a read
                                                             // error ends the loop, and returning from the
                                                             // accessor ends the coordination.
                                                             while (::read(0, &c, 1) > 0) {
                                                             }
                                                         });
        return error ? 1 : 0;
    }
    return 2;
}
