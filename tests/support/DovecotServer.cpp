/*
 * Runs a private dovecot for a test, from its certificate and configuration to its shutdown. The
 * constructor prepares folders and a certificate, then makes up to three attempts, each picking a
 * port, writing the configuration and starting the server until a TLS client is greeted. The order
 * matters, since the configuration names the certificate files and the port. save() runs doveadm
 * against the same configuration file. pid_ is positive only while there is a child still to be
 * reaped, and stop() relies on that.
 */
#include "DovecotServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace vantle::test {

namespace {

using Clock = std::chrono::steady_clock;

// Folders are tried in PATH order, then the fixed ones; empty PATH entries are skipped. The result
// is an empty string when no folder has the program.
std::string findProgram(const std::string& name) {
    std::vector<std::string> folders;
    if (const char* path = std::getenv("PATH")) {
        std::stringstream stream(path);
        for (std::string folder; std::getline(stream, folder, ':');)
            if (!folder.empty()) folders.push_back(folder);
    }
    // Daemons live in sbin, which a plain user's PATH may leave out.
    folders.insert(folders.end(), {"/usr/sbin", "/usr/bin", "/sbin"});
    for (const std::string& folder : folders) {
        std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Starts a program with stdin from `input` (or /dev/null) and its output
// appended to `output`. The child is sent SIGTERM should the thread that
// started it die, so a test that crashes leaves no dovecot behind.
pid_t spawn(const std::string& program, const std::vector<std::string>& arguments, const std::string& input,
            const std::string& output) {
    // Built before the fork, because allocating in the child could block on a lock that another
    // thread held at that moment. The pointers borrow from the caller's strings, which outlive the
    // call.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const char* inputPath = input.empty() ? "/dev/null" : input.c_str();
    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid != 0) return pid; // the parent, or -1
    // In the child only async-signal-safe calls until exec.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no signal would ever come; a changed parent id
    // reveals that case.
    if (::getppid() != parent) ::_exit(127);
    int in = ::open(inputPath, O_RDONLY | O_CLOEXEC);
    // Appending keeps the output of earlier attempts and earlier doveadm runs in the same log.
    int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // A failure here or in execve shows only as exit status 127, since the caller already has a
    // valid pid by then.
    if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(127);
    for (int fd = 0; fd <= 2; ++fd) ::fcntl(fd, F_SETFD, 0); // dup2 onto itself keeps close-on-exec
    ::execve(program.c_str(), argv.data(), environ);
    ::_exit(127);
}

// Gives the exit code, or -1 when the child was ended by a signal or cannot be waited for. An
// interrupted wait is resumed.
int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The address leaves the port at zero, so the kernel picks one and getsockname reads it back.
// Closing the socket gives up the claim on it.
std::uint16_t freePort() {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("dovecot: no free port on 127.0.0.1");
    ::close(s);
    return ntohs(address.sin_port);
}

// A file that cannot be opened reads as empty, so log() also works before dovecot has written
// anything.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("dovecot: cannot write " + path.string());
}

bool isIPAddress(const std::string& name) {
    unsigned char buffer[16];
    return ::inet_pton(AF_INET, name.c_str(), buffer) == 1 || ::inet_pton(AF_INET6, name.c_str(), buffer) == 1;
}

// The names go into dovecot's configuration; the numbers go to chown and first_valid_uid.
struct Identity {
    std::string user;
    std::string group;
    uid_t uid;
    gid_t gid;
};

// Whom mail belongs to: dovecot refuses to serve mail as root, so root's
// servers hand it to the system's mail user; a plain user keeps it.
Identity mailOwner() {
    uid_t uid = ::geteuid();
    const passwd* entry = uid == 0 ? ::getpwnam("mail") : ::getpwuid(uid);
    if (!entry) throw std::runtime_error("dovecot: no user to own the mail");
    const group* g = ::getgrgid(entry->pw_gid);
    // A group id without a name is passed on as its number in text.
    return {entry->pw_name, g ? g->gr_name : std::to_string(entry->pw_gid), entry->pw_uid, entry->pw_gid};
}

} // namespace

bool DovecotServer::isAvailable() { return !findProgram("dovecot").empty() && !findProgram("doveadm").empty(); }

DovecotServer::DovecotServer(Options options) {
    if (!isAvailable()) throw std::runtime_error("dovecot: not installed (Debian package dovecot-imapd)");
    // dovecot's processes run as other users and must pass through the folder.
    std::filesystem::permissions(dir_.path(), std::filesystem::perms(0711));
    for (const char* folder : {"run", "state", "log"}) std::filesystem::create_directory(dir_ / folder);
    std::filesystem::create_directory(dir_ / "home");
    Identity owner = mailOwner();
    // For a plain user the owner is that same user, so the chown changes nothing; for root it
    // hands the folder to the mail user.
    if (::chown((dir_ / "home").c_str(), owner.uid, owner.gid) != 0 ||
        ::chmod((dir_ / "home").c_str(), 0700) != 0)
        throw std::runtime_error("dovecot: cannot hand the mail folder to " + owner.user);
    // Made once, as the retries change only the port and the configuration that names it.
    writeCertificate(options.certificateNames);
    // A port found free may be taken before dovecot binds it: try again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = freePort();
        writeConfiguration(options.introspectionURL, options.markSentFolder);
        // A failed start may leave dovecot running after the deadline, hence the stop() that
        // follows. If it exited by itself, pid_ is already -1 and stop() does nothing.
        if (start()) return;
        stop();
    }
    // The destructor does not run when a constructor throws, so the child must already be stopped
    // here; dir_ still removes its folder.
    throw std::runtime_error("dovecot did not start:\n" + log());
}

