/*
 * Wraps every event delivery in a final trap. notify catches any exception a handler lets out and
 * counts it. It then passes the error, with names built from the receiver and the event type, to
 * the callback given to setReport. If no callback is set, or a report is already in progress, the
 * error is printed to stderr instead. procedureName turns Qt event types into handler names such
 * as KeyDown or LostFocus, placed after the control's name.
 */
#include "platform/ui/qor_application.h"

#include <QEvent>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <new>
#include <stdexcept>

namespace qor {

QorApplication::QorApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Under a file-size limit (ulimit -f) the system ends a process that
    // writes past it; ignored, the write fails with EFBIG, the writer names
    // the file too large, and the designer's edits stay.
    std::signal(SIGXFSZ, SIG_IGN);
}

// The result is null when no application exists or the running one is of another class.
QorApplication* QorApplication::instance() { return dynamic_cast<QorApplication*>(QCoreApplication::instance()); }

QorApplication::Report QorApplication::setReport(Report report) {
    // The old callback is swapped out and returned. Passing an empty Report sends later errors to
    // stderr.
    std::swap(report, report_);
    return report;
}

bool QorApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        // A std::exception keeps its own message; anything else is reported as "Unexpected error".
        report(e, receiver, event);
    } catch (...) {
        report(std::runtime_error("Unexpected error"), receiver, event);
    }
    // The event counts as handled: what raised has done all it will.
    return true;
}

void QorApplication::report(const std::exception& error, QObject* receiver, QEvent* event) {
    // The count includes errors that only reach stderr.
    ++untrapped_;
    const std::string object = objectName(receiver), procedure = procedureName(receiver, event);
    // A report's own box delivers events; one that raises again is not
    // reported inside the first.
    if (reporting_ || !report_) {
        std::fprintf(stderr, "%s\nin QOR.%s.%s\n", error.what(), object.c_str(), procedure.c_str());
        return;
    }
    // The flag stays set for the whole callback, so an error raised by events the report's box
    // delivers takes the stderr path above.
    reporting_ = true;
    try {
        report_(error, object, procedure);
    } catch (...) {
        std::fprintf(stderr, "%s\nin QOR.%s.%s\n", error.what(), object.c_str(), procedure.c_str());
    }
    reporting_ = false;
}

std::string QorApplication::objectName(const QObject* receiver) {
    const QObject* o = receiver;
    // A widget is named by its top-level window and any other object by its topmost parent. The
    // objectName is used if it is set, otherwise the class name. A null receiver gives
    // "QorApplication".
    if (auto* w = qobject_cast<const QWidget*>(receiver)) o = w->window();
    else
        while (o && o->parent()) o = o->parent();
    if (!o) return "QorApplication";
    const QString name = o->objectName();
    return (name.isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : name).toStdString();
}

std::string QorApplication::procedureName(const QObject* receiver, const QEvent* event) {
    std::string control;
    if (receiver) {
        const QString name = receiver->objectName();
        control = (name.isEmpty() ? QString::fromLatin1(receiver->metaObject()->className()) : name).toStdString();
    }
    const char* what = "Event";
    // For example, a focus-out on a control named txtSlope gives "txtSlope_LostFocus". Event types
    // not listed give "Event", and a null receiver leaves the control part empty, as in "_Event".
    switch (event ? event->type() : QEvent::None) {
    case QEvent::KeyPress:
    // ShortcutOverride is sent ahead of a key press that might be a shortcut, so both count as
    // KeyDown.
    case QEvent::ShortcutOverride: what = "KeyDown"; break;
    case QEvent::KeyRelease: what = "KeyUp"; break;
    case QEvent::InputMethod: what = "KeyPress"; break;
    case QEvent::FocusIn: what = "GotFocus"; break;
    case QEvent::FocusOut: what = "LostFocus"; break;
    case QEvent::MouseButtonPress: what = "MouseDown"; break;
    case QEvent::MouseButtonRelease: what = "MouseUp"; break;
    case QEvent::MouseButtonDblClick: what = "DblClick"; break;
    case QEvent::MouseMove: what = "MouseMove"; break;
    case QEvent::Wheel: what = "MouseWheel"; break;
    case QEvent::Drop: what = "OLEDragDrop"; break;
    case QEvent::Paint: what = "Paint"; break;
    case QEvent::Resize: what = "Resize"; break;
    case QEvent::Show: what = "Activate"; break;
    case QEvent::Close: what = "QueryUnload"; break;
    case QEvent::Timer: what = "Timer"; break;
    // MetaCall is the event that carries a queued call.
    case QEvent::MetaCall: what = "Change"; break;
    default: break;
    }
    return control + "_" + what;
}

} // namespace qor
