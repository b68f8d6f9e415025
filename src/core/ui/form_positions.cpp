/*
 * Converts form frame geometry between pixels and twips, and keeps each form's place and size in
 * the runtime settings store under keys built from the form's object name. Loading and saving run
 * each read or write as a separate step, so a failure is written to the error log and the next
 * step still runs. LoadFormSize ends by calling LoadFormPos and SaveFormSize ends by calling
 * SaveFormPos, so a size is restored or saved together with the place. Moves and resizes go
 * through winhelp's frame helpers, which measure the outer frame rather than the client area.
 */
#include "core/ui/form_positions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string>

#include "core/app_settings.h"
#include "core/session.h"
#include "core/error_log.h"
#include "core/ui/window_helpers.h"
#include "platform/errors.h"
#include "platform/numbers.h"

namespace qor {
namespace {

const char* const Section = "FormPos";
// The error number thrown for a null form or a missing primary screen.
constexpr int ObjectNotSet = 91;

// Every twips getter and every step that touches a form calls this first, so a null form becomes a
// logged error rather than a dereference.
void requireForm(const QWidget* form) {
    if (!form)
        throw QorError(ObjectNotSet, "QOR.Helper", "Object variable or With block variable not set");
}

// Uses the whole screen geometry, not the free area left by task bars, because the stored place is
// checked against it.
QSize primaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        throw QorError(ObjectNotSet, "QOR.Helper", "Object variable or With block variable not set");
    return screen->geometry().size();
}

// An empty object name falls back to the class name, so two unnamed forms of one class read and
// write the same keys.
std::string formName(const QWidget* form) {
    const QString name = form->objectName();
    return (name.isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : name).toStdString();
}

// One statement of a procedure: a failure is logged silently and the
// procedure goes on with its next statement.
template <class F>
bool step(const Session& s, const char* procedure, long line, F&& f) {
    // Only std::exception is caught; the result lets LoadFormPos chain its steps and centre the
    // form when any of them failed.
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        WriteErrorLog(s, errorDescription(e) + " : " + std::to_string(errorNumber(e)),
                      std::string("In QOR.Helper.") + procedure + " ", line, nullptr);
        return false;
    }
}

// Rounds to the nearest pixel: 1500 twips give 100 px, and 22 twips give 1.47, so 1 px.
int toPixels(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); }

// A stored number: its leading numeric part rounded to a whole number.
long storedNumber(Session& s, const std::string& name, const std::string& def = std::string()) {
    return toInt32(Val(RuntimeSettingsStore::GetSetting(s, RuntimeAppName, Section, name, def)));
}

// Stored places and sizes are the frame's, as they are saved.
void moveTwips(QWidget* form, double top, double left) {
    // Takes top before left, as the stored keys are read, while QPoint takes x (left) first.
    winhelp::moveFrameTo(form, QPoint(toPixels(left), toPixels(top)));
}

void resizeTwips(QWidget* form, double width, double height) {
    winhelp::resizeFrameTo(form, QSize(toPixels(width), toPixels(height)));
}

} // namespace

double formTopTwips(const QWidget* form) {
    requireForm(form);
    // A frame top of 40 px gives 600 twips.
    return winhelp::frameRect(form).top() * double(TwipsPerPixel);
}
double formLeftTwips(const QWidget* form) {
    requireForm(form);
    return winhelp::frameRect(form).left() * double(TwipsPerPixel);
}
double formWidthTwips(const QWidget* form) {
    requireForm(form);
    return winhelp::frameRect(form).width() * double(TwipsPerPixel);
}
double formHeightTwips(const QWidget* form) {
    requireForm(form);
    return winhelp::frameRect(form).height() * double(TwipsPerPixel);
}
// A screen 1920 px wide gives 28800 twips.
double screenWidthTwips() { return primaryScreenSize().width() * double(TwipsPerPixel); }
double screenHeightTwips() { return primaryScreenSize().height() * double(TwipsPerPixel); }

void CenterScreen(const Session& s, QWidget* form) {
    // The whole centring is one step, so a null form or a missing screen is logged under step 1
    // and the form does not move.
    step(s, "CenterScreen", 1, [&] {
        requireForm(form);
        primaryScreenSize(); // no screen is a failure to log
        winhelp::centre(form);
    });
}

