// The language-pack reader over arbitrary files: opening either succeeds or
// raises PlainException; every member view lies inside the file and reads
// without touching anything outside it.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzFile.h"
#include "VNDawg.h"
#include "VNException.h"
#include "VNFile.h"
#include "VNKeys.h"
#include "VNResourceArchive.h"

// Puts the input behind an in-memory file, opens it as an archive, then reads each listed member
// four ways: raw bytes, lines, JSON and word graph.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = std::make_shared<VNFile>(VNUnicodeString(fuzzInputPath(data, size)));
    std::unique_ptr<VNResourceArchive> archive;
    try {
        archive = std::make_unique<VNResourceArchive>(file);
    } catch (const Vantle::PlainException&) {
        return 0;
    }
    (void)archive->getLanguage();
    (void)archive->getGitCommit();
    unsigned sum = 0;
    for (const auto& entry : archive->entries()) {
        auto member = archive->VNFileForFileName(entry.name);
        if (!member) std::abort();
        // The sign is tested first: a start of -1 cast to 64 unsigned bits, plus a length of 1,
        // wraps to 0 and would pass the bound.
        if (member->getStartOffset() < 0 ||
            uint64_t(member->getStartOffset()) + member->getLength() > size)
            std::abort();
        const unsigned char* bytes = member->getContents();
        for (size_t i = 0; i < member->getLength(); ++i)
            sum += bytes[i];
        // Two reads must agree, so a read that changed what the next one sees aborts here. A
        // refusal still lets the JSON and graph steps run.
        try {
            auto lines = member->getLines(true, false, kVNPackMemberKey);
            auto again = member->getLines(true, false, kVNPackMemberKey);
            if (lines != again) std::abort();
        } catch (const Vantle::FileException&) {
        }
        try {
            Json::Value value;
            VNResourceArchive::parseJson(*archive, entry.name, value);
        } catch (const Vantle::FileException&) {
        }
        // No handler here: an exception from any member, graph or not, fails the run.
        VNDawg dawg(member);
        (void)dawg.validate();
        (void)dawg.contains("the", true, nullptr);
    }
    // The mask gives 0 whatever the sum.
    return int(sum & 0);
}
