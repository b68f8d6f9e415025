/*
 * Opens files, folders and web or mail addresses through the desktop's xdg-open handler, and
 * starts programs detached with an argument list. shellOpenPath resolves the path and checks that
 * it exists before handing over an absolute form. shellOpenUrl passes on only what isAllowedUrl
 * accepts. mailtoUrl builds its query from percentEncode, and encodeAddress keeps each "@" between
 * encoded parts. The three-argument mailtoUrl calls the four-argument one with an empty cc.
 */
#include "platform/shell.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>

namespace fs = std::filesystem;

namespace qor {

namespace {

// The target is one list element, so xdg-open gets it as a single argument with no shell parsing
// it; the result says whether the process started, not whether anything opened.
bool openWithDesktop(const std::string& target) {
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{QString::fromUtf8(target)});
}

std::string encodeAddress(const std::string& address) {
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t at = address.find('@', pos);
        // With no "@" left, the length is npos, so the substring runs to the end.
        out += percentEncode(address.substr(pos, at == std::string::npos ? std::string::npos : at - pos));
        if (at == std::string::npos)
            break;
        out += '@';
        pos = at + 1;
    }
    return out;
}

} // namespace

bool shellOpenPath(const std::string& path) {
    const std::string resolved = resolvePath(path);
    std::error_code ec;
    if (resolved.empty() || !fs::exists(resolved, ec))
        return false;
    // Absolute, so the handler never reads the path as an option.
    return openWithDesktop(fs::absolute(resolved, ec).string());
}

// Any control byte, DEL or space rejects the address before the scheme is tested; the scheme is
// matched without regard to case.
bool isAllowedUrl(const std::string& url) {
    for (char c : url) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || b == ' ')
            return false;
    }
    if (startsWith(lowerAscii(url), "https://"))
        return url.size() > 8;
    return startsWith(lowerAscii(url), "mailto:");
}

bool shellOpenUrl(const std::string& url) {
    if (!isAllowedUrl(url))
        return false;
    return openWithDesktop(url);
}

bool startProgram(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty())
        return false;
    std::string exe = program;
    // Only a name holding a separator goes through resolvePath; a bare name is handed over as it
    // stands.
    if (exe.find('/') != std::string::npos || exe.find('\\') != std::string::npos)
        exe = resolvePath(exe);
    QStringList list;
    for (const auto& a : args)
        list << QString::fromUtf8(a);
    return QProcess::startDetached(QString::fromUtf8(exe), list);
}

// Unreserved bytes are copied and every other byte takes three, which is what the reserve allows
// for; e.g. "é" as UTF-8 (0xC3 0xA9) becomes "%C3%A9".
std::string percentEncode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
            b == '_' || b == '~') {
            out += c;
        } else {
            out += '%';
            // The high nibble comes first, then the low one: a space (0x20) gives "%20".
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        }
    }
    return out;
}

std::string mailtoUrl(const std::string& to, const std::string& subject, const std::string& body) {
    return mailtoUrl(to, subject, std::string(), body);
}

std::string mailtoUrl(const std::string& to, const std::string& subject, const std::string& cc,
                      const std::string& body) {
    std::string url = "mailto:" + encodeAddress(to);
    // The separator is "?" until the first field that is not empty is written, then "&"; e.g. with
    // no subject, a cc gives "mailto:a@b?cc=…".
    char sep = '?';
    auto field = [&](const char* name, const std::string& value) {
        if (value.empty())
            return;
        url += sep;
        url += name;
        url += '=';
        url += value;
        sep = '&';
    };
    field("subject", percentEncode(subject));
    field("cc", encodeAddress(cc));
    field("body", percentEncode(body));
    return url;
}

} // namespace qor
