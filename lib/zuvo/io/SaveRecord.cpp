#include "zuvo/io/SaveRecord.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <openssl/evp.h>

namespace zuvo {
namespace safefile {

size_t const journalRecordSize = 512;

namespace {

char const recordMagic[] = "zuvo save journal 1\n";

std::string hexOf(std::string const& bytes) {
    static char const digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

bool bytesOf(std::string const& text, std::string& bytes) {
    if (text.size() != 64) return false;
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        int value = 0;
        for (size_t j = i; j < i + 2; ++j) {
            char const c = text[j];
            int const digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        bytes += static_cast<char>(value);
    }
    return true;
}

// A word of the record: printable, without blanks, at most 64 characters.
std::string wordOf(std::string text) {
    if (text.size() > 64) text.resize(64);
    for (char& c : text) {
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 127) c = '?';
    }
    return text.empty() ? "-" : text;
}

std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "-";
    return wordOf(name);
}

std::string bootId() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    if (!std::getline(in, id)) return "-";
    return wordOf(id);
}

// The start of the process in clock ticks after boot; 0 when not known.
unsigned long long startOf(long long process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    std::string::size_type const close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        if (!(fields >> field)) return 0;
    }
    return std::strtoull(field.c_str(), nullptr, 10);
}

} // namespace

SSaveRecord recordOfThisSave() {
    SSaveRecord record;
    record.user = static_cast<unsigned long long>(::geteuid());
    record.host = hostName();
    record.boot = bootId();
    record.process = static_cast<long long>(::getpid());
    record.started = startOf(record.process);
    return record;
}

std::string formatRecord(SSaveRecord const& record) {
    std::ostringstream text;
    text << recordMagic << "target " << record.device << " " << record.inode << "\n"
         << "old " << record.oldSize << " " << hexOf(record.oldDigest) << "\n"
         << "new " << hexOf(record.newDigest) << "\n"
         << "by " << record.user << " " << wordOf(record.host) << " " << wordOf(record.boot) << " " << record.process
         << " " << record.started << "\n"
         << "state " << (record.finished ? "finished" : "saving") << "\n";
    std::string result = text.str();
    result.resize(journalRecordSize - 1, ' ');
    result += '\n';
    return result;
}

bool parseRecord(std::string const& text, SSaveRecord& record) {
    size_t const magic = sizeof recordMagic - 1;
    if (text.size() != journalRecordSize || text.compare(0, magic, recordMagic) != 0 || text.back() != '\n' ||
        std::memchr(text.data(), 0, text.size()) != nullptr)
        return false;
    char oldDigest[65], newDigest[65], host[65], boot[65], state[16];
    int used = 0;
    if (std::sscanf(text.c_str() + magic,
                    "target %llu %llu\nold %llu %64s\nnew %64s\nby %llu %64s %64s %lld %llu\nstate %15s\n%n",
                    &record.device, &record.inode, &record.oldSize, oldDigest, newDigest, &record.user, host, boot,
                    &record.process, &record.started, state, &used) != 11 ||
        used == 0)
        return false;
    for (size_t at = magic + static_cast<size_t>(used); at + 1 < text.size(); ++at) {
        if (text[at] != ' ') return false;
    }
    if (!bytesOf(oldDigest, record.oldDigest) || !bytesOf(newDigest, record.newDigest)) return false;
    record.host = host;
    record.boot = boot;
    if (std::strcmp(state, "saving") == 0) {
        record.finished = false;
    } else if (std::strcmp(state, "finished") == 0) {
        record.finished = true;
    } else {
        return false;
    }
    return record.process > 0;
}

Writer writerOf(SSaveRecord const& record) {
    SSaveRecord const self = recordOfThisSave();
    if (record.host != self.host) return Writer::Unknown;
    if (record.boot != self.boot && record.boot != "-" && self.boot != "-") return Writer::Gone;
    if (record.process == self.process && record.started == self.started) return Writer::Running;
    pid_t const process = static_cast<pid_t>(record.process);
    if (static_cast<long long>(process) != record.process) return Writer::Gone;
    if (::kill(process, 0) != 0 && errno != EPERM) return Writer::Gone;
    // A process of that number that started at another moment is another.
    unsigned long long const started = startOf(record.process);
    if (started != 0 && record.started != 0 && started != record.started) return Writer::Gone;
    return Writer::Running;
}

bool digestOfPart(int fd, off_t size, std::string& digest) {
    digest.clear();
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return false;
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0; size < 0 || at < size;) {
        size_t want = buffer.size();
        if (size >= 0 && static_cast<off_t>(want) > size - at) want = static_cast<size_t>(size - at);
        ssize_t const got = ::pread(fd, buffer.data(), want, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) {
            if (size >= 0) return false;
            break;
        }
        EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(got));
        at += got;
    }
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), value, &length) != 1) return false;
    digest.assign(reinterpret_cast<char const*>(value), length);
    return true;
}

} // namespace safefile
} // namespace zuvo
