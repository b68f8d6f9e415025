// The desktop shell: open documents, folders and web addresses with the
// desktop's handler, start programs with an argument list (never a command
// string), and build mailto addresses with every field percent-encoded.
#pragma once
#include <string>
#include <vector>

namespace qor {

// Opens an existing local file or folder (found whatever its letter case)
// with its default handler. False when it does not exist or cannot be opened.
bool shellOpenPath(const std::string& path);
// Opens an https:// or mailto: address; anything else, and any address
// holding control characters, is refused (false).
bool shellOpenUrl(const std::string& url);
bool isAllowedUrl(const std::string& url);
// Starts a program detached with the given arguments. False on failure.
bool startProgram(const std::string& program, const std::vector<std::string>& args);
// Every byte outside A-Z a-z 0-9 "-._~" becomes %XX (upper-case hex).
std::string percentEncode(const std::string& text);
// "mailto:" address, then the fields that are not empty in the order
// subject, cc, body, introduced by "?" and then "&". Every field is
// percent-encoded (UTF-8 text); in addresses only the "@" stays as it is.
std::string mailtoUrl(const std::string& to, const std::string& subject, const std::string& body);
std::string mailtoUrl(const std::string& to, const std::string& subject, const std::string& cc,
                      const std::string& body);

} // namespace qor
