/*
 * Builds the properties window: a QTreeWidget list and a read-only detail text stacked at the same
 * geometry, with the text hidden until a double-click. Form_Load sizes, positions and fills the
 * window. pipeData refills the rows from pipePropertyRows, refits the columns through the
 * CListViewExtended and then highlights the pipe. data also composes the detail text with
 * PipeDetailsText and reads it from the session's PipeInfoText. Most steps run through logged, so
 * a failing step is written to the error log and the next one still runs.
 */
#include "drawing/ui/pipe_properties_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/error_log.h"
#include "core/ui/form_positions.h"
#include "drawing/pipe_details.h"
#include "drawing/pipe_properties.h"
#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/qt_print_surface.h"

namespace qor {

namespace {

constexpr int FormWidthTwips = 3000;
constexpr int FormHeightTwips = 4800;
constexpr int CtrlV = 22;

// Integer division truncates; for example, at 15 twips per pixel, 3000 twips become 200 pixels.
int px(int twips) { return twips / TwipsPerPixel; }

QString q(const std::string& cp1252) { return qtFromCp1252(cp1252); }

// Runs one statement; an error goes to the error log unshown.
template <class F>
void logged(const Session& s, const char* procedure, long line, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        WriteErrorLog(s, errorDescription(e), std::string("QOR.frmInspector.") + procedure, line);
    }
}

int keyAscii(const QKeyEvent* e) {
    // Ctrl+V gives 22 whatever text the event carries. Other keys give the UTF-16 code of a
    // one-unit text (for example, "a" gives 97), or 0 for none.
    if (e->key() == Qt::Key_V && (e->modifiers() & Qt::ControlModifier)) return CtrlV;
    const QString t = e->text();
    return t.size() == 1 ? t[0].unicode() : 0;
}

} // namespace

frmInspector::frmInspector(Session& s, DrawSurface& pic1, QWidget* mainWindow)
    // A window of its own that goes with the main window whose session and
    // drawing it shows.
    : QWidget(mainWindow, Qt::Window), s_(s), pic1_(pic1), main_(mainWindow) {
    setObjectName("frmInspector");
    setWindowTitle("Pipe Properties");
    setAttribute(Qt::WA_DeleteOnClose);
    // The small window's own font; the detail text has its fixed-pitch one.
    setFont(mapFont("Arial", 8));

    ListView = new QTreeWidget(this);
    ListView->setObjectName("ListView");
    ListView->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    ListView->setRootIsDecorated(false);
    ListView->setUniformRowHeights(true);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setAllColumnsShowFocus(true);
    ListView->header()->setStretchLastSection(false);
    // The viewport gets the filter for double-clicks and the list itself for key presses; the
    // text's viewport, below, is watched for clicks.
    ListView->viewport()->installEventFilter(this);
    ListView->installEventFilter(this);

    txtInfo = new QPlainTextEdit(this);
    txtInfo->setObjectName("txtInfo");
    txtInfo->setReadOnly(true);
    txtInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInfo->setFont(mapFont("Courier New", 9));
    txtInfo->setPlainText("Info");
    txtInfo->hide();
    txtInfo->viewport()->installEventFilter(this);

    // Runs last because it uses both controls.
    Form_Load();
}

frmInspector::~frmInspector() = default;

void frmInspector::Form_Load() {
    logged(s_, "Form_Load", 1, [&] { resize(px(FormWidthTwips), px(FormHeightTwips)); });
    logged(s_, "Form_Load", 2, [&] { Form_Resize(); });
    logged(s_, "Form_Load", 3, [&] { setWindowFlag(Qt::WindowStaysOnTopHint, true); });
    logged(s_, "Form_Load", 4, [&] { LoadFormPos(s_, this); });
    logged(s_, "Form_Load", 5, [&] {
        // The extension must be bound before step 8 and pipeData can fit columns; if this step
        // fails, extension_ stays null and those fits are skipped.
        extension_ = std::make_unique<CListViewExtended>();
        extension_->Init(ListView);
    });
    logged(s_, "Form_Load", 6, [&] {
        ListView->setColumnCount(3);
        ListView->setHeaderLabels({"Item", "Value", "Units"});
        // Widths in twips, converted by px.
        const int widths[3] = {1200, 900, 250};
        for (int c = 0; c < 3; ++c) ListView->setColumnWidth(c, px(widths[c]));
        ListView->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    });
    logged(s_, "Form_Load", 7, [&] { pipeData(s_.IntVars[iv::SelectedPipe]); });
    logged(s_, "Form_Load", 8, [&] {
        if (extension_) extension_->ResizeColumns(2);
    });
}

