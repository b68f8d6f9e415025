// The program's print host: the installed printers of Qt PrintSupport, PDF
// files, the save dialog for a PDF name, the desktop's viewer, and the
// preview window for finished engine documents.
#pragma once
#include "core/session.h"
#include "platform/cshell.h"
#include "platform/print_host.h"

class QWidget;

namespace qor {

class QtPrintHost : public PrintHost {
public:
    // opener: how finished files are handed to the desktop.
    explicit QtPrintHost(Session& s, ShellOpener opener = desktopOpener) : s_(s), opener_(std::move(opener)) {}

    std::vector<std::string> printers() override;
    std::string defaultPrinter() override;
    std::string printerPort(const std::string& name) override;
    std::optional<std::string> askPdfFileName(const std::string& suggested) override;
    // A file the desktop cannot open is named in a message: it was written.
    void openFile(const std::string& path) override;
    // Shows the preview modally.
    void showDocument(const PrintDocument& doc, int mode, bool wait) override;
    // As the printers and PDF files here draw the text.
    double textWidth(const PrintFont& font, const std::string& text) const override;
    TextReach textReach(const PrintFont& font, const std::string& text) const override;

private:
    // Reached only through the program's printer door, as every host's.
    std::unique_ptr<PrintSurface> openPrinter(const std::string& printer, const std::string& pdfFile) override;

    Session& s_;
    ShellOpener opener_;
};

} // namespace qor
