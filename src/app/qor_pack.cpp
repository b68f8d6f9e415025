// Build-time packer of the archives beside the program: the design-authority
// tables, the self-test cases and the example projects, packed with the
// program's own zip layer. The passwords live only in the installation
// settings QOR_install.ini (readable by its owner alone): a password missing
// there is taken from the environment variable of the same name when the
// build was given one, else chosen at random, and written there. No password
// is ever an argument, printed, or kept in the build's cache.
//
//   qor_pack <program folder> <data folder> <work folder> <alternative 0|1>
#include <sys/random.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/error_log.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "platform/file_read.h"
#include "platform/paths.h"
#include "platform/zip.h"

namespace fs = std::filesystem;

namespace {

struct Secret {
    const char* section;
    const char* key;
    const char* variable; // environment variable that may choose it
    const char* shape;    // per character: 'A' a letter, '9' a digit, 'x' either
};

const Secret Secrets[] = {
    {"DesignAuth", "Password", "QOR_DESIGNAUTH_PASSWORD", "AA999AA"},
    {"DesignAuth", "ResPassword", "QOR_RESDESIGNAUTH_PASSWORD", "AAAAAAAA99"},
    {"SelfTest", "Password", "QOR_SELFTEST_PASSWORD", "xxxxxxxxxxxxxxxxxxx"},
};

unsigned randomBelow(unsigned n) {
    // Rejection sampling keeps every character equally likely.
    const unsigned limit = 256 - 256 % n;
    for (;;) {
        unsigned char b = 0;
        if (getrandom(&b, 1, 0) != 1) throw std::runtime_error("no random numbers");
        if (b < limit) return b % n;
    }
}

std::string randomPassword(const std::string& shape) {
    static const std::string letters = "ABCDEFGHJKLMNPQRSTUVWXYZ";
    static const std::string digits = "0123456789";
    static const std::string mixed = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghjkmnpqrstuvwxyz23456789";
    std::string out;
    for (char c : shape) {
        const std::string& from = c == 'A' ? letters : c == '9' ? digits : mixed;
        out += from[randomBelow(unsigned(from.size()))];
    }
    return out;
}

// A password the archives and the INI file can hold: printable, no blanks at
// its ends (the INI reader trims them), at most the 254 characters a read
// returns.
bool usablePassword(const std::string& p) {
    if (p.empty() || p.size() > qor::IniValueMaxRead) return false;
    if (p.front() == ' ' || p.back() == ' ') return false;
    return std::all_of(p.begin(), p.end(), [](unsigned char c) { return c >= 0x20 && c != 0x7f; });
}

std::string fileBytes(const fs::path& p) {
    std::string bytes;
    int error = 0;
    if (qor::readRegularFile(p.string(), bytes, 64u << 20, error) != qor::FileRead::Ok)
        throw std::runtime_error("cannot read " + p.string());
    return bytes;
}

// The installation settings exist and are the owner's alone before any
// password goes into them.
void ownerOnly(const fs::path& ini) {
    const int fd = ::open(ini.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot create " + ini.string());
    ::fchmod(fd, 0600);
    ::close(fd);
}

// True when the archive holds exactly these files, each readable with the
// password and equal to its source.
bool archiveHolds(const fs::path& archive, const std::vector<std::pair<std::string, fs::path>>& entries,
                  const std::string& password) {
    if (!fs::exists(archive)) return false;
    try {
        std::vector<std::string> names = qor::zipList(archive.string());
        std::set<std::string> wanted;
        for (const auto& [name, source] : entries) wanted.insert(name);
        if (std::set<std::string>(names.begin(), names.end()) != wanted || names.size() != entries.size()) return false;
        for (const auto& [name, source] : entries)
            if (qor::zipReadEntry(archive.string(), name, password) != fileBytes(source)) return false;
        // Entries that open without the password are not protected.
        if (!password.empty()) {
            try {
                qor::zipReadEntry(archive.string(), entries.front().first);
                return false;
            } catch (const std::exception&) {
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Packs the entries (each copied under its entry name into a private
// staging folder) into a new archive that replaces the old one whole.
void pack(const fs::path& archive, const std::vector<std::pair<std::string, fs::path>>& entries,
          const std::string& password, const fs::path& work) {
    if (archiveHolds(archive, entries, password)) return;
    const fs::path stage = work / (archive.filename().string() + ".stage");
    fs::remove_all(stage);
    fs::create_directories(stage);
    fs::permissions(stage, fs::perms::owner_all);
    std::string patterns;
    for (const auto& [name, source] : entries) {
        fs::copy_file(source, stage / name, fs::copy_options::overwrite_existing);
        patterns += (patterns.empty() ? "" : " | ") + name;
    }
    const fs::path tmp = archive.string() + ".tmp";
    fs::remove(tmp);
    try {
        qor::zipAddFiles(tmp.string(), patterns, stage.string(), password);
    } catch (...) {
        fs::remove(tmp);
        fs::remove_all(stage);
        throw;
    }
    fs::remove_all(stage);
    fs::rename(tmp, archive);
    std::printf("Packed %s\n", archive.filename().c_str());
}

std::vector<std::pair<std::string, fs::path>> filesOf(const fs::path& folder, const std::vector<std::string>& exts) {
    std::vector<std::pair<std::string, fs::path>> out;
    if (!fs::is_directory(folder)) return out;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        const std::string name = e.path().filename().string();
        if (std::find(exts.begin(), exts.end(), ext) != exts.end() || name == "qortest.ini")
            out.emplace_back(name, e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void wipe(std::string& secret) {
    volatile char* p = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i) p[i] = 0;
    secret.clear();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: qor_pack <program folder> <data folder> <work folder> <alternative 0|1>\n");
        return 2;
    }
    const fs::path program = argv[1], data = argv[2], work = argv[3];
    const std::string alternative = std::string(argv[4]) == "1" ? "1" : "0";
    try {
        fs::create_directories(program);
        fs::create_directories(work);
        fs::permissions(work, fs::perms::owner_all);
        qor::Session log; // its error log, in the program folder, takes a settings report
        log.ProgramFolder = qor::programFolderFrom(program.string());
        const fs::path iniPath = program / "QOR_install.ini";
        ownerOnly(iniPath);
        qor::CIniFile ini(log);
        ini.Init(iniPath.string());

        std::vector<std::string> passwords;
        for (const Secret& s : Secrets) {
            std::string stored = ini.GetStringValue(s.section, s.key);
            const char* chosen = std::getenv(s.variable);
            std::string wanted = chosen && *chosen ? chosen : stored;
            if (chosen && *chosen && !usablePassword(wanted)) {
                std::fprintf(stderr, "qor_pack: %s holds characters a password cannot have\n", s.variable);
                return 1;
            }
            if (!usablePassword(wanted)) wanted = randomPassword(s.shape);
            if (wanted != stored) ini.SaveStringValue(s.section, s.key, wanted);
            passwords.push_back(wanted);
            wipe(stored);
        }
        if (ini.GetStringValue("DesignAuth", "AlternativeDesignAuth") != alternative)
            ini.SaveStringValue("DesignAuth", "AlternativeDesignAuth", alternative);
        ::chmod(iniPath.c_str(), 0600);

        const fs::path auth = data / "designauth";
        if (fs::exists(auth / "DesignAuth.csv"))
            pack(program / "DesignAuth_v2.dat", {{"DesignAuth.csv", auth / "DesignAuth.csv"}}, passwords[0], work);
        if (fs::exists(auth / "ResDesignAuth.csv"))
            pack(program / "ResDesignAuth.dat", {{"DesignAuth.csv", auth / "ResDesignAuth.csv"}}, passwords[1], work);
        const auto cases = filesOf(data / "selftest", {".QOR", ".PDT"});
        if (!cases.empty()) pack(program / "QOR_TEST_DATA_V2.dat", cases, passwords[2], work);
        const auto examples = filesOf(data / "examples", {".QOR"});
        if (!examples.empty()) pack(program / "Examples.zip", examples, "", work);
        for (auto& p : passwords) wipe(p);
    } catch (const std::exception& e) {
        // The message names files only, never a password.
        std::fprintf(stderr, "qor_pack: %s\n", qor::errorDescription(e).c_str());
        return 1;
    }
    return 0;
}
