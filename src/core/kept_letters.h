// The one rule for text typed into a Windows-1252 store (a project's lines,
// pages and comments, the last-state file, the printout's options): a letter
// the code page cannot keep as typed ("İ", "ğ", "設") is refused, named, and
// nothing is stored with "?" in its place.
#pragma once
#include <string>
#include <vector>

namespace qor {

struct Session;

// One text as typed (UTF-8), with the caption of its box.
struct TypedText {
    std::string caption;
    std::string utf8;
};

// The user is told which letters of which texts the code page cannot keep,
// in a message of the title given that asks to replace them before the
// command named ("apply", "save"); holder names the file the texts go into
// when it is not a project. Returns the position of the first text refused,
// -1 when every letter can be kept (and nothing is said).
// The letters lettersCp1252Loses finds in utf8, as the messages name them:
// " Ω U+202E" (a format character, which shows nothing, by its code); empty
// when there is none.
std::string lettersNotKeptNamed(const std::string& utf8);

int refuseLettersNotKept(const Session& s, const std::vector<TypedText>& typed, const std::string& title,
                         const std::string& command, const std::string& holder = "A project file");

} // namespace qor
