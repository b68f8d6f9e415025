#include "reports/pdf_settings.h"

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "core/app_settings.h"
#include "core/file_helpers.h"
#include "platform/errors.h"
#include "core/ini_file.h"
#include "core/settings_io.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/print_host.h"
#include "platform/uihost.h"

namespace qor {

namespace {

constexpr int KeyFailure = 26001;
constexpr int ValueFailure = -2147194455; // the object-error base + 1048 + 26001
constexpr int StringKind = 1;
constexpr int DwordKind = 4;
constexpr int DefaultLeftMargin = 30;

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

bool isExpandableText(const std::string& value) {
    const auto first = value.find('%');
    return first != std::string::npos && value.find('%', first + 2) != std::string::npos;
}

void cRegistry::SetRegistryValue(const std::string& value) {
    const std::string description = "Failed to set registry value Key: '" + std::to_string(std::int32_t(root_)) +
                                    "',Section: '" + keyPath_ + "',Key: '" + valueName_ + "' to value: '" + value +
                                    "'";
    if (root_ != HKEY_CURRENT_USER_KEY && root_ != HKEY_LOCAL_MACHINE_KEY)
        throw QorError(KeyFailure, ".cRegistry", description);
    const std::string kind = kind_ == DwordKind ? "dword" : isExpandableText(value) ? "expand_sz" : "sz";
    if (!RegistrySetValue(root_, keyPath_, valueName_, kind, value, true))
        throw QorError(RegistryKeyExists(root_, keyPath_) ? ValueFailure : KeyFailure, ".cRegistry", description);
}

void SetPdfDriverValue(const std::string& valueName, const std::string& value) {
    cRegistry reg;
    reg.SetRegistryRoot(HKEY_CURRENT_USER_KEY);
    reg.SetRegistryKeyPath(PdfDriverKey);
    reg.SetRegistryValueName(valueName);
    reg.SetRegistryValueKind(StringKind);
    reg.SetRegistryValue(value);
}

void ResetPdfDriverSettings() {
    SetPdfDriverValue("ViewPDF", "0");
    SetPdfDriverValue("EmailPDF", "0");
    SetPdfDriverValue("outputfile", "");
    SetPdfDriverValue("EmailPDF_ToAddress", "");
    SetPdfDriverValue("EmailPDF_NoteText", "");
    SetPdfDriverValue("EmailPDF_Subject", "");
    SetPdfDriverValue("addSecurity", "0");
    SetPdfDriverValue("masterPassword", "");
}

void SetPdfOutput(const std::string& outputFile, bool view, bool askForFile) {
    SetPdfDriverValue("outputfile", outputFile);
    SetPdfDriverValue("BypassSaveAS", askForFile ? "0" : "1");
    SetPdfDriverValue("ViewPDF", view ? "1" : "0");
}

void SetExistingKeyValue(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                         std::int32_t value, int kind, long& result) {
    if (!RegistryKeyExists(root, keyPath)) {
        result = 2; // the key is not created here
        return;
    }
    const std::string k = kind == DwordKind ? "dword" : "sz";
    result = RegistrySetValue(root, keyPath, valueName, k, std::to_string(value), false) ? 0 : 1;
}

void ApplyPdfLeftMargin(Session& s) {
    // A margin that is not a number falls back to the default rather than
    // stopping the printout; the setting to mend is reported once.
    const auto margin = std::int32_t(iniWholeNumber(s, "MorvexPDF", "LeftMargin", INT32_MIN, INT32_MAX,
                                                    DefaultLeftMargin, {"Printer", "ApplyPdfLeftMargin", 0}));
    long result = 0;
    SetExistingKeyValue(HKEY_CURRENT_USER_KEY, PdfDriverKey, "LeftMargin", margin, DwordKind, result);
}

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
    return s.PrinterName.empty() ? printHostOr(s.hosts.print).defaultPrinter() : s.PrinterName;
}

std::unique_ptr<PrintSurface> openPdfPrinter(Session& s, const std::string& file, bool reportsOwn) {
    std::unique_ptr<PrintSurface> surface = printHostOr(s.hosts.print).openPrinter(PdfPrinterName, file);
    return std::make_unique<PdfJob>(std::move(surface), s, file, reportsOwn, pdfDriverValue("ViewPDF") == "1");
}

std::unique_ptr<PrintSurface> openProgramPrinter(Session& s, const std::string& reportFile, std::string* pdfFile) {
    PrintHost& host = printHostOr(s.hosts.print);
    if (s.PrinterName != PdfPrinterName) return host.openPrinter(s.PrinterName, std::string());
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
        const std::string suggested = !reportFile.empty() ? reportFile : file.empty() ? file : ReturnFolder(file);
        const std::optional<std::string> chosen = host.askPdfFileName(suggested);
        if (!chosen || chosen->empty()) return nullptr;
        file = *chosen;
    }
    if (pdfFile) *pdfFile = file;
    return openPdfPrinter(s, file, !reportFile.empty());
}

} // namespace qor
