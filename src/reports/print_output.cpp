/*
 * Sends a finished engine document to the program's printer or into a PDF file; both paths open a
 * surface, render the document onto it and end it.
 */
#include "reports/print_output.h"

#include "core/file_helpers.h"
#include "core/session.h"
#include "platform/print_host.h"
#include "reports/pdf_settings.h"

namespace qor {

bool printDocument(Session& s, const PrintDocument& doc) {
    std::unique_ptr<PrintSurface> printer = openProgramPrinter(s);
    // A missing printer ends here with false, before anything is rendered.
    if (!printer) return false;
    renderDocument(doc, *printer);
    printer->endDoc();
    return true;
}

void writeDocumentPdf(Session& s, const PrintDocument& doc, const std::string& file) {
    std::unique_ptr<PrintSurface> pdf = openPdfFile(s, file);
    renderDocument(doc, *pdf);
    pdf->endDoc();
}

std::string documentPdfName(const Session& s, const PrintDocument& doc) {
    if (!doc.outputFile.empty()) return doc.outputFile;
    // Without a name from the report, the project file's path is used with its extension changed
    // to pdf.
    return ChangeFileExt(s.sd[sdv::ProjectFilePath], "pdf");
}

} // namespace qor