void frmInspector::data(int pipe) {
    // The rows show the pipe passed in, while the detail text below is composed for the session's
    // SelectedPipe.
    logged(s_, "data", 1, [&] { pipeData(pipe); });
    // Nothing picked: no details either, rather than those of another pipe.
    const int selected = s_.IntVars[iv::SelectedPipe];
    bool composed = false;
    if (selected >= 1)
        logged(s_, "data", 2, [&] {
            PipeDetailsText(s_, selected, DetailsTextMode);
            composed = true;
        });
    // The text is emptied when no pipe is selected (below 1) or when composing it threw.
    logged(s_, "data", 3, [&] { txtInfo->setPlainText(composed ? q(s_.sd[sdv::PipeInfoText]) : QString()); });
}

void frmInspector::pipeData(int pipe) {
    trapStep(s_, "frmInspector", "pipeData", 1, [&] {
        ListView->clear();
        for (const PropertyRow& r : pipePropertyRows(s_, pipe)) {
            auto* item = new QTreeWidgetItem(ListView, {q(r.item), q(r.value), q(r.units)});
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
    });
    trapStep(s_, "frmInspector", "pipeData", 2, [&] {
        if (extension_) extension_->ResizeColumns(2);
    });
    // Called outside both steps because drawPipe traps its own errors.
    drawPipe(pipe);
}

void frmInspector::drawPipe(int pipe) {
    trapStep(s_, "frmInspector", "drawPipe", 1, [&] {
        // The main window is shown and activated only when highlightPipe returns true and a main
        // window was given.
        if (highlightPipe(s_, pic1_, pipe, s_.drawing.InspectorLastPipe) && main_) {
            main_->show();
            main_->activateWindow();
        }
    });
}

std::vector<std::array<std::string, 3>> frmInspector::rows() const {
    std::vector<std::array<std::string, 3>> out;
    for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView->topLevelItem(i);
        // Each row's three columns are converted back with textFromQt, giving text as shown.
        out.push_back({textFromQt(item->text(0)), textFromQt(item->text(1)), textFromQt(item->text(2))});
    }
    return out;
}

void frmInspector::Form_Resize() {
    // Both controls fill the window; the detail text lies over the list.
    ListView->setGeometry(0, 0, width(), height());
    txtInfo->setGeometry(0, 0, width(), height());
}

void frmInspector::Form_Unload() {
    // closeEvent can arrive more than once; the position is saved and InspectorOn cleared only the
    // first time.
    if (unloaded_) return;
    unloaded_ = true;
    logged(s_, "Form_Unload", 1, [&] { SaveFormPos(s_, this); });
    logged(s_, "Form_Unload", 2, [&] { s_.drawing.InspectorOn = false; });
}

void frmInspector::Form_KeyPress(int code) {
    if (code == CtrlV) close();
}

void frmInspector::ListView_KeyPress(int code) {
    if (code == CtrlV) close();
}

void frmInspector::ListView_DblClick() {
    const int selected = s_.IntVars[iv::SelectedPipe];
    // Composes the detail text the same way as data, then shows the text over the list.
    bool composed = false;
    if (selected >= 1)
        logged(s_, "ListView_DblClick", 1, [&] {
            PipeDetailsText(s_, selected, DetailsTextMode);
            composed = true;
        });
    logged(s_, "ListView_DblClick", 2, [&] { txtInfo->show(); });
    logged(s_, "ListView_DblClick", 3, [&] { txtInfo->setPlainText(composed ? q(s_.sd[sdv::PipeInfoText]) : QString()); });
}

void frmInspector::txtInfo_Click() {
    logged(s_, "txtInfo_Click", 1, [&] { txtInfo->hide(); });
}

void frmInspector::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Any exception from Form_Resize is dropped, so none leaves a Qt event handler.
    try {
        Form_Resize();
    } catch (...) {
    }
}

void frmInspector::closeEvent(QCloseEvent* e) {
    Form_Unload();
    e->accept();
}

void frmInspector::keyPressEvent(QKeyEvent* e) {
    const int code = keyAscii(e);
    if (code == CtrlV) Form_KeyPress(code);
    else QWidget::keyPressEvent(e);
}

bool frmInspector::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ListView && e->type() == QEvent::KeyPress) {
        // Ctrl+V on the list closes the window and is consumed. The double-click and the release
        // on the text are handled and then passed on, because the base eventFilter returns false.
        if (keyAscii(static_cast<QKeyEvent*>(e)) == CtrlV) {
            ListView_KeyPress(CtrlV);
            return true;
        }
    } else if (watched == ListView->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        ListView_DblClick();
    } else if (watched == txtInfo->viewport() && e->type() == QEvent::MouseButtonRelease) {
        txtInfo_Click();
    }
    return QWidget::eventFilter(watched, e);
}

frmInspector* loadedInspector(const QWidget* mainWindow) {
    // topLevelWidgets includes windows that have a parent, so this window is found. A window that
    // is unloading but not yet deleted is skipped; a null mainWindow matches any owner.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmInspector*>(w); f && !f->unloaded() && (!mainWindow || f->parentWidget() == mainWindow))
            return f;
    return nullptr;
}

} // namespace qor
