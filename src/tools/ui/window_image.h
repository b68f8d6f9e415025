// "Print this screen": a window's picture on the program's printer.
#pragma once
#include <QImage>
#include <string>

namespace qor {

struct Session;

// Prints the image fitted to the page's width (and height) at the top left of
// the printable area. A printer that cannot be opened is reported in the
// standard error box of object.procedure; a cancelled PDF name prints nothing.
void printWindowImage(Session& s, const QImage& image, const std::string& object, const std::string& procedure);

} // namespace qor
