// vantle-art: draws the pictures an art description describes into a
// bundle folder (see README.md in this folder for the format).

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "ArtDescription.h"
#include "ArtRenderer.h"

namespace {

void usage(std::FILE* out) {
    std::fputs("usage: vantle-art [options] DESCRIPTION OUTPUT_FOLDER\n"
               "\n"
               "Draws every image of DESCRIPTION, in each of its variants, as PNG files\n"
               "in OUTPUT_FOLDER. Nothing is written unless the whole description draws.\n"
               "\n"
               "options:\n"
               "  --stamp FILE   list the files written in FILE, and remove those the\n"
               "                 previous run listed there that are no longer drawn\n"
               "  --help         show this text\n",
               out);
}

} // namespace

// Exit status 0 means the pictures were written or help was shown, 2 a mistake on the command
// line, and 1 an exception while reading, drawing or writing.
int main(int argc, char** argv) {
    std::optional<std::string> stamp;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--stamp") {
            // As the last argument, --stamp has no value to take; this check keeps argv[++i] below
            // within the arguments.
            if (i + 1 == argc) {
                std::fputs("vantle-art: --stamp needs a file\n", stderr);
                return 2;
            }
            stamp = argv[++i];
        } else if (arg.starts_with("-") && arg.size() > 1) {
            std::fprintf(stderr, "vantle-art: unknown option %s\n\n", arg.c_str());
            usage(stderr);
            return 2;
        } else {
            // A lone "-" also lands here, because the option test asks for more than one
            // character, and so does an empty argument.
            paths.push_back(arg);
        }
    }
    // Counted only after the loop, so options may stand before, between or after the two paths.
    if (paths.size() != 2) {
        usage(stderr);
        return 2;
    }
    try {
        const auto description = vantle::art::readArtDescription(paths[0]);
        // The pictures are all held in memory before writeArt runs, so an error thrown while
        // reading or drawing leaves the output folder untouched.
        const auto images = vantle::art::drawArtDescription(description);
        vantle::art::writeArt(images, paths[1], stamp);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vantle-art: %s\n", error.what());
        return 1;
    }
    return 0;
}
