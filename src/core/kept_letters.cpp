#include "core/kept_letters.h"

#include "core/hosts.h"
#include "core/session.h"
#include "platform/text_encoding.h"

namespace qor {

int refuseLettersNotKept(const Session& s, const std::vector<TypedText>& typed, const std::string& title,
                         const std::string& command, const std::string& holder) {
    int first = -1;
    std::string list;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const std::vector<std::string> lost = lettersCp1252Loses(typed[i].utf8);
        if (lost.empty()) continue;
        if (first < 0) first = int(i);
        list += s.NewLine + typed[i].caption + ":";
        for (const std::string& letter : lost) list += " " + letter;
    }
    if (first < 0) return -1;
    msgBox(s,
           holder + " holds Windows-1252 text, which cannot keep these letters as typed:" + s.NewLine + list +
               s.NewLine + s.NewLine + "Nothing has been changed: please replace them before you " + command + ".",
           MsgButtons::OK, MsgIcon::Exclamation, title);
    return first;
}

} // namespace qor
