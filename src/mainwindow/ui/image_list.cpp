/*
 * Paints the main window's toolbar pictures at run time with QPainter, keyed by short strings.
 * keys() returns the fixed ordered list of 29 keys. picture() draws one key onto a transparent
 * 16×16 canvas with helpers for disks, pipes, letters, calculator and view tiles, then scales to
 * the size asked. icon() bundles the 16 and 32 pixel versions into one QIcon. Every coordinate
 * below is in that 16-pixel grid.
 */
#include "mainwindow/ui/image_list.h"

#include <QPainter>
#include <QPainterPath>

namespace qor {

// The static list is built once on first call and returned by reference, so every caller shares
// the same list in the same order.
const QStringList& ImageList::keys() {
    static const QStringList k{"save",        "Del",          "calcSelection", "calcGroup",     "calcAll",
                               "copy",        "add_pipe",     "brake_pipe",    "delete_pipe",   "edit_pipe",
                               "move_pipe",   "copy_selection", "front_view",  "plan_view",     "side_view",
                               "ne_view",     "nw_view",      "se_view",       "sw_view",       "zoom",
                               "file_manager", "undo",        "find",          "help",          "new",
                               "open",        "disk_save",    "disk_save_BW",  "disk_save_off"};
    return k;
}

namespace {

// A square body from 2 to 14, a band across the top in the label colour and a white patch at the
// bottom; callers vary the colours for the normal, black-and-white and off disks.
void disk(QPainter& p, const QColor& body, const QColor& label) {
    p.setPen(QPen(Qt::black, 0.6));
    p.setBrush(body);
    p.drawRect(QRectF(2, 2, 12, 12));
    p.setBrush(label);
    p.drawRect(QRectF(4, 2.5, 8, 4));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 9, 7, 4.5));
}

// Round caps give the short pipe strokes rounded ends at width 2.2.
void pipe(QPainter& p, const QColor& c, QPointF a, QPointF b) {
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

void letters(QPainter& p, const QString& t, const QColor& c, QRectF r = QRectF(0, 0, 16, 16)) {
    QFont f("Liberation Sans");
    // Two-letter marks such as "NE" get 7 px text and single characters 10 px, so both fit the 16
    // px tile.
    f.setPixelSize(t.size() > 1 ? 7 : 10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, t);
}

void calc(QPainter& p, const QString& mark) {
    p.setPen(QPen(Qt::black, 0.6));
    p.setBrush(QColor(230, 230, 210));
    p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
    p.setBrush(QColor(120, 200, 120));
    p.drawRect(QRectF(4, 3, 8, 3));
    // The mark is centred in the lower rectangle, below the green display band.
    letters(p, mark, QColor(0, 0, 128), QRectF(2, 6, 12, 9));
}

void view(QPainter& p, const QString& t) {
    p.setPen(QPen(QColor(0, 0, 128), 0.8));
    p.setBrush(QColor(220, 235, 255));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    letters(p, t, QColor(0, 0, 128));
}

} // namespace

