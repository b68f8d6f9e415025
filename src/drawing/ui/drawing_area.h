// The drawing area pic1: a widget that keeps its picture in a backing image
// between paints (covering and uncovering it changes nothing) and takes the
// drawing's 640 by 480 units across its whole size. A redraw after a resize
// paints at the new size; until then the old picture is shown scaled.
#pragma once
#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QWidget>
#include <array>
#include <memory>

#include "drawing/draw_surface.h"

class QPainter;

namespace qor {

class DrawingArea : public QWidget, public DrawSurface {
    Q_OBJECT
public:
    explicit DrawingArea(QWidget* parent = nullptr);
    ~DrawingArea() override;

    // The picture as drawn so far.
    const QImage& picture();
    // Drawing units of a point of the widget.
    double unitsX(double pixelX) const;
    double unitsY(double pixelY) const;

    // DrawSurface
    double widthTwips() const override;
    double heightTwips() const override;
    double leftTwips() const override;
    double topTwips() const override;
    void setBackColour(Rgb colour) override;
    void setFont(const std::string& name, double points, bool bold, bool italic) override;
    void setLineWidth(int pixels) override;
    void setFillColour(Rgb colour) override;
    void setFillSolid(bool solid) override;
    void setTextColour(Rgb colour) override;
    void clear() override;
    void line(double x1, double y1, double x2, double y2, Rgb colour) override;
    void box(double x1, double y1, double x2, double y2, Rgb colour) override;
    void circle(double x, double y, double radius, Rgb colour) override;
    void text(double x, double y, const std::string& text) override;
    void setPointer(Pointer pointer) override;
    void present() override;
    void setDrawMode(DrawMode mode) override;
    void outline(double x1, double y1, double x2, double y2, Rgb colour) override;
    bool bitmapBytes(std::string& bytes) override;
    DrawMode drawMode() const { return drawMode_; }

signals:
    // Mouse events in drawing units; button 1 left, 2 right, 4 middle;
    // shift 1 Shift, 2 Ctrl, 4 Alt.
    void mouseDown(int button, int shift, double x, double y);
    void mouseMove(int button, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);
    // The second press of a double click arrives as this alone (its release
    // follows as usual), after the press and release of the first.
    void doubleClicked();
    // A key typed while the drawing has the focus: its character code.
    void keyPressed(int keyAscii);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QPainter* painter();
    void applyDrawMode(QPainter* p);
    void endPainting();
    void pen(QPainter* p, Rgb colour);
    void brush(QPainter* p);
    double px(double x) const;
    double py(double y) const;

    QImage image_;
    std::unique_ptr<QPainter> painter_;
    QColor back_ = Qt::white;
    QColor fill_ = Qt::white;
    QColor text_ = Qt::black;
    bool fillSolid_ = false;
    int lineWidth_ = 1;
    QFont font_;
    // Labels are mostly figures drawn thousands of times a redraw: their
    // glyphs and advances are kept per font instead of shaping every label.
    struct FigureGlyphs {
        bool valid = false;
        QRawFont raw;
        double ascent = 0;
        std::array<quint32, 128> index{};
        std::array<double, 128> advance{};
    };
    FigureGlyphs figures_;
    const FigureGlyphs& figureGlyphs(QPainter* p);
    // What the open painter holds, so that it is set only on a change.
    bool penSet_ = false, brushSet_ = false, brushSolid_ = false;
    QColor penColour_, brushColour_;
    int penWidth_ = 0;
    DrawMode drawMode_ = DrawMode::CopyPen;
};

} // namespace qor
