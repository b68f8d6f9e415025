/*
 * Puts the program's print host on Qt PrintSupport and the desktop. The printer list, default
 * printer and text measures come from shared helpers, and a printer's port is its Qt location. A
 * print surface opens either onto a PDF file or onto a named printer. A PDF name is asked through
 * a modal save dialog, finished files go to the desktop opener, and a finished engine document is
 * shown in a modal preview window.
 */
#include "reports/ui/qt_print_host.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrinterInfo>

#include "core/error_log.h"
#include "core/ui/run_modal.h"
#include "platform/cshell.h"
#include "platform/ui/qt_print_surface.h"
#include "platform/ui/qt_text.h"
#include "reports/pdf_settings.h"
#include "reports/ui/frm_print_preview.h"

namespace qor {

std::vector<std::string> QtPrintHost::printers() { return installedPrinters(); }
std::string QtPrintHost::defaultPrinter() { return defaultPrinterName(); }

// The PDF printer name has no Qt entry, so it gets a fixed port text. A name Qt does not know
// gives an empty string.
std::string QtPrintHost::printerPort(const std::string& name) {
    if (name == PdfPrinterName) return "PDF file";
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
    return info.isNull() ? std::string() : info.location().toStdString();
}

TextReach QtPrintHost::textReach(const PrintFont& font, const std::string& text) const {
    return textReachOf(font, text);
}

double QtPrintHost::textWidth(const PrintFont& font, const std::string& text) const { return textWidthOf(font, text); }

// A non-empty pdfFile takes precedence over printer: that surface writes the file and reports file
// faults to the session's fileFault host. Only the printer path needs an installed printer; with
// none it throws PrintEngineError.
std::unique_ptr<PrintSurface> QtPrintHost::openPrinter(const std::string& printer, const std::string& pdfFile) {
    if (!pdfFile.empty()) return std::make_unique<QtPrintSurface>(std::string(), pdfFile, &s_.hosts.fileFault);
    if (installedPrinters().empty()) throw PrintEngineError("Printer error: no printer is installed");
    return std::make_unique<QtPrintSurface>(printer, std::string());
}

std::optional<std::string> QtPrintHost::askPdfFileName(const std::string& suggested) {
    QFileDialog dlg(QApplication::activeWindow(), "Save the printout as PDF", qtFromUtf8(suggested), "PDF files (*.pdf)");
    dlg.setObjectName("PdfFileDialog");
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    runModal(s_, dlg);
    // Returns nothing when the dialog is cancelled or the first chosen path is empty. Otherwise
    // only the first selected file is used, converted back through pathFromQt.
    const QStringList chosen = dlg.result() == QDialog::Accepted ? dlg.selectedFiles() : QStringList();
    if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
    return pathFromQt(chosen.front());
}

// Every std::exception from the opener becomes an exclamation message that names the path, so none
// leaves this method.
void QtPrintHost::openFile(const std::string& path) {
    try {
        CShell(opener_).OpenDocument(path);
    } catch (const std::exception& e) {
        // The report is safe in its file; only the viewer is missing.
        msgBox(s_, "The PDF file was written to " + path + " but could not be opened: " + errorDescription(e),
               MsgButtons::OK, MsgIcon::Exclamation, "PDF file");
    }
}

// The mode and wait arguments are not used. The preview always runs modally, parented to the
// active window.
void QtPrintHost::showDocument(const PrintDocument& doc, int, bool) {
    frmPrintPreview preview(s_, doc, QApplication::activeWindow());
    preview.exec();
}

} // namespace qor
