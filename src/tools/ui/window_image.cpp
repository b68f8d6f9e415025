/*
 * Prints a window's picture as one page on the program printer, scaled to fit and drawn at the
 * origin. The printing runs inside trapStep under the given object and procedure names.
 */
#include "tools/ui/window_image.h"

#include <algorithm>

#include "core/error_log.h"
#include "core/session.h"
#include "reports/pdf_settings.h"

namespace qor {

void printWindowImage(Session& s, const QImage& image, const std::string& object, const std::string& procedure) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return;
    trapStep(s, object, procedure, 1, [&] {
        std::unique_ptr<PrintSurface> page = openProgramPrinter(s);
        if (!page) return;
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        // Fits to width first, then to height if too tall. Example: a 600 by 1200 image on a page
        // 500 wide and 700 high gives h 1000, which exceeds 700, so h becomes 700 and w 350.
        double w = page->pageWidth(), h = w * argb.height() / argb.width();
        if (h > page->pageHeight()) {
            h = page->pageHeight();
            w = h * argb.width() / argb.height();
        }
        page->drawImage(0, 0, w, h, reinterpret_cast<const std::uint32_t*>(argb.constBits()), argb.width(),
                        argb.height());
        page->endDoc();
    });
}

} // namespace qor
