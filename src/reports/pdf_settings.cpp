#include "reports/pdf_settings.h"

#include <cmath>
#include <cstdint>

#include "core/app_settings.h"
#include "core/file_helpers.h"
#include "platform/errors.h"
#include "core/ini_file.h"
#include "core/settings_io.h"
#include "platform/numbers.h"
#include "platform/print_host.h"

namespace qor {

namespace {

constexpr int KeyFailure = 26001;
constexpr int ValueFailure = -2147194455; // the object-error base + 1048 + 26001
constexpr int StringKind = 1;
constexpr int DwordKind = 4;
constexpr int DefaultLeftMargin = 30;

// A surface that opens the finished PDF file when its document ends.
class ViewAfterEnd final : public ForwardingPrintSurface {
public:
    ViewAfterEnd(std::unique_ptr<PrintSurface> to, PrintHost& host, std::string file)
        : ForwardingPrintSurface(*to), owned_(std::move(to)), host_(host), file_(std::move(file)) {}
    void endDoc() override {
        try {
            ForwardingPrintSurface::endDoc();
        } catch (...) {
            viewed_ = true; // a file not written is not shown, not even on a later end
            throw;
        }
        if (!viewed_) host_.openFile(file_);
        viewed_ = true;
    }
    // A document thrown away is not shown.
    void abortDoc() override {
        ForwardingPrintSurface::abortDoc();
        viewed_ = true;
    }

private:
    std::unique_ptr<PrintSurface> owned_;
    PrintHost& host_;
    std::string file_;
    bool viewed_ = false;
};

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
    const std::string text = iniSettingOr(s, "MorvexPDF", "LeftMargin", std::to_string(DefaultLeftMargin));
    // A margin that is not a number falls back to the default rather than
    // stopping the printout; the setting to mend is reported once.
    std::int32_t margin = DefaultLeftMargin;
    try {
        margin = std::int32_t(settings_io::settingWholeNumber(text, "[MorvexPDF] LeftMargin", iniSettingsPath(),
                                                              INT32_MIN, INT32_MAX, DefaultLeftMargin));
    } catch (const QorError& e) {
        settings_io::reportSettingsFileOnce({&s, true}, iniSettingsPath(), e.description(), "Printer",
                                            "ApplyPdfLeftMargin");
    }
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

std::unique_ptr<PrintSurface> openProgramPrinter(Session& s, const std::string& reportFile) {
    PrintHost& host = printHostOr(s.hosts.print);
    if (s.PrinterName != PdfPrinterName) return host.openPrinter(s.PrinterName, std::string());
    std::string file = pdfDriverValue("outputfile");
    // The stored file was named for one report (the calculation printout);
    // any other report on this printer picks a file of its own.
    const bool ownFile = !file.empty() && file == reportFile;
    if (pdfDriverValue("BypassSaveAS") == "0" || !ownFile) {
        const std::string suggested = !reportFile.empty() ? reportFile : file.empty() ? file : ReturnFolder(file);
        const std::optional<std::string> chosen = host.askPdfFileName(suggested);
        if (!chosen || chosen->empty()) return nullptr;
        file = *chosen;
    }
    std::unique_ptr<PrintSurface> surface = host.openPrinter(PdfPrinterName, file);
    if (pdfDriverValue("ViewPDF") == "1") return std::make_unique<ViewAfterEnd>(std::move(surface), host, file);
    return surface;
}

} // namespace qor
