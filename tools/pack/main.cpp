// vantle-pack: builds a language pack ("resourceArchive-<tag>.jet") from a
// source folder (see PackSource.h for what the folder holds).

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "PackBuilder.h"
#include "PackProgress.h"
#include "PackSource.h"
#include "VNPrintable.h"

namespace {

namespace fs = std::filesystem;
using namespace vantle::pack;

void usage(std::FILE* out) {
    std::fputs("usage: vantle-pack [options] SOURCE_FOLDER OUTPUT\n"
               "\n"
               "Builds the language pack of SOURCE_FOLDER. OUTPUT is the pack file, or a\n"
               "folder that receives resourceArchive-<language>.jet.\n"
               "\n"
               "options:\n"
               "  --language TAG   the pack's language tag (default: the folder's name)\n"
               "  --commit TEXT    the build commit recorded in the pack (default: this build's)\n"
               "  --quiet          print nothing but errors\n"
               "  --help           show this text\n",
               out);
}

} // namespace

// Options and paths may come in any order, but exactly two paths are needed: the source folder,
// then the output. Returns 0 on success or for help, 2 for a wrong command line and 1 when
// reading, building or writing fails.
int main(int argc, char** argv) {
    std::string language, commit;
    bool quiet = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--language" || arg == "--commit") {
            // Without this test the ++i below would step onto the null pointer that ends argv. The
            // next argument is taken as the value even when it starts with "-".
            if (i + 1 == argc) {
                std::fprintf(stderr, "vantle-pack: %s needs a value\n", arg.c_str());
                return 2;
            }
            (arg == "--language" ? language : commit) = argv[++i];
        } else if (arg.starts_with("-") && arg.size() > 1) {
            std::fprintf(stderr, "vantle-pack: unknown option %s\n\n", arg.c_str());
            usage(stderr);
            return 2;
        } else {
            // A lone "-" also lands here and counts as a path.
            paths.push_back(arg);
        }
    }
    if (paths.size() != 2) {
        usage(stderr);
        return 2;
    }

    try {
        // Progress goes to stderr and the report to stdout, so the report can be redirected on its
        // own.
        PackProgress progress(quiet ? nullptr : stderr);
        const PackSource source = readPackSource(paths[0], language, &progress);
        fs::path output = paths[1];
        // Only a folder that already exists gets the file name appended: "packs" becomes
        // "packs/resourceArchive-en-US.jet" for the tag en-US, while a missing "packs" is taken as
        // the pack file itself. The tag comes from source because language is empty when the
        // option was not given.
        if (fs::is_directory(output)) output /= "resourceArchive-" + source.languageTag + ".jet";
        BuiltPack pack = buildPack(source, PackOptions{commit}, &progress);
        // The writer goes through a temporary file, so a failure leaves an
        // earlier pack as it was.
        pack.writer.write(output.string());
        // Reached only once the pack is in place, since a failed write throws past it.
        if (!quiet)
            std::printf("%s", formatReport(pack.report, output.filename().string()).c_str());
    } catch (const std::exception& e) {
        // Source errors name their file and line; write errors their path.
        std::fprintf(stderr, "vantle-pack: %s\n", vnPrintable(e.what(), true).c_str());
        return 1;
    }
    return 0;
}
