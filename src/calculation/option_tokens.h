// Options written as key=value tokens in free header text ("SG=1.2" in the
// fluid line, "VJ=.5 RF=0.7" in the comments line).
#pragma once
#include <string>

namespace qor {

struct Session;

// The value of the first blank-separated token that contains key & "=":
// its characters after the first "=", with "0" put in front, when that is a
// whole decimal number; otherwise (and when no token has the key) the
// default, or 0 when the default is not above 0. The key is given in upper
// case; the text is compared upper-cased.
double CommentCommand(const Session& s, const std::string& key, const std::string& text, double defaultValue);

// The same search for a token that contains key (no "=" appended): the text
// after its first "=" (the whole token when it has none) when that is a
// decimal number, else 0; the default when no token contains the key.
double CommentCommandText(const std::string& text, const std::string& key, double defaultValue);

// True when the whole text is a decimal number: digits with at most one
// point and an optional exponent that may carry a sign.
bool isPlainDecimalNumber(const std::string& text);

// A fluid line (header line 7) that holds "DRY", in any case, is a dry
// system: the calculation and the printed pipe tables take its dry part at
// C 100 alike.
bool isDrySystem(const std::string& fluidLine);

} // namespace qor
