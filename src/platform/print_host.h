// What printing asks of the outside: the installed printers, a printer
// surface on one of them or on a PDF file, a file name for a PDF, opening a
// finished file, and the preview of finished engine documents. Start-up puts
// the program's host into the session; tests put a recording host there. A
// session without a host has no printer: opening one fails with a message
// the printouts report, and documents are shown nowhere.
//
// A surface is opened only through the program's printer door
// (core/program_printer.h), which knows the printer the user chose, the
// default and the PDF printer: a printout that opened a printer by itself
// would print where the user never sent it, or fail on a desktop without a
// printer while the PDF printer is there. The raw open is private to the
// door's functions, so such a printout does not compile.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/print_engine.h"
#include "platform/print_surface.h"

namespace qor {

struct Session;
// The door's functions (defined in core/program_printer.cpp).
std::unique_ptr<PrintSurface> openProgramPrinter(Session& s, const std::string& reportFile, std::string* pdfFile);
std::unique_ptr<PrintSurface> openPdfPrinter(Session& s, const std::string& file, bool reportsOwn);
std::unique_ptr<PrintSurface> openPdfFile(Session& s, const std::string& file);

class PrintHost : public DocumentPresenter {
public:
    // Installed printers by device name, in the system's order.
    virtual std::vector<std::string> printers() { return {}; }
    virtual std::string defaultPrinter() { return {}; }
    // The port or place a printer is reached by ("" when unknown).
    virtual std::string printerPort(const std::string& name) { return {}; }
    // The user's choice of a PDF file name, starting from the suggested one;
    // nullopt when the user cancelled.
    virtual std::optional<std::string> askPdfFileName(const std::string& suggested) { return suggested; }
    // Opens a finished file in the desktop's viewer.
    virtual void openFile(const std::string& path) {}
    // The finished document of an engine report: shown (the program's host
    // previews it and prints it from there).
    void showDocument(const PrintDocument& doc, int mode, bool wait) override {}

private:
    // A surface printing on the named printer (empty: the default printer),
    // or writing the PDF file pdfFile when that is not empty. Throws
    // PrintEngineError when there is no such printer. A host overrides it
    // privately too.
    virtual std::unique_ptr<PrintSurface> openPrinter(const std::string& printer, const std::string& pdfFile) {
        throw PrintEngineError("Printer error: no printer is installed");
    }
    friend std::unique_ptr<PrintSurface> openProgramPrinter(Session&, const std::string&, std::string*);
    friend std::unique_ptr<PrintSurface> openPdfPrinter(Session&, const std::string&, bool);
    friend std::unique_ptr<PrintSurface> openPdfFile(Session&, const std::string&);
};

// The host itself, or a host without printers when there is none.
PrintHost& printHostOr(PrintHost* host);

} // namespace qor
