/*
 * Scores a language pack by typing phrases in child processes, and writes copies of a pack that
 * differ in their settings. scorePhrases() cuts the phrases into chunks, forks a worker for each
 * and keeps up to options.jobs of them running; a worker sends its counts as text through a pipe,
 * and addChunk() sums them by noise level. Since counts are summed, the order in which workers end
 * does not affect the result. PackVariants keeps a pack's members in memory, so write() can be
 * called repeatedly without reading the source pack again.
 */
#include "SettingsScoring.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <json/writer.h>

#include "BenchMetrics.h"
#include "BenchRun.h"
#include "PackSource.h"
#include "PackWriter.h"
#include "Typist.h"
#include "VNFile.h"
#include "VNResourceArchive.h"

namespace vantle::tune {

namespace {

// PackVariants reads the settings under this name, and write() leaves out the old member by the
// same name before adding the new one, so a variant does not end up with both.
constexpr const char* kSettingsMember = "engine/settings.json.xxx";

// --- One chunk, in its own process ----------------------------------------------

// The chunk's counts, one line a level: words, correct, top-3 hits,
// reference characters, character errors.
std::string typeChunk(const std::filesystem::path& pack, const Phrase* first, size_t count,
                      const ScoringOptions& options) {
    // The lines follow the order of options.noise, and scorePhrases() builds its scores in that
    // order too; addChunk() matches them by position alone, as sigma is not sent.
    std::ostringstream out;
    for (double sigma : options.noise) {
        // Each level starts over with a newly loaded typist and an empty tally. The phrase's own
        // index is passed on below, not its position in the chunk.
        vantle::bench::forgetLearnedWords();
        vantle::tools::Typist typist;
        typist.load(pack.string());
        vantle::bench::LevelTally tally;
        tally.sigma = sigma;
        for (size_t i = 0; i < count; ++i)
            vantle::bench::typePhrase(typist, first[i].text, first[i].index, options.seed, tally);
        out << tally.words << ' ' << tally.correct << ' ' << tally.top3 << ' '
            << tally.referenceCharacters << ' ' << tally.characterErrors << '\n';
    }
    return out.str();
}

// A write may take only part of the text, so it resumes at the first unsent byte. An error ends it
// quietly, and the reader just gets a shorter text.
void writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Reads until the end of the stream, which comes only once every copy of the pipe's write end is
// closed.
std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buffer, static_cast<size_t>(n));
    }
}

// The parent's record of a child. output is the read end of its pipe, which scorePhrases() closes
// after the child has been reaped.
struct Worker {
    pid_t pid = -1;
    size_t chunk = 0;
    int output = -1;
};

// Returns in the parent only; the child leaves through _exit(). Nothing reads the pipe while the
// worker runs, so its whole output has to fit in the pipe's buffer.
Worker startWorker(const std::filesystem::path& pack, const std::vector<Phrase>& phrases,
                   size_t chunk, const ScoringOptions& options) {
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    // Text still buffered at the fork would be copied into the child and could be written twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        // close() may overwrite errno, so it is saved first.
        int e = errno;
        close(fds[0]);
        close(fds[1]);
        throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(e));
    }
    if (pid == 0) {
        close(fds[0]);
        // The engine prints its notices on standard output, which is the
        // tool's report.
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        int status = 0;
        try {
            // The last chunk may be short: with 10 phrases in chunks of 4, chunk 2 begins at 8 and
            // takes min(4, 2) = 2.
            size_t begin = chunk * options.chunkPhrases;
            size_t count = std::min(options.chunkPhrases, phrases.size() - begin);
            writeAll(fds[1], typeChunk(pack, phrases.data() + begin, count, options));
        } catch (const std::exception& e) {
            // An exception cannot cross the process boundary, so its message travels as text with
            // a prefix that addChunk() recognises and throws again.
            writeAll(fds[1], std::string("error ") + e.what() + "\n");
            status = 1;
        }
        close(fds[1]);
        // _exit() skips the exit handlers and stdio buffers inherited from the parent, which are
        // the parent's to run and flush.
        _exit(status);
    }
    // Must happen before the next fork: a write end left open here would keep readAll() waiting
    // forever, and later workers would inherit it.
    close(fds[1]);
    return {pid, chunk, fds[0]};
}

void addChunk(Scores& scores, const std::string& output, size_t chunk) {
    if (output.starts_with("error ")) {
        std::string message = output.substr(6);
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        throw std::runtime_error(message);
    }
    std::istringstream in(output);
    for (vantle::bench::LevelTally& level : scores) {
        // The five counts are read in the order typeChunk() prints them; a change to one needs the
        // same change in the other. Levels before a failed read are already added, but
        // scorePhrases() then throws, so partial sums are not returned.
        size_t counts[5];
        for (size_t& c : counts)
            if (!(in >> c))
                throw std::runtime_error("the worker of chunk " + std::to_string(chunk) +
                                         " ended without its counts");
        level.words += counts[0];
        level.correct += counts[1];
        level.top3 += counts[2];
        level.referenceCharacters += counts[3];
        level.characterErrors += counts[4];
    }
}

} // namespace

// Every noise level weighs the same, however many words it has: accuracies of 0.9 and 0.7 give
// 0.8. No levels give 0.
double meanWordAccuracy(const Scores& scores) {
    if (scores.empty()) return 0;
    double sum = 0;
    for (const vantle::bench::LevelTally& level : scores)
        sum += level.wordAccuracy();
    return sum / static_cast<double>(scores.size());
}

