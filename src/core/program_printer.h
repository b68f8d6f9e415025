// The program's printer, the one door every printout opens a printer by:
// the printer the user chose last (else the system's default), or the
// program's PDF printer "MorvexPDF", which writes each print job into a PDF
// file as its settings (pdf_settings.h) say.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/print_surface.h"

namespace qor {

inline constexpr const char* PdfPrinterName = "MorvexPDF";
inline constexpr const char* PdfDriverKey = "Software\\MorvexPDF";

// A value of the PDF printer's key as stored ("" when missing).
std::string pdfDriverValue(const std::string& valueName);

// The printers the program offers: the installed ones in the system's order,
// then the PDF printer.
std::vector<std::string> programPrinters(Session& s);
// The program's current printer: the one chosen last, else the system's
// default printer, else the first printer offered (the PDF printer when no
// printer is installed). Every printout of the session prints on it.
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
// A PDF file the user named for a finished document (the preview's PDF
// button): written as it stands, not a job of the PDF printer, so its
// settings neither note nor open it.
std::unique_ptr<PrintSurface> openPdfFile(Session& s, const std::string& file);

} // namespace qor