// A key that matches no branch draws nothing and returns a transparent picture of the requested
// size.
QPixmap ImageList::picture(const QString& key, int size) {
    // The picture is always painted at 16 px and then scaled, so size 32 is a 2× smooth upscale,
    // not a redraw.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Antialiasing smooths the many half-pixel coordinates such as 2.5 and 4.5.
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0, 0, 160), red(200, 0, 0), green(0, 128, 0);
    // Some keys share a picture: save and disk_save, Del and delete_pipe, zoom and find,
    // file_manager and open.
    if (key == "save" || key == "disk_save") {
        disk(p, QColor(40, 80, 200), QColor(200, 200, 200));
    } else if (key == "disk_save_BW") {
        disk(p, QColor(90, 90, 90), QColor(200, 200, 200));
    } else if (key == "disk_save_off") {
        disk(p, QColor(170, 170, 170), QColor(220, 220, 220));
        // A red diagonal from bottom left to top right marks the off state.
        p.setPen(QPen(red, 1.6));
        p.drawLine(QPointF(2, 14), QPointF(14, 2));
    } else if (key == "Del" || key == "delete_pipe") {
        pipe(p, blue, {2, 8}, {14, 8});
        p.setPen(QPen(red, 2));
        p.drawLine(QPointF(5, 4), QPointF(11, 12));
        p.drawLine(QPointF(11, 4), QPointF(5, 12));
    } else if (key == "calcSelection") {
        calc(p, "1");
    } else if (key == "calcGroup") {
        calc(p, "G");
    } else if (key == "calcAll") {
        calc(p, "=");
    } else if (key == "copy") {
        pipe(p, blue, {2, 5}, {10, 5});
        pipe(p, green, {6, 11}, {14, 11});
    } else if (key == "copy_selection") {
        p.setPen(QPen(Qt::black, 0.6, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        pipe(p, green, {4, 8}, {12, 8});
    } else if (key == "add_pipe") {
        pipe(p, blue, {2, 12}, {10, 12});
        p.setPen(QPen(green, 2));
        p.drawLine(QPointF(12, 2), QPointF(12, 9));
        p.drawLine(QPointF(8.5, 5.5), QPointF(15.5, 5.5));
    } else if (key == "brake_pipe") {
        // Two pipe pieces leave a gap from 6.5 to 9.5, and the red slash drawn next crosses that
        // gap.
        pipe(p, blue, {2, 8}, {6.5, 8});
        pipe(p, blue, {9.5, 8}, {14, 8});
        p.setPen(QPen(red, 1.2));
        p.drawLine(QPointF(7, 3), QPointF(9, 13));
    } else if (key == "edit_pipe") {
        pipe(p, blue, {2, 13}, {14, 13});
        p.setPen(QPen(QColor(160, 100, 0), 2));
        p.drawLine(QPointF(5, 10), QPointF(13, 2));
    } else if (key == "move_pipe") {
        pipe(p, blue, {3, 8}, {13, 8});
        p.setPen(QPen(green, 1.2));
        p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
        p.drawLine(QPointF(6, 3.5), QPointF(8, 1.5));
        p.drawLine(QPointF(10, 3.5), QPointF(8, 1.5));
    } else if (key == "front_view") {
        view(p, "F");
    } else if (key == "plan_view") {
        view(p, "P");
    } else if (key == "side_view") {
        view(p, "S");
    } else if (key == "ne_view") {
        view(p, "NE");
    } else if (key == "nw_view") {
        view(p, "NW");
    } else if (key == "se_view") {
        view(p, "SE");
    } else if (key == "sw_view") {
        view(p, "SW");
    } else if (key == "zoom" || key == "find") {
        p.setPen(QPen(Qt::black, 1.6));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    } else if (key == "file_manager" || key == "open") {
        p.setPen(QPen(Qt::black, 0.6));
        p.setBrush(QColor(240, 200, 80));
        QPainterPath path;
        path.moveTo(1.5, 4);
        path.lineTo(6, 4);
        path.lineTo(7.5, 5.5);
        path.lineTo(14.5, 5.5);
        path.lineTo(14.5, 13.5);
        path.lineTo(1.5, 13.5);
        path.closeSubpath();
        p.drawPath(path);
    } else if (key == "undo") {
        p.setPen(QPen(blue, 1.8));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree: the arc starts at 90° (twelve o'clock) and
        // sweeps 200° clockwise.
        p.drawArc(QRectF(3, 4, 10, 9), 90 * 16, -200 * 16);
        // These two strokes from (3,4) form the arrowhead at the start of the arc.
        p.drawLine(QPointF(3, 4), QPointF(7, 4));
        p.drawLine(QPointF(3, 4), QPointF(4.5, 8));
    } else if (key == "help") {
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        letters(p, "?", Qt::white);
    } else if (key == "new") {
        p.setPen(QPen(Qt::black, 0.6));
        p.setBrush(Qt::white);
        QPainterPath path;
        path.moveTo(3, 1.5);
        path.lineTo(10, 1.5);
        path.lineTo(13, 4.5);
        path.lineTo(13, 14.5);
        path.lineTo(3, 14.5);
        path.closeSubpath();
        p.drawPath(path);
    }
    // The painter must be ended before the pixmap is returned or scaled; otherwise it would still
    // be active, since locals are destroyed only after the return expression.
    p.end();
    // With square input and KeepAspectRatio, the scaled picture is exactly size by size.
    return size == 16 ? pm : pm.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Holding both 16 and 32 px pixmaps lets Qt choose the nearer one for the size it displays.
QIcon ImageList::icon(const QString& key) {
    QIcon ic;
    ic.addPixmap(picture(key, 16));
    ic.addPixmap(picture(key, 32));
    return ic;
}

} // namespace qor