// --- Pack variants -----------------------------------------------------------------

PackVariants::PackVariants(const std::filesystem::path& pack) : path_(pack) {
    try {
        auto file = std::make_shared<VNFile>(VNUnicodeString(pack.string()));
        VNResourceArchive archive(file);
        gitCommit_ = archive.getGitCommit();
        languageTag_ = archive.getLanguageCode();
        languageNumbers_[0] = archive.getLanguageNumber(0);
        languageNumbers_[1] = archive.getLanguageNumber(1);
        version_[0] = archive.getJetMajor();
        version_[1] = archive.getJetMinor();
        // The members in the order they are stored.
        std::vector<VNFileEntry> entries = archive.entries();
        // write() hands the members to the writer in this order, so the sort carries the stored
        // order over; the settings are the exception and go last.
        std::sort(entries.begin(), entries.end(),
                  [](const VNFileEntry& a, const VNFileEntry& b) { return a.offset < b.offset; });
        for (const VNFileEntry& entry : entries) {
            std::shared_ptr<VNFile> member = archive.VNFileForFileName(entry.name);
            const char* bytes = reinterpret_cast<const char*>(member->getContents());
            members_.push_back({entry.name, std::string(bytes, entry.length)});
        }
        // A pack whose settings cannot be parsed is still accepted, with null settings.
        if (!VNResourceArchive::parseJson(archive, kSettingsMember, settings_))
            settings_ = Json::Value();
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot read the language pack " + pack.string() + ": " +
                                 e.what());
    }
}

void PackVariants::write(const Json::Value& settings, const std::filesystem::path& path) const {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    // The same checks and the same one-line form as vantle-pack's.
    std::string compact =
        vantle::pack::compactSettings(Json::writeString(builder, settings), "tuned settings");
    vantle::pack::PackWriter writer;
    writer.setInfo(gitCommit_, languageTag_, languageNumbers_[0], languageNumbers_[1]);
    writer.setVersion(version_[0], version_[1]);
    for (const Member& member : members_)
        if (member.name != kSettingsMember) writer.addRawMember(member.name, member.bytes);
    writer.addMember(kSettingsMember, compact);
    writer.write(path.string());
}

// --- Scoring -------------------------------------------------------------------------

Scores scorePhrases(const std::filesystem::path& pack, const std::vector<Phrase>& phrases,
                    const ScoringOptions& options,
                    const std::function<void(size_t done, size_t total)>& progress) {
    if (options.chunkPhrases == 0) throw std::invalid_argument("chunks need at least one phrase");
    Scores scores;
    for (double sigma : options.noise) {
        scores.emplace_back();
        scores.back().sigma = sigma;
    }
    // Rounds up, so 10 phrases in chunks of 4 make (10 + 3) / 4 = 3 chunks. No phrases make no
    // chunks, and the zeroed scores are returned.
    const size_t chunks = (phrases.size() + options.chunkPhrases - 1) / options.chunkPhrases;
    const size_t jobs = std::max<size_t>(1, options.jobs);
    // Keyed by pid because waitpid() reports whichever child ends first.
    std::map<pid_t, Worker> running;
    size_t next = 0;
    size_t done = 0;
    std::string failure;
    // After a failure no new worker starts, but the loop goes on until those still running are
    // reaped and their pipes closed.
    while (!running.empty() || (failure.empty() && next < chunks)) {
        while (failure.empty() && next < chunks && running.size() < jobs) {
            try {
                Worker worker = startWorker(pack, phrases, next, options);
                running.emplace(worker.pid, worker);
                ++next;
            } catch (const std::exception& e) {
                failure = e.what();
            }
        }
        // Reached when a start failed with nothing else running; there is no child to wait for.
        if (running.empty()) break;
        int status = 0;
        pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;
            failure = std::string("lost the workers: ") + std::strerror(errno);
            break;
        }
        auto found = running.find(pid);
        // waitpid(-1) takes any child of this process, so one that was not started here is passed
        // over.
        if (found == running.end()) continue;
        Worker worker = found->second;
        running.erase(found);
        // The worker has ended, so its few lines are all in the pipe.
        std::string output = readAll(worker.output);
        close(worker.output);
        // The first failure is the one reported; what the remaining workers return, including
        // those stopped below, is dropped.
        if (!failure.empty()) continue;
        try {
            // A status of 1 with an "error " text passes this test, so that addChunk() throws the
            // worker's own message instead of the general one.
            if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && !output.starts_with("error ")))
                throw std::runtime_error("the worker of chunk " + std::to_string(worker.chunk) +
                                         (WIFSIGNALED(status)
                                              ? " was killed by signal " +
                                                    std::to_string(WTERMSIG(status))
                                              : " failed"));
            addChunk(scores, output, worker.chunk);
        } catch (const std::exception& e) {
            failure = e.what();
            // The rest would only be thrown away.
            for (const auto& [other, w] : running)
                kill(other, SIGTERM);
            continue;
        }
        // Counts chunks, not phrases, and only those whose counts were added.
        ++done;
        if (progress) progress(done, chunks);
    }
    if (!failure.empty()) throw std::runtime_error(failure);
    return scores;
}

} // namespace vantle::tune