// The body runs before dir_ is destroyed, so dovecot has ended before its folder is removed.
DovecotServer::~DovecotServer() { stop(); }

void DovecotServer::writeCertificate(const std::vector<std::string>& names) {
    certificateFile_ = dir_ / "server.crt";
    keyFile_ = dir_ / "server.key";
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    if (!key || !certificate) throw std::runtime_error("dovecot: cannot make a key");
    // The version field counts from zero: 2 means X.509 version 3, which extensions need.
    X509_set_version(certificate.get(), 2);
    // The mask keeps the low 31 bits, so the serial number cannot be negative.
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), static_cast<long>(Clock::now().time_since_epoch().count() & 0x7fffffff));
    // Starting an hour back leaves room for a client whose clock runs behind.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 2 * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    std::string commonName = names.empty() ? "dovecot test" : names.front();
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    // Issuer equals subject because the certificate signs itself. The name is copied here, so the
    // common name must be added first.
    X509_set_issuer_name(certificate.get(), name);
    std::string alternatives;
    for (const std::string& entry : names) {
        if (!alternatives.empty()) alternatives += ",";
        alternatives += (isIPAddress(entry) ? "IP:" : "DNS:") + entry;
    }
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate.get(), certificate.get(), nullptr, nullptr, 0);
    // CA:TRUE and keyCertSign let a client load this same certificate as its CA file.
    std::vector<std::pair<int, std::string>> extensions{{NID_basic_constraints, "critical,CA:TRUE"},
                                                        {NID_key_usage, "critical,digitalSignature,keyCertSign"}};
    if (!alternatives.empty()) extensions.emplace_back(NID_subject_alt_name, alternatives);
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
        if (!extension) throw std::runtime_error("dovecot: bad certificate extension " + value);
        // The certificate stores a copy, so the extension still has to be freed here.
        X509_add_ext(certificate.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers everything set above; a later change would
    // invalidate it.
    if (!X509_sign(certificate.get(), key.get(), EVP_sha256())) throw std::runtime_error("dovecot: cannot sign");

    auto writePEM = [](const std::filesystem::path& path, auto write) {
        std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "w"), std::fclose);
        if (!file || !write(file.get())) throw std::runtime_error("dovecot: cannot write " + path.string());
    };
    writePEM(certificateFile_, [&](FILE* f) { return PEM_write_X509(f, certificate.get()) == 1; });
    // Without a cipher the key is written unencrypted, so dovecot needs no passphrase to read it.
    writePEM(keyFile_, [&](FILE* f) {
        return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    });
    ::chmod(keyFile_.c_str(), 0600);
    ::chmod(certificateFile_.c_str(), 0644);
}

