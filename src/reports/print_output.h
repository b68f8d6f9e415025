// Finished engine documents leaving the program: printed on the program's
// printer (the PDF printer included) or written as a PDF file.
#pragma once
#include <string>

#include "core/session.h"
#include "platform/print_engine.h"

namespace qor {

// Prints the document on the program's current printer; false when the PDF
// printer's question for a file name was cancelled. Throws PrintEngineError
// or QorError when the printer fails.
bool printDocument(Session& s, const PrintDocument& doc);
// Writes the document into the PDF file.
void writeDocumentPdf(Session& s, const PrintDocument& doc, const std::string& file);
// The document's PDF file name: the one the report gave, else "QOR report.pdf"
// in the project's folder.
std::string documentPdfName(const Session& s, const PrintDocument& doc);

} // namespace qor
