/*
 * Writes the PDF printer's settings into the per-user settings store. cRegistry collects a root, a
 * key path, a value name and a kind, and SetRegistryValue writes one value, raising a QorError
 * that describes the attempted write when it fails. SetPdfDriverValue wraps it for the printer's
 * key, and ResetPdfDriverSettings and SetPdfOutput are fixed sequences of such writes.
 * SetExistingKeyValue and ApplyPdfLeftMargin write a 32-bit value only into a key that already
 * exists and give a result code instead of throwing.
 */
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

} // namespace

bool isExpandableText(const std::string& value) {
    // The second '%' is looked for from two places past the first, so "%%" does not count but
    // "%A%" does; "50%" stays a plain string.
    const auto first = value.find('%');
    return first != std::string::npos && value.find('%', first + 2) != std::string::npos;
}

void cRegistry::SetRegistryValue(const std::string& value) {
    const std::string description = "Failed to set registry value Key: '" + std::to_string(std::int32_t(root_)) +
                                    "',Section: '" + keyPath_ + "',Key: '" + valueName_ + "' to value: '" + value +
                                    "'";
    // Only the current-user and local-machine roots are accepted; any other root fails with
    // KeyFailure before anything is written.
    if (root_ != HKEY_CURRENT_USER_KEY && root_ != HKEY_LOCAL_MACHINE_KEY)
        throw QorError(KeyFailure, ".cRegistry", description);
    // A DWORD kind takes precedence over the expandable-text test.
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
    // The value always goes to the store as its decimal text.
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

} // namespace qor