// Reads port_, certificateFile_ and keyFile_, so those must be set first. Each attempt overwrites
// both files.
void DovecotServer::writeConfiguration(const std::string& introspectionURL, bool markSentFolder) {
    Identity owner = mailOwner();
    const std::string dir = dir_.path().string();
    // dovecot takes the user's name from the reply's "email" field and accepts the token only when
    // "active" is true.
    writeText(dir_ / "oauth2.conf.ext",
              "introspection_mode = post\n"
              "introspection_url = " + introspectionURL + "\n"
              "username_attribute = email\n"
              "active_attribute = active\n"
              "active_value = true\n");
    // A "<" before a path makes dovecot read the value from that file. Port 0 turns the plain imap
    // listener off, leaving imaps on port_. first_valid_uid is lowered to the mail owner because a
    // system user's id can be below dovecot's usual minimum. User "ann" gets home/ann/Maildir
    // under the folder, and allow_all_users lets save() name a user without a token to check.
    std::ostringstream config;
    config << "base_dir = " << dir << "/run\n"
           << "state_dir = " << dir << "/state\n"
           << "log_path = " << dir << "/log/dovecot.log\n"
           << "info_log_path = " << dir << "/log/dovecot.log\n"
           << "protocols = imap\n"
           << "listen = 127.0.0.1\n"
           << "ssl = required\n"
           << "ssl_cert = <" << certificateFile_.string() << "\n"
           << "ssl_key = <" << keyFile_.string() << "\n"
           << "disable_plaintext_auth = yes\n"
           << "auth_mechanisms = xoauth2\n"
           // Refused sign-ins answer at once, not after the usual delay.
           << "auth_failure_delay = 0\n"
           << "first_valid_uid = " << owner.uid << "\n"
           << "mail_location = maildir:~/Maildir\n"
           << "passdb {\n  driver = oauth2\n  mechanisms = xoauth2\n  args = " << dir << "/oauth2.conf.ext\n}\n"
           << "userdb {\n  driver = static\n  args = uid=" << owner.user << " gid=" << owner.group << " home=" << dir
           << "/home/%u allow_all_users=yes\n}\n"
           << "namespace inbox {\n  inbox = yes\n  separator = /\n"
           << "  mailbox Sent {\n" << (markSentFolder ? "    special_use = \\Sent\n" : "") << "    auto = create\n  }\n}\n"
           << "service imap-login {\n  inet_listener imap {\n    port = 0\n  }\n"
           << "  inet_listener imaps {\n    address = 127.0.0.1\n    port = " << port_ << "\n    ssl = yes\n  }\n";
    // Only root may chroot, so a plain user's login service gets an empty setting. It belongs to
    // the service block still open here.
    if (::geteuid() != 0) config << "  chroot =\n";
    config << "}\n"
           // Nor do refused sign-ins slow the next ones down.
           << "service anvil {\n  unix_listener anvil-auth-penalty {\n    mode = 0\n  }\n";
    if (::geteuid() != 0) config << "  chroot =\n";
    config << "}\n";
    // Without root dovecot cannot switch users, so its internal and login users are both set to
    // the current one.
    if (::geteuid() != 0)
        config << "default_internal_user = " << owner.user << "\n"
               << "default_internal_group = " << owner.group << "\n"
               << "default_login_user = " << owner.user << "\n";
    configFile_ = dir_ / "dovecot.conf";
    writeText(configFile_, config.str());
}

bool DovecotServer::start() {
    // With -F dovecot stays in the foreground, so pid_ is the master process itself; waitpid and
    // kill would otherwise aim at a launcher that has already exited.
    pid_ = spawn(findProgram("dovecot"), {"-F", "-c", configFile_.string()}, {}, (dir_ / "log" / "stdout.log").string());
    if (pid_ < 0) return false;
    return waitForGreeting();
}

// dovecot's port opens before its sign-in service is ready; the greeting
// after the TLS handshake comes only once it is.
bool DovecotServer::waitForGreeting() {
    // A client context does not verify the server by default, so the self-signed certificate does
    // not stop the handshake.
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    if (!context) return false;
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        int status = 0;
        // A match means the child is now reaped. pid_ must be cleared, or stop() could signal a
        // number the system has given to another process.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false; // dovecot gave up (a taken port, a bad setting)
        }
        int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port_);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Two seconds per read or write, so a connection that is accepted but never answered
        // cannot hold up the loop.
        timeval patience{2, 0};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        bool greeted = false;
        if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context.get()), SSL_free);
            // The SSL object does not take over the socket, which is why it is closed separately
            // below.
            SSL_set_fd(ssl.get(), s);
            char line[256];
            int n = SSL_connect(ssl.get()) == 1 ? SSL_read(ssl.get(), line, sizeof line - 1) : 0;
            // The length test comes first, so a negative result from SSL_read is never turned into
            // a size. "* OK" opens an IMAP greeting; "* BYE" would not count.
            greeted = n > 4 && std::string(line, static_cast<std::size_t>(n)).rfind("* OK", 0) == 0;
            if (greeted) SSL_shutdown(ssl.get());
        }
        ::close(s);
        if (greeted) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void DovecotServer::stop() {
    // Makes repeated calls harmless. It also matters for kill, where -1 would address every
    // process the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // dovecot stops its processes and exits in about a second.
    auto deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        // SIGKILL cannot be caught, so the blocking wait that follows it does end.
        if (Clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
}

void DovecotServer::save(const std::string& user, const std::string& folder, const std::string& message) {
    // The counter gives each message a file of its own: message-1.eml, then message-2.eml.
    auto file = dir_ / ("message-" + std::to_string(++messages_) + ".eml");
    writeText(file, message);
    pid_t pid = spawn(findProgram("doveadm"), {"-c", configFile_.string(), "save", "-u", user, "-m", folder},
                      file.string(), (dir_ / "log" / "doveadm.log").string());
    // Waiting for doveadm means the message is stored on return, and successive calls keep their
    // order. A failed fork is reported like a failed run.
    int status = pid < 0 ? -1 : waitFor(pid);
    // Removed before the status is checked, so a failure leaves no message file behind.
    std::filesystem::remove(file);
    if (status != 0) throw std::runtime_error("doveadm save failed:\n" + readAll(dir_ / "log" / "doveadm.log"));
}

std::string DovecotServer::log() const {
    return readAll(dir_ / "log" / "dovecot.log") + readAll(dir_ / "log" / "stdout.log");
}

} // namespace vantle::test
