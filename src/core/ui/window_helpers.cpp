#include "core/ui/window_helpers.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"

namespace qor::winhelp {

QString shownText(const std::string& cp1252) {
    QString t = qtFromCp1252(cp1252);
    t.replace("\r\n", "\n");
    return t;
}

QColor paletteColour(int index) {
    static const QColor colours[16] = {
        {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    return colours[index & 15];
}

void centre(QWidget* w) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        const QSize size = w->frameGeometry().size();
        w->move(r.x() + (r.width() - size.width()) / 2, r.y() + (r.height() - size.height()) / 2);
    }
}

namespace {

void colour(QLineEdit* box, int text) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, paletteColour(15));
    p.setColor(QPalette::Text, paletteColour(text));
    box->setPalette(p);
}

} // namespace

void NumberBoxBehaviour::attach(QLineEdit* box) {
    box->installEventFilter(this);
    colour(box, 0);
}

bool NumberBoxBehaviour::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        colour(box, 1);
        box->selectAll();
        break;
    case QEvent::FocusOut: colour(box, 0); break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == ",") {
            box->insert(".");
            return true;
        }
        break;
    }
    default: break;
    }
    return false;
}

} // namespace qor::winhelp
