// The program's printer: the one the user chose in the print settings, or
// the PDF printer with the file it writes.
#include "core/program_printer.h"

#include <filesystem>

#include "core/app_settings.h"
#include "core/file_helpers.h"
#include "platform/paths.h"
#include "platform/print_host.h"
#include "platform/uihost.h"

namespace qor {

namespace {

// The time and size of a file as they stand ("" when it is not there).
std::string fileStamp(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p(resolvePath(path));
    const auto time = std::filesystem::last_write_time(p, ec);
    if (ec) return std::string();
    const auto size = std::filesystem::file_size(p, ec);
    if (ec) return std::string();
    return std::to_string(time.time_since_epoch().count()) + ":" + std::to_string(size);
}

// A PDF print job: once its file is whole, a report's own file is noted as
// that report's, and the file is opened when asked.
class PdfJob final : public ForwardingPrintSurface {
public:
    PdfJob(std::unique_ptr<PrintSurface> to, Session& s, std::string file, bool reportsOwn, bool view)
        : ForwardingPrintSurface(*to), owned_(std::move(to)), s_(s), file_(std::move(file)), reportsOwn_(reportsOwn),
          view_(view) {}
    void endDoc() override {
        try {
            ForwardingPrintSurface::endDoc();
        } catch (...) {
            done_ = true; // a file not written is not shown, not even on a later end
            throw;
        }
        if (done_) return;
        done_ = true;
        if (reportsOwn_) {
            s_.PrintoutPdfFile = file_;
            s_.PrintoutPdfStamp = fileStamp(file_);
        }
        if (view_) printHostOr(s_.hosts.print).openFile(file_);
    }
    // A document thrown away is not shown.
    void abortDoc() override {
        ForwardingPrintSurface::abortDoc();
        done_ = true;
    }

private:
    std::unique_ptr<PrintSurface> owned_;
    Session& s_;
    std::string file_;
    bool reportsOwn_;
    bool view_;
    bool done_ = false;
};

// The report's own file is there, but not as this report left it: another
// report of the same name (or anything else) wrote it.
bool writtenByAnother(const Session& s, const std::string& file) {
    const std::string stamp = fileStamp(file);
    return !stamp.empty() && (file != s.PrintoutPdfFile || stamp != s.PrintoutPdfStamp);
}

} // namespace

std::string pdfDriverValue(const std::string& valueName) {
    return RegistryGetValue(HKEY_CURRENT_USER_KEY, PdfDriverKey, valueName).value_or(std::string());
}

std::vector<std::string> programPrinters(Session& s) {
    std::vector<std::string> names = printHostOr(s.hosts.print).printers();
    bool listed = false;
    for (const auto& n : names) listed = listed || n == PdfPrinterName;
    if (!listed) names.push_back(PdfPrinterName);
    return names;
}

std::string currentPrinterName(Session& s) {
    if (!s.PrinterName.empty()) return s.PrinterName;
    // Nothing chosen yet this session: the system's default printer, else
    // the first printer offered, which on a desktop without printers is the
    // PDF printer. The choice window shows the same one selected.
    const std::string def = printHostOr(s.hosts.print).defaultPrinter();
    const std::vector<std::string> offered = programPrinters(s);
    for (const std::string& n : offered)
        if (n == def) return def;
    return offered.front();
}

std::unique_ptr<PrintSurface> openPdfPrinter(Session& s, const std::string& file, bool reportsOwn) {
    std::unique_ptr<PrintSurface> surface = printHostOr(s.hosts.print).openPrinter(PdfPrinterName, file);
    return std::make_unique<PdfJob>(std::move(surface), s, file, reportsOwn, pdfDriverValue("ViewPDF") == "1");
}

std::unique_ptr<PrintSurface> openPdfFile(Session& s, const std::string& file) {
    return printHostOr(s.hosts.print).openPrinter(PdfPrinterName, file);
}

std::unique_ptr<PrintSurface> openProgramPrinter(Session& s, const std::string& reportFile, std::string* pdfFile) {
    PrintHost& host = printHostOr(s.hosts.print);
    const std::string printer = currentPrinterName(s);
    if (printer != PdfPrinterName) return host.openPrinter(printer, std::string());
    std::string file = pdfDriverValue("outputfile");
    // The stored file was named for one report (the calculation printout);
    // any other report on this printer picks a file of its own.
    const bool ownFile = !file.empty() && file == reportFile;
    bool ask = pdfDriverValue("BypassSaveAS") == "0" || !ownFile;
    // Another report writes a file of the same name: it is not replaced
    // unasked.
    if (!ask && writtenByAnother(s, file)) {
        const MsgReply reply = msgBox(s,
                                      "The file " + file + " is there already, written by another report or program." +
                                          s.NewLine + s.NewLine + "Replace it with this printout? No chooses another file.",
                                      MsgButtons::YesNoCancel, MsgIcon::Question, "PDF file");
        if (reply == MsgReply::Cancel) return nullptr;
        ask = reply != MsgReply::Yes;
    }
    if (ask) {
        // A report without a file of its own starts in the stored file's
        // folder; before any PDF set-up (a new desktop), in the project's.
        const std::string suggested = !reportFile.empty() ? reportFile
                                      : !file.empty()      ? ReturnFolder(file)
                                                           : ReturnFolder(s.sd[sdv::ProjectFilePath]);
        const std::optional<std::string> chosen = host.askPdfFileName(suggested);
        if (!chosen || chosen->empty()) return nullptr;
        file = *chosen;
    }
    if (pdfFile) *pdfFile = file;
    return openPdfPrinter(s, file, !reportFile.empty());
}

} // namespace qor
