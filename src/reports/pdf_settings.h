// The settings of the program's PDF printer "MorvexPDF", kept in the
// settings store under HKEY_CURRENT_USER "Software\MorvexPDF" with the value
// names the printer reads, and the printer itself: a printer the program
// offers beside the installed ones that writes each print job into the PDF
// file named by "outputfile", asks for the name first when "BypassSaveAS"
// is "0" and opens the finished file when "ViewPDF" is "1".
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/program_printer.h"
#include "core/session.h"
#include "platform/print_surface.h"

namespace qor {

// The string writer: four settings that stay in force until changed, then
// SetRegistryValue writes a text (an expandable string when it holds a "%"
// and another "%" at least two characters after it; stored literally).
// Failures raise 26001 (the key) or -2147194455 (the value) with the
// description "Failed to set registry value Key: '...".
class cRegistry {
public:
    void SetRegistryRoot(std::uint32_t root) { root_ = root; }
    void SetRegistryKeyPath(const std::string& path) { keyPath_ = path; }
    void SetRegistryValueName(const std::string& name) { valueName_ = name; }
    void SetRegistryValueKind(int kind) { kind_ = kind; }
    void SetRegistryValue(const std::string& value);

private:
    std::uint32_t root_ = 0x80000001u;
    std::string keyPath_;
    std::string valueName_;
    int kind_ = 1;
};

// True when the text would be stored as an expandable string.
bool isExpandableText(const std::string& value);

// Writes one text value of the PDF printer.
void SetPdfDriverValue(const std::string& valueName, const std::string& value);
// "ViewPDF" "0", "EmailPDF" "0", "outputfile" "", the three mail texts "",
// "addSecurity" "0", "masterPassword" "", in this order.
void ResetPdfDriverSettings();
// "outputfile", then "BypassSaveAS" ("0" when askForFile), then "ViewPDF".
void SetPdfOutput(const std::string& outputFile, bool view, bool askForFile);
// Writes an existing key's 32-bit value; result 0 when written, else 2
// (the key does not exist) or 1 (the store could not be written).
void SetExistingKeyValue(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                         std::int32_t value, int kind, long& result);
// Copies qor.ini [MorvexPDF] LeftMargin (default 30; a text that is not a
// number gives 30) to the printer's "LeftMargin", when its key exists.
void ApplyPdfLeftMargin(Session& s);

} // namespace qor
