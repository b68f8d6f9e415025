#include "checker/ui/print_wrapped_text.h"

#include "core/format.h"
#include "core/session.h"
#include "platform/print_surface.h"
#include "platform/text_wrap.h"
#include "platform/uihost.h"

namespace qor {

namespace {
constexpr int LinesPerPage = 64;
constexpr size_t WrapAt = 78;   // longer lines are cut
constexpr size_t CutWithin = 77; // a cut ends at a blank among the first 77 characters
constexpr int MostCuts = 5;
} // namespace

void PrintWrappedText(Session& s, PrintSurface& printer, int slot, int form) {
    const std::string text = s.sd.at(slot);

    // A company name too wide for the page goes on under itself.
    const double x = printer.currentX();
    for (const std::string& piece : wrapInColumn(std::string(), s.sd[sdv::UserCompanyName], [&](const std::string& t) {
             return x + printer.textWidth(t) <= printer.pageWidth();
         }))
        printer.printLine(piece);
    printer.printLine(" ");
    printer.printLine(s.sd[sdv::PrintTextBuffer]);
    printer.printLine("");
    ui(s).yield();

    size_t pos = 0;
    int pageLines = 0;
    for (;;) {
        const size_t cr = text.find('\r', pos);
        if (cr == std::string::npos) break;
        if (++pageLines > LinesPerPage) {
            printer.newPage();
            pageLines = 1;
        }
        std::string line = text.substr(pos, cr - pos);
        if (form == -1) {
            for (int cut = 0; cut < MostCuts && line.size() > WrapAt; ++cut) {
                // The last blank among the first 77 characters; a line with
                // none there is cut hard after 77 characters.
                size_t brk = CutWithin;
                for (size_t p = CutWithin; p >= 1; --p) {
                    if (line[p - 1] == ' ') {
                        brk = p;
                        break;
                    }
                }
                printer.printLine(line.substr(0, brk));
                line.erase(0, brk);
            }
            printer.printLine(line);
        } else if (form == 1) {
            printer.printLine(fmtNum(pageLines, 8, 0) + ">   " + line);
        } else {
            printer.printLine(std::string(10, ' ') + line);
        }
        pos = cr + 2;
    }

    s.sd[slot].clear();
    printer.printLine("");
}

} // namespace qor
