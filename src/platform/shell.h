// The desktop shell: open documents, folders and web addresses with the
// desktop's handler, start programs with an argument list (never a command
// string), and build mailto addresses with every field percent-encoded.
#pragma once
#include <string>
#include <vector>

namespace qor {

// Opens a local file or folder with its default handler. False on failure.
bool shellOpenPath(const std::string& path);
// Opens an https:// or mailto: address; anything else is refused (false).
bool shellOpenUrl(const std::string& url);
// Starts a program detached with the given arguments. False on failure.
bool startProgram(const std::string& program, const std::vector<std::string>& args);
std::string percentEncode(const std::string& text);
std::string mailtoUrl(const std::string& to, const std::string& subject, const std::string& body);

} // namespace qor
