/*
 * Turns CShell's requests into ShellRequest records for an opener and maps the opener's classic
 * shell result codes to numbered QorErrors. desktopOpener is the default opener: "launch" starts a
 * program directly, "properties" always fails, and any other verb opens a URL when the target has
 * a scheme and otherwise opens a path. Each public operation runs inside classOperation, so only
 * errors raised with this file's source reach the caller unchanged.
 */
#include "platform/cshell.h"

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/shell.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>

namespace fs = std::filesystem;

namespace qor {

namespace {

constexpr const char* Source = "QOR.CShell";

// The source tag matters because classOperation passes only errors carrying Source through and
// turns every other exception into the component failure.
[[noreturn]] void raise(int number, const char* text) { throw QorError(number, Source, text); }

QStringList toList(const std::vector<std::string>& args) {
    QStringList l;
    for (const auto& a : args) l << QString::fromUtf8(a);
    return l;
}

// Any execute bit (owner, group or others) on a regular file counts, and a status error counts as
// not executable.
bool isExecutable(const std::string& path) {
    std::error_code ec;
    const auto st = fs::status(path, ec);
    if (ec || !fs::is_regular_file(st)) return false;
    const auto p = st.permissions();
    return (p & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) != fs::perms::none;
}

bool hasScheme(const std::string& address) {
    if (address.find("://") != std::string::npos) return true;
    const auto colon = address.find(':');
    // One letter before the colon is a drive ("C:\Jobs"), not a scheme.
    if (colon == std::string::npos || colon < 2) return false;
    // "mailto:", "javascript:" ... : letters only before the colon, and not
    // a host followed by a port ("maker.example:8443").
    for (size_t i = 0; i < colon; ++i) {
        const char c = address[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return colon + 1 >= address.size() || !(address[colon + 1] >= '0' && address[colon + 1] <= '9');
}

long openPath(const std::string& target) {
    const std::string real = resolvePath(target);
    std::error_code ec;
    if (real.empty() || !fs::exists(real, ec)) {
        const fs::path parent = fs::path(real).parent_path();
        // For "/jobs/gone/a.prj" with no folder /jobs/gone this returns 3 (path not found); with
        // the folder present it returns 2.
        return !parent.empty() && !fs::is_directory(parent, ec) ? shellCode::PathNotFound : shellCode::FileNotFound;
    }
    return shellOpenPath(real) ? shellCode::Ok : shellCode::NoAssociation;
}

long launch(const ShellRequest& r) {
    std::string program = r.target;
    // Only a name with a separator is resolved. A bare name is tested as given, relative to the
    // current directory.
    if (program.find('/') != std::string::npos || program.find('\\') != std::string::npos)
        program = resolvePath(program);
    std::error_code ec;
    if (!fs::exists(program, ec)) return shellCode::FileNotFound;
    // A waiting caller gets 0, which LaunchProgram turns into CannotCreateProcess. Otherwise the
    // result is 11, which mapShellResult turns into InvalidExe.
    if (!isExecutable(program)) return r.wait ? 0 : shellCode::BadFormat;
    const QString folder = QString::fromUtf8(r.folder.empty() ? std::string() : resolvePath(r.folder));
    if (!r.wait)
        return QProcess::startDetached(QString::fromUtf8(program), toList(r.arguments), folder) ? shellCode::Ok
                                                                                                : shellCode::BadFormat;
    QProcess p;
    if (!folder.isEmpty()) p.setWorkingDirectory(folder);
    p.start(QString::fromUtf8(program), toList(r.arguments));
    // The program's exit code is not looked at: once it has started, the result after it ends is
    // always Ok.
    if (!p.waitForStarted(-1)) return 0;
    p.waitForFinished(-1);
    return shellCode::Ok;
}

} // namespace

long desktopOpener(const ShellRequest& r) {
    if (r.verb == "launch") return launch(r);
    // Always 0, so ShowProperties always raises CannotShowProperties.
    if (r.verb == "properties") return 0;
    if (hasScheme(r.target)) return shellOpenUrl(r.target) ? shellCode::Ok : shellCode::NoAssociation;
    return openPath(r.target);
}

// raise never returns, so no case falls into the next. The first switch holds the codes that both
// groups map. Codes 2 and 5 both become FileNotFound, and 31 from a failed URL open passes quietly
// when fullSet is false.
void mapShellResult(long code, bool fullSet) {
    switch (code) {
    case 8: raise(shellErr::OutOfMemory, "Out of memory");
    case 26: raise(shellErr::SharingViolation, "A sharing violation occurred");
    case 28: raise(shellErr::DdeTimeout, "DDE timeout");
    case 29: raise(shellErr::DdeFailed, "DDE transaction failed");
    case 30: raise(shellErr::DdeBusy, "DDE busy");
    default: break;
    }
    if (!fullSet) return;
    switch (code) {
    case 2:
    case 5: raise(shellErr::FileNotFound, "File not found");
    case 3: raise(shellErr::PathNotFound, "Path not found");
    case 11: raise(shellErr::InvalidExe, "Invalid EXE file or error in EXE image");
    case 27: raise(shellErr::BadAssociation, "Incomplete or invalid file association");
    case 31: raise(shellErr::NoAssociation, "No association for file extension");
    case 32: raise(shellErr::DllNotFound, "DLL not found");
    default: break;
    }
}

// An empty opener falls back to desktopOpener.
CShell::CShell(ShellOpener opener) : opener_(opener ? std::move(opener) : ShellOpener(desktopOpener)) {}

namespace {
template <class F>
void operation(F&& f) {
    // The lambda's own errors carry Source and pass through; anything else becomes
    // ComponentFailure 18055.
    classOperation(Source, shellErr::ComponentFailure, "CShell component failure", std::forward<F>(f));
}
} // namespace

std::string CShell::mailAddress(const std::string& recipient, const std::string& copy, const std::string& subject,
                                const std::string& body) {
    // mailtoUrl takes subject before copy, so the two are swapped here.
    return mailtoUrl(recipient, subject, copy, body);
}

std::string CShell::webAddress(const std::string& address) {
    return hasScheme(address) ? address : "https://" + address;
}

void CShell::CreateNewMailMessage(const std::string& recipient, const std::string& copy, const std::string& subject,
                                  const std::string& body) {
    operation([&] {
        mapShellResult(opener_({"open", mailAddress(recipient, copy, subject, body), {}, {}, false}), false);
    });
}

void CShell::ExploreFolder(const std::string& folder) {
    operation([&] { mapShellResult(opener_({"explore", folder, {}, {}, false}), true); });
}

void CShell::OpenFolder(const std::string& folder) {
    operation([&] { mapShellResult(opener_({"open", folder, {}, {}, false}), true); });
}

void CShell::OpenUrl(const std::string& address) {
    operation([&] { mapShellResult(opener_({"open", webAddress(address), {}, {}, false}), false); });
}

void CShell::LaunchProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait,
                           const std::string& workingFolder) {
    operation([&] {
        if (!FileFound(program)) raise(shellErr::FileNotFound, "File not found");
        if (wait) {
            // Any result of 32 or less, including 0 from a program that never started, becomes
            // CannotCreateProcess.
            if (opener_({"launch", program, arguments, workingFolder, true}) <= 32)
                raise(shellErr::CannotCreateProcess, "Cannot create process");
            return;
        }
        // Without waiting the program runs in its own folder.
        const std::string native = toNativePath(program);
        // For "/opt/tools/run" the folder is "/opt/tools". With no slash it is empty, so no
        // working folder is set.
        const auto slash = native.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : native.substr(0, slash);
        mapShellResult(opener_({"launch", program, arguments, folder, false}), true);
    });
}

void CShell::OpenDocument(const std::string& file) {
    operation([&] {
        if (!FileFound(file)) raise(shellErr::FileNotFound, "File not found");
        mapShellResult(opener_({"open", file, {}, {}, false}), true);
    });
}

void CShell::ShowProperties(const std::string& file, long) {
    operation([&] {
        if (!FileFound(file)) raise(shellErr::FileNotFound, "File not found");
        if (opener_({"properties", file, {}, {}, false}) <= 32)
            raise(shellErr::CannotShowProperties, "Cannot show properties");
    });
}

bool CShell::FileFound(const std::string& path) {
    if (path.empty()) return false;
    if (path.find_first_of("*?") == std::string::npos) return pathExistsAnyCase(path);
    const std::string native = toNativePath(path);
    const auto slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : native.substr(0, slash + 1);
    const std::string pattern = slash == std::string::npos ? native : native.substr(slash + 1);
    if (folder.find_first_of("*?") != std::string::npos) return false;
    return !globAnyCase(folder, pattern).empty();
}

std::string CShell::TextAfterLastSeparator(const std::string& text, const std::string& separator) {
    // With an empty separator the whole text comes back. For "a.b.c" and "." the result is "c".
    if (separator.empty()) return text;
    const auto at = text.rfind(separator);
    return at == std::string::npos ? text : text.substr(at + separator.size());
}

std::string CShell::TrimAtNull(const std::string& text) {
    const auto at = text.find('\0');
    return at == std::string::npos ? text : text.substr(0, at);
}

} // namespace qor
