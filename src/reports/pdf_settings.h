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

#include "core/session.h"
#include "platform/print_surface.h"

namespace qor {

inline constexpr const char* PdfPrinterName = "MorvexPDF";
inline constexpr const char* PdfDriverKey = "Software\\MorvexPDF";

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

// A value of the PDF printer's key as stored ("" when missing).
std::string pdfDriverValue(const std::string& valueName);

// The printers the program offers: the installed ones in the system's order,
// then the PDF printer.
std::vector<std::string> programPrinters(Session& s);
// The program's current printer: the one chosen last, else the default.
std::string currentPrinterName(Session& s);

// A surface printing on the program's current printer. With the PDF printer
// the job is written to "outputfile" without a question only when that is
// the printing report's own file (reportFile) and "BypassSaveAS" is "1";
// otherwise the file name is asked for first, starting from the report's own
// file or, for a report without one, in the folder of "outputfile", so that
// one report never replaces another's file unasked (nullptr when the user
// cancels the question). The report's own file, when it is there but not as
// this report last wrote it in this run, is replaced only when the user says
// so (No asks for another file, Cancel prints nothing). The file is opened
// when the document ends and "ViewPDF" is "1"; pdfFile, when given, learns
// the file. Throws PrintEngineError when no printer can be opened.
std::unique_ptr<PrintSurface> openProgramPrinter(Session& s, const std::string& reportFile = std::string(),
                                                 std::string* pdfFile = nullptr);
// The PDF printer writing the given file (opened when written and "ViewPDF"
// is "1"); reportsOwn: the file is the printing report's own.
std::unique_ptr<PrintSurface> openPdfPrinter(Session& s, const std::string& file, bool reportsOwn);

} // namespace qor
