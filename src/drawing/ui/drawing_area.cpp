/*
 * A Qt widget that keeps the drawing in an off-screen QImage and draws on it in 640 by 480 drawing
 * units, scaled to the image's pixels. painter() opens a single QPainter on the image on first
 * use. endPainting closes it before the image is read, saved, shown or rebuilt. Pen and brush
 * settings are cached so that repeated calls in the same style don't reset them. present and
 * paintEvent put the image on screen, stretched when the widget's size differs from the image's.
 * Mouse and key input goes out as signals, with buttons and shift keys as bit masks and positions
 * in drawing units.
 */
#include "drawing/ui/drawing_area.h"

#include <QBuffer>
#include <QFile>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "core/ui/form_positions.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/qt_print_surface.h"

namespace qor {

namespace {
QColor qcolour(Rgb c) { return QColor(c.r, c.g, c.b); }

// Left is 1, right 2 and middle 4, so left and right held together give 3.
int vbButton(Qt::MouseButtons b) {
    int v = 0;
    if (b & Qt::LeftButton) v |= 1;
    if (b & Qt::RightButton) v |= 2;
    if (b & Qt::MiddleButton) v |= 4;
    return v;
}

// Shift is 1, Ctrl 2 and Alt 4, combined the same way.
int vbShift(Qt::KeyboardModifiers m) {
    int v = 0;
    if (m & Qt::ShiftModifier) v |= 1;
    if (m & Qt::ControlModifier) v |= 2;
    if (m & Qt::AltModifier) v |= 4;
    return v;
}
} // namespace

DrawingArea::DrawingArea(QWidget* parent) : QWidget(parent) {
    setObjectName("pic1");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // Esc reaches the drawing once a click has put the focus there.
    setFocusPolicy(Qt::ClickFocus);
    font_ = mapFont("Arial", 8);
}

// Ends any open painter so it is not left active on image_.
DrawingArea::~DrawingArea() { endPainting(); }

const QImage& DrawingArea::picture() {
    // Finishes pending painting first, so the returned image is complete.
    endPainting();
    return image_;
}

bool DrawingArea::bitmapBytes(std::string& bytes) {
    // A null image is first filled with the back colour, so there is always a bitmap to save.
    if (picture().isNull()) clear(); // nothing drawn yet: the empty area
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Encodes to BMP in memory, and gives false when Qt cannot encode the image.
    if (!picture().save(&buffer, "BMP")) return false;
    bytes.assign(data.constData(), std::size_t(data.size()));
    return true;
}

// Pixels to drawing units: in a widget 1280 pixels wide, pixel 640 is unit 320. A width of 0 gives
// 0.
double DrawingArea::unitsX(double pixelX) const { return width() > 0 ? pixelX * DrawingWidth / width() : 0; }
double DrawingArea::unitsY(double pixelY) const { return height() > 0 ? pixelY * DrawingHeight / height() : 0; }

double DrawingArea::widthTwips() const { return double(width()) * TwipsPerPixel; }
double DrawingArea::heightTwips() const { return double(height()) * TwipsPerPixel; }
double DrawingArea::leftTwips() const { return double(x()) * TwipsPerPixel; }
double DrawingArea::topTwips() const { return double(y()) * TwipsPerPixel; }

void DrawingArea::setBackColour(Rgb colour) { back_ = qcolour(colour); }

void DrawingArea::setFont(const std::string& name, double points, bool bold, bool italic) {
    font_ = mapFont(name, points, bold);
    font_.setItalic(italic);
    if (painter_) painter_->setFont(font_);
    // The cached figure glyphs belong to the old font, so they are rebuilt on next use.
    figures_.valid = false;
}


// Widths below 1 become 1.
void DrawingArea::setLineWidth(int pixels) { lineWidth_ = pixels < 1 ? 1 : pixels; }
void DrawingArea::setFillColour(Rgb colour) { fill_ = qcolour(colour); }
void DrawingArea::setFillSolid(bool solid) { fillSolid_ = solid; }
void DrawingArea::setTextColour(Rgb colour) { text_ = qcolour(colour); }

void DrawingArea::clear() {
    endPainting();
    // At least 1×1, so a zero-sized widget still gets an image. The image is rebuilt only when the
    // size changed; otherwise it is only refilled.
    const QSize size(std::max(width(), 1), std::max(height(), 1));
    if (image_.size() != size) {
        image_ = QImage(size, QImage::Format_RGB32);
        // Point sizes of the labels as on the screen.
        image_.setDotsPerMeterX(int(std::lround(logicalDpiX() / 0.0254)));
        image_.setDotsPerMeterY(int(std::lround(logicalDpiY() / 0.0254)));
    }
    image_.fill(back_);
    update();
}

QPainter* DrawingArea::painter() {
    if (image_.isNull()) clear();
    if (!painter_) {
        // A new painter starts with default pen and brush, so the caches are cleared and the font,
        // glyphs and draw mode are set again.
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setFont(font_);
        figures_.valid = false;
        applyDrawMode(painter_.get());
        penSet_ = brushSet_ = false;
    }
    return painter_.get();
}

void DrawingArea::applyDrawMode(QPainter* p) {
    // Not-XOR on the picture's pixels: the same outline twice restores them.
    p->setCompositionMode(drawMode_ == DrawMode::NotXorPen ? QPainter::RasterOp_NotSourceXorDestination
                                                           : QPainter::CompositionMode_SourceOver);
}

void DrawingArea::setDrawMode(DrawMode mode) {
    drawMode_ = mode;
    if (painter_) applyDrawMode(painter_.get());
}

void DrawingArea::outline(double x1, double y1, double x2, double y2, Rgb colour) {
    QPainter* p = painter();
    pen(p, colour);
    p->setBrush(Qt::NoBrush);
    // The brush was changed outside brush(), so its cache no longer holds.
    brushSet_ = false;
    // Whole pixels, so that the second outline meets exactly the first.
    const QRect r = QRect(QPoint(int(std::lround(px(x1))), int(std::lround(py(y1)))),
                          QPoint(int(std::lround(px(x2))), int(std::lround(py(y2)))))
                        .normalized();
    p->drawRect(r);
}

void DrawingArea::endPainting() {
    if (painter_) {
        // Ending the painter flushes its work into image_.
        painter_->end();
        painter_.reset();
    }
}

// Units to image pixels: on a 1280-pixel-wide image, x 100 is pixel 200.
double DrawingArea::px(double x) const { return x * image_.width() / DrawingWidth; }
double DrawingArea::py(double y) const { return y * image_.height() / DrawingHeight; }

void DrawingArea::pen(QPainter* p, Rgb colour) {
    const QColor c = qcolour(colour);
    // Reused when the colour and width are unchanged.
    if (penSet_ && penColour_ == c && penWidth_ == lineWidth_) return;
    QPen pen(c);
    pen.setWidth(lineWidth_);
    // One-pixel lines take the painter's fast path; wider ones get round ends.
    pen.setCosmetic(lineWidth_ == 1);
    pen.setCapStyle(lineWidth_ == 1 ? Qt::SquareCap : Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p->setPen(pen);
    penSet_ = true;
    penColour_ = c;
    penWidth_ = lineWidth_;
}

void DrawingArea::brush(QPainter* p) {
    const bool solid = fillSolid_;
    // A hollow brush is reused whatever the fill colour is.
    if (brushSet_ && brushSolid_ == solid && (!solid || brushColour_ == fill_)) return;
    p->setBrush(solid ? QBrush(fill_) : QBrush(Qt::NoBrush));
    brushSet_ = true;
    brushSolid_ = solid;
    brushColour_ = fill_;
}

void DrawingArea::line(double x1, double y1, double x2, double y2, Rgb colour) {
    QPainter* p = painter();
    pen(p, colour);
    p->drawLine(QPointF(px(x1), py(y1)), QPointF(px(x2), py(y2)));
}

void DrawingArea::box(double x1, double y1, double x2, double y2, Rgb colour) {
    QPainter* p = painter();
    pen(p, colour);
    brush(p);
    p->drawRect(QRectF(QPointF(px(x1), py(y1)), QPointF(px(x2), py(y2))).normalized());
}

void DrawingArea::circle(double x, double y, double radius, Rgb colour) {
    QPainter* p = painter();
    pen(p, colour);
    brush(p);
    // The x scale is used for both radii, so circles stay round when the x and y scales differ.
    const double r = px(radius); // the radius is measured across
    p->drawEllipse(QPointF(px(x), py(y)), r, r);
}

namespace {
// Characters a label of figures is made of; they have no kerning between
// them, so their advances place them as shaping would.
bool isFigureChar(unsigned char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ' '; }
} // namespace

// Built once per font and painter. For each digit, point, minus and blank that maps to exactly one
// glyph, it stores the glyph index and design advance; every other character keeps 0.
const DrawingArea::FigureGlyphs& DrawingArea::figureGlyphs(QPainter* p) {
    if (figures_.valid) return figures_;
    // The font as the picture's resolution sizes it.
    const QFont onPicture(p->font(), p->device());
    figures_.raw = QRawFont::fromFont(onPicture);
    // The ascent turns the given top y into the baseline.
    figures_.ascent = p->fontMetrics().ascent();
    figures_.index.fill(0);
    figures_.advance.fill(0);
    for (int c = 0; c < 128; ++c) {
        if (!isFigureChar((unsigned char)c)) continue;
        const QList<quint32> g = figures_.raw.glyphIndexesForString(QString(QChar(c)));
        if (g.size() != 1) continue;
        figures_.index[std::size_t(c)] = g[0];
        const QList<QPointF> a = figures_.raw.advancesForGlyphIndexes(g, QRawFont::UseDesignMetrics);
        figures_.advance[std::size_t(c)] = a.isEmpty() ? 0 : a[0].x();
    }
    figures_.valid = true;
    return figures_;
}

void DrawingArea::text(double x, double y, const std::string& text) {
    QPainter* p = painter();
    p->setPen(text_);
    // The text pen bypasses pen(), so the next line or box must set its pen again.
    penSet_ = false;
    const FigureGlyphs& f = figureGlyphs(p);
    const QPointF origin(px(x), py(y) + f.ascent);
    // The fast path needs every character to be a figure with a glyph. The blank is exempt because
    // it is only an advance.
    bool figures = f.raw.isValid() && !text.empty();
    for (unsigned char c : text)
        if (c >= 128 || !isFigureChar(c) || (c != ' ' && f.index[c] == 0)) figures = false;
    if (!figures) {
        // Any other text is drawn normally after conversion from Windows-1252.
        p->drawText(origin, qtFromCp1252(text));
        return;
    }
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(qsizetype(text.size()));
    positions.reserve(qsizetype(text.size()));
    // Positions add up the advances. A blank moves the next glyph on but adds no glyph of its own.
    double at = 0;
    for (unsigned char c : text) {
        if (c != ' ') {
            glyphs.append(f.index[c]);
            positions.append(QPointF(at, 0));
        }
        at += f.advance[c];
    }
    QGlyphRun run;
    run.setRawFont(f.raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    p->drawGlyphRun(origin, run);
}

void DrawingArea::setPointer(Pointer pointer) {
    // The crosshair is used for picking; anything else restores the default cursor.
    if (pointer == Pointer::Crosshair)
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
}

void DrawingArea::present() {
    // Ends the painter so the image is complete, then schedules a repaint.
    endPainting();
    update();
}

void DrawingArea::paintEvent(QPaintEvent*) {
    endPainting();
    QPainter p(this);
    // No image yet: only the back colour is painted.
    if (image_.isNull()) {
        p.fillRect(rect(), back_);
    } else if (image_.size() == size()) {
        // The same size is copied pixel for pixel; otherwise the image is stretched smoothly to
        // the widget.
        p.drawImage(0, 0, image_);
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), image_);
    }
}

void DrawingArea::mousePressEvent(QMouseEvent* e) {
    // The press reports the button that changed, while the move reports the buttons that are held.
    emit mouseDown(vbButton(e->button()), vbShift(e->modifiers()), unitsX(e->position().x()), unitsY(e->position().y()));
}

void DrawingArea::mouseMoveEvent(QMouseEvent* e) {
    emit mouseMove(vbButton(e->buttons()), vbShift(e->modifiers()), unitsX(e->position().x()), unitsY(e->position().y()));
}

void DrawingArea::mouseReleaseEvent(QMouseEvent* e) {
    emit mouseUp(vbButton(e->button()), vbShift(e->modifiers()), unitsX(e->position().x()), unitsY(e->position().y()));
}

void DrawingArea::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }

void DrawingArea::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Esc is passed as 27 because it carries no printable text.
        emit keyPressed(27);
        return;
    }
    const QString t = e->text();
    // A single character below 256 is passed as its code. Anything else goes to the default
    // handling.
    if (t.size() == 1 && t.at(0).unicode() < 256) {
        emit keyPressed(t.at(0).unicode());
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace qor
