// What printing asks of the outside: the installed printers, a printer
// surface on one of them or on a PDF file, a file name for a PDF, opening a
// finished file, and the preview of finished engine documents. Start-up puts
// the program's host into the session; tests put a recording host there. A
// session without a host has no printer: opening one fails with a message
// the printouts report, and documents are shown nowhere.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/print_engine.h"
#include "platform/print_surface.h"

namespace qor {

class PrintHost : public DocumentPresenter {
public:
    // Installed printers by device name, in the system's order.
    virtual std::vector<std::string> printers() { return {}; }
    virtual std::string defaultPrinter() { return {}; }
    // The port or place a printer is reached by ("" when unknown).
    virtual std::string printerPort(const std::string& name) { return {}; }
    // A surface printing on the named printer (empty: the default printer),
    // or writing the PDF file pdfFile when that is not empty. Throws
    // PrintEngineError when there is no such printer.
    virtual std::unique_ptr<PrintSurface> openPrinter(const std::string& printer, const std::string& pdfFile) {
        throw PrintEngineError("Printer error: no printer is installed");
    }
    // The user's choice of a PDF file name, starting from the suggested one;
    // nullopt when the user cancelled.
    virtual std::optional<std::string> askPdfFileName(const std::string& suggested) { return suggested; }
    // Opens a finished file in the desktop's viewer.
    virtual void openFile(const std::string& path) {}
    // The finished document of an engine report: shown (the program's host
    // previews it and prints it from there).
    void showDocument(const PrintDocument& doc, int mode, bool wait) override {}
};

// The host itself, or a host without printers when there is none.
PrintHost& printHostOr(PrintHost* host);

} // namespace qor