// Unlike CenterScreen, this neither throws nor logs: it returns quietly on a null form or when no
// screen is found. It uses the owner's screen when there is one.
void placeOnScreen(QWidget* form, const QWidget* owner) {
    if (!form) return;
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    // The frame around the form (caption, borders) counts as part of it.
    const QSize frame = form->frameGeometry().size() - form->size();
    QSize outer = form->frameGeometry().size();
    // The form shrinks only when it is larger than the free area. The client is resized by the
    // outer size less the frame, so that the frame still fits.
    if (outer.width() > free.width() || outer.height() > free.height()) {
        outer = outer.boundedTo(free.size());
        form->resize(outer - frame);
    }
    const QRect around = owner ? owner->frameGeometry() : free;
    QPoint at = around.center() - QPoint(outer.width() / 2, outer.height() / 2);
    // Because outer was bounded to the free size, the upper limit is never below free.left(), as
    // std::clamp needs. With free 0..1919, an outer width of 400 and a centre at 1800, x is 1600,
    // and it is clamped to 1520.
    at.setX(std::clamp(at.x(), free.left(), free.right() + 1 - outer.width()));
    at.setY(std::clamp(at.y(), free.top(), free.bottom() + 1 - outer.height()));
    form->move(at);
}

void LoadFormPos(Session& s, QWidget* form) {
    long top = 0, left = 0;
    // Top and left are read as separate steps, and ok stays true only if both reads succeed.
    bool ok = step(s, "LoadFormPos", 1, [&] {
        requireForm(form);
        top = storedNumber(s, formName(form) + "_Top");
    });
    ok = step(s, "LoadFormPos", 2, [&] {
        requireForm(form);
        left = storedNumber(s, formName(form) + "_Left");
    }) && ok;
    if (ok)
        ok = step(s, "LoadFormPos", 3, [&] {
            // On a 1080 px high screen (16200 twips), a stored top of 18000 centres the form. A
            // stored 0, 0, which is what a missing setting reads as, also centres it.
            if (screenHeightTwips() < top || screenWidthTwips() < left || (top == 0 && left == 0))
                CenterScreen(s, form);
            else
                moveTwips(form, top, left);
        });
    // A failed read or move still leaves the form centred. CenterScreen logs its own failures and
    // does not throw.
    if (!ok)
        CenterScreen(s, form);
}

void SaveFormPos(Session& s, QWidget* form) {
    // Top and left are saved as independent steps, so a failure to save the top does not stop the
    // left from being saved.
    step(s, "SaveFormPos", 1, [&] {
        requireForm(form);
        RuntimeSettingsStore::SaveSetting(s, RuntimeAppName, Section, formName(form) + "_Top",
                                          numText(formTopTwips(form)));
    });
    step(s, "SaveFormPos", 2, [&] {
        requireForm(form);
        RuntimeSettingsStore::SaveSetting(s, RuntimeAppName, Section, formName(form) + "_Left",
                                          numText(formLeftTwips(form)));
    });
}

void LoadFormSize(Session& s, QWidget* form, int defaultWidth, int defaultHeight) {
    long width = defaultWidth, height = defaultHeight;
    step(s, "LoadFormSize", 1, [&] {
        requireForm(form);
        // The twip defaults are passed as text to the store, so a missing key reads as the
        // default. A failed read keeps the default set above.
        width = storedNumber(s, formName(form) + "Width", std::to_string(defaultWidth));
    });
    step(s, "LoadFormSize", 2, [&] {
        requireForm(form);
        height = storedNumber(s, formName(form) + "Height", std::to_string(defaultHeight));
    });
    step(s, "LoadFormSize", 3, [&] {
        requireForm(form);
        // Runs even when a read failed, using the defaults in that case.
        resizeTwips(form, width, height);
    });
    // The place is loaded after the size, so that any centring measures the frame at its new size.
    LoadFormPos(s, form);
}

void SaveFormSize(Session& s, QWidget* form) {
    step(s, "SaveFormSize", 1, [&] {
        requireForm(form);
        RuntimeSettingsStore::SaveSetting(s, RuntimeAppName, Section, formName(form) + "Width",
                                          numText(formWidthTwips(form)));
    });
    step(s, "SaveFormSize", 2, [&] {
        requireForm(form);
        RuntimeSettingsStore::SaveSetting(s, RuntimeAppName, Section, formName(form) + "Height",
                                          numText(formHeightTwips(form)));
    });
    // Width and Height keys have no underscore, unlike _Top and _Left.
    SaveFormPos(s, form);
}

} // namespace qor
