// CShell: hands web addresses, mail messages, documents, folders and
// programs to the desktop and turns the opener's failure codes into numbered
// errors with fixed messages. The class keeps no state of its own beyond the
// opener it hands requests to, so a caller makes one, calls one operation and
// drops it.
//
// Requests never become a command string: a folder or document is passed as
// one argument to the desktop's opener, a program gets an argument list, and
// every field of a mail address is percent-encoded.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qor {

namespace shellErr {
inline constexpr int FileNotFound = 18041;
inline constexpr int PathNotFound = 18042;
inline constexpr int OutOfMemory = 18044;
inline constexpr int DllNotFound = 18045;
inline constexpr int SharingViolation = 18046;
inline constexpr int BadAssociation = 18047;
inline constexpr int DdeTimeout = 18048;
inline constexpr int DdeFailed = 18049;
inline constexpr int DdeBusy = 18050;
inline constexpr int NoAssociation = 18051;
inline constexpr int InvalidExe = 18052;
inline constexpr int CannotCreateProcess = 18053;
inline constexpr int CannotShowProperties = 18054;
inline constexpr int ComponentFailure = 18055;
} // namespace shellErr

// Result codes of an opener, in the classic shell numbering: above 32 is
// success, 0..32 a failure (2 file not found, 3 path not found, 8 out of
// memory, 11 not a program, 26..30 sharing and DDE, 31 no handler, 32 a
// library missing).
namespace shellCode {
inline constexpr long Ok = 42;
inline constexpr long FileNotFound = 2;
inline constexpr long PathNotFound = 3;
inline constexpr long AccessDenied = 5;
inline constexpr long OutOfMemory = 8;
inline constexpr long BadFormat = 11;
inline constexpr long NoAssociation = 31;
} // namespace shellCode

// One request to the desktop. verb: "open", "explore", "launch" (a program
// with arguments; wait blocks until it ends) or "properties".
struct ShellRequest {
    std::string verb;
    std::string target;
    std::vector<std::string> arguments;
    std::string folder; // working folder; empty for none
    bool wait = false;
};
using ShellOpener = std::function<long(const ShellRequest&)>;

// The desktop's opener: xdg-open for documents, folders and https/mailto
// addresses (any other address is refused as having no handler), a direct
// start with an argument list for programs. A "launch" that waits returns
// the success code once the program has ended, 0 when it could not start.
// "properties" has no counterpart on this desktop and always fails.
long desktopOpener(const ShellRequest& request);

// Throws the error that an operation of the given group maps the code to;
// a code the group does not map (and every success) returns quietly.
// fullSet: folders, documents and programs; otherwise mail and web
// addresses, which map only 8, 26, 28, 29 and 30.
void mapShellResult(long code, bool fullSet);

class CShell {
public:
    explicit CShell(ShellOpener opener = desktopOpener);

    // "mailto:" recipient, then the fields that are not empty in the order
    // subject, cc, body; every field percent-encoded.
    void CreateNewMailMessage(const std::string& recipient, const std::string& copy, const std::string& subject,
                              const std::string& body);
    void ExploreFolder(const std::string& folder);
    void LaunchProgram(const std::string& program, const std::vector<std::string>& arguments = {},
                       bool wait = false, const std::string& workingFolder = "");
    void OpenDocument(const std::string& file);
    void OpenFolder(const std::string& folder);
    // An address without a scheme gets "https://" before it.
    void OpenUrl(const std::string& address);
    void ShowProperties(const std::string& file, long ownerWindow = 0);

    // True when anything (a file, a folder, a match of wildcards) is found.
    static bool FileFound(const std::string& path);
    // The text after the last separator; the whole text without one.
    static std::string TextAfterLastSeparator(const std::string& text, const std::string& separator);
    static std::string TrimAtNull(const std::string& text);
    // The mail address text that CreateNewMailMessage opens.
    static std::string mailAddress(const std::string& recipient, const std::string& copy,
                                   const std::string& subject, const std::string& body);
    // The address that OpenUrl hands on.
    static std::string webAddress(const std::string& address);

private:
    ShellOpener opener_;
};

} // namespace qor
