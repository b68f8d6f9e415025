/*
 * A modal editor for the pipe data (.pdt) files of the session's PdtFolder. The constructor builds
 * the menus, toolbar, file combo and text page, Form_Load lists the folder's *.pdt files, and the
 * first show restores the size and opens the first entry. Choosing a file offers to save unsaved
 * edits, opens only a listed entry, backs it up and shows it with LF ends, with crlf_ recording
 * how to write them back. Saving checks the letters, writes, clears the modified flag and hands
 * the file to takeSavedPipeData. Every close passes Form_Unload, which can refuse and keep the
 * window open.
 */
#include "projectdata/ui/frm_edit_text.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolBar>

#include "platform/errors.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/session.h"
#include "core/ui/combo_helpers.h"
#include "core/ui/form_positions.h"
#include "core/ui/run_modal.h"
#include "core/ui/kept_letters.h"
#include "core/ui/window_helpers.h"
#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"
#include "projectdata/pdt_editor.h"
#include "projectdata/ui/smart_combo_box.h"

namespace qor {

namespace {


// The editor's nine small pictures, drawn here so no artwork is shipped.
QIcon editImage(const QString& key) {
    // Strokes sit on half-pixel coordinates so a 1-pixel pen lies on whole pixels under
    // antialiasing; a key not drawn below gives a blank transparent icon.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(30, 30, 30), blue(40, 80, 200), paper(250, 250, 250);
    p.setPen(QPen(ink, 1));
    auto page = [&](QRectF r) {
        p.setBrush(paper);
        p.drawRect(r);
    };
    if (key == "save") {
        p.setBrush(blue);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(paper);
        p.drawRect(QRectF(4, 2, 8, 5));
        p.drawRect(QRectF(4.5, 10, 7, 4.5));
    } else if (key == "cut") {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 10, 4.5, 4.5));
        p.drawEllipse(QRectF(9.5, 10, 4.5, 4.5));
        p.drawLine(QPointF(5.5, 10.5), QPointF(11, 1.5));
        p.drawLine(QPointF(10.5, 10.5), QPointF(5, 1.5));
    } else if (key == "copy") {
        page(QRectF(1.5, 1.5, 8, 10));
        page(QRectF(6.5, 4.5, 8, 10));
    } else if (key == "paste") {
        p.setBrush(QColor(190, 140, 70));
        p.drawRect(QRectF(1.5, 2.5, 10, 12));
        page(QRectF(6.5, 6.5, 8, 8.5));
        p.setBrush(ink);
        p.drawRect(QRectF(4.5, 1, 4, 2.5));
    } else if (key == "undo" || key == "redo") {
        // Redo mirrors undo across the middle: the arc runs from (3,12) to (13,7) instead of
        // (13,12) to (3,7), and d turns the arrow head to face right.
        QPainterPath arc;
        arc.moveTo(key == "undo" ? 13 : 3, 12);
        arc.cubicTo(key == "undo" ? 13 : 3, 4, key == "undo" ? 5 : 11, 3, key == "undo" ? 3 : 13, 7);
        p.setPen(QPen(blue, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        p.setBrush(blue);
        const double x = key == "undo" ? 3 : 13, d = key == "undo" ? 4 : -4;
        p.drawPolygon(QPolygonF({QPointF(x, 7), QPointF(x + d, 4), QPointF(x + d, 9)}));
    } else if (key == "new") {
        page(QRectF(3.5, 1.5, 9, 13));
    } else if (key == "open") {
        p.setBrush(QColor(230, 190, 80));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 2.5, 5, 2));
    } else if (key == "print") {
        page(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        page(QRectF(4.5, 10.5, 7, 4));
    }
    return QIcon(pm);
}

// The editor works in LF; a file keeps the line ends it was loaded with.
QString toEditorText(const std::string& bytes, bool& crlf) {
    // A file with any CR LF, or an empty one, is written back with CR LF, and one using only LF
    // keeps LF. Mixed ends become all CR LF: "A\nB\r\n" sets crlf and saves as "A\r\nB\r\n". A
    // lone CR is left in the text.
    crlf = bytes.find("\r\n") != std::string::npos || bytes.empty();
    QString t = QString::fromStdString(cp1252ToUtf8(bytes));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

std::string fromEditorText(const QString& text, bool crlf) {
    QString t = text;
    // Every line is written ended, the last one too: a file whose last line
    // has no break is taken by the pipe data reader for one cut short.
    if (!t.isEmpty() && !t.endsWith(QLatin1Char('\n'))) t += QLatin1Char('\n');
    // With crlf, "a\nb" becomes "a\r\nb\r\n"; an empty text stays empty.
    if (crlf) t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return textFromQt(t);
}

} // namespace

frmEditText::frmEditText(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("frmEditText");
    setWindowTitle("Edit");
    setModal(true);
    setSizeGripEnabled(true);

    menuBar = new QMenuBar(this);
    mnuFile = menuBar->addMenu("File");
    mnuFile->setObjectName("mnuFile");
    mnuSave = mnuFile->addAction("Save");
    mnuSave->setObjectName("mnuSave");
    mnuSave->setShortcut(QKeySequence("Ctrl+S"));
    mnuExit = mnuFile->addAction("Exit");
    mnuExit->setObjectName("mnuExit");
    mnuEdit = menuBar->addMenu("Edit");
    mnuEdit->setObjectName("mnuEdit");
    mnuCopy = mnuEdit->addAction("Copy");
    mnuCopy->setObjectName("mnuCopy");
    mnuCopy->setShortcut(QKeySequence("Ctrl+C"));
    mnuCut = mnuEdit->addAction("Cut");
    mnuCut->setObjectName("mnuCut");
    mnuCut->setShortcut(QKeySequence("Ctrl+X"));
    mnuPaste = mnuEdit->addAction("Paste");
    mnuPaste->setObjectName("mnuPaste");
    mnuPaste->setShortcut(QKeySequence("Ctrl+V"));
    mnuSpace = mnuEdit->addSeparator();
    mnuSpace->setObjectName("mnuSpace");
    mnuUndo = mnuEdit->addAction("Undo");
    mnuUndo->setObjectName("mnuUndo");
    // The text window has the same keys itself; the menu's shortcuts only
    // act while another control has the focus.
    for (QAction* a : {mnuCopy, mnuCut, mnuPaste}) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setIconSize(QSize(16, 16));
    ComFileList = new QComboBox(this);
    ComFileList->setObjectName("ComFileList");
    winhelp::makeTypable(ComFileList);
    winhelp::selectOnEntry(ComFileList);

    RicPage = new QPlainTextEdit(this);
    RicPage->setObjectName("RicPage");
    QFont f("Courier New");
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(9);
    f.setBold(false);
    RicPage->setFont(f);
    RicPage->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The file is saved as shown: no control character enters it.
    winhelp::filterPageEntry(RicPage, winhelp::anyKey);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    fileNamePanel = new QLabel(StatusBar);
    fileNamePanel->setObjectName("fileName");
    StatusBar->addWidget(fileNamePanel, 1);

    connect(mnuSave, &QAction::triggered, this, &frmEditText::mnuSave_Click);
    connect(mnuExit, &QAction::triggered, this, &frmEditText::mnuExit_Click);
    connect(mnuCopy, &QAction::triggered, this, &frmEditText::mnuCopy_Click);
    connect(mnuCut, &QAction::triggered, this, &frmEditText::mnuCut_Click);
    connect(mnuPaste, &QAction::triggered, this, &frmEditText::mnuPaste_Click);
    connect(mnuUndo, &QAction::triggered, this, &frmEditText::mnuUndo_Click);
    connect(mnuEdit, &QMenu::aboutToShow, this, &frmEditText::mnuEdit_Click);
    connect(ComFileList, &QComboBox::activated, this, [this] { ComFileList_Click(); });
    // These fire before the toolbar exists as well; refreshEditCommands returns at once until
    // ToolBarLoader has filled buttons_.
    connect(RicPage, &QPlainTextEdit::textChanged, this, [this] { refreshEditCommands(false); });
    connect(RicPage, &QPlainTextEdit::selectionChanged, this, [this] { refreshEditCommands(false); });
    connect(RicPage, &QPlainTextEdit::undoAvailable, this, [this] { refreshEditCommands(false); });

    Form_Load();
}

// textEdit_ is made on first use by an edit command or a refresh, and it is owned by the window.
frmEditText::~frmEditText() { delete textEdit_; }

// Runs one edit action through the shared CTextEdit. A QorError is shown with a title such as
// "Edit - Copy", and the commands are refreshed either way, so the buttons match the text after a
// failure too.
template <class F>
void frmEditText::editCommand(const char* procedure, F&& f) {
    try {
        if (!textEdit_) textEdit_ = new CTextEdit;
        f(*textEdit_);
    } catch (const QorError& e) {
        msgBox(s_, e.description(), MsgButtons::OK, MsgIcon::Exclamation, std::string("Edit - ") + procedure);
    }
    refreshEditCommands(false);
}

void frmEditText::Form_Load() {
    // Guarded so a second Form_Load keeps the one smart combo.
    if (!smartCombo_) {
        smartCombo_ = new CSmartComboBox(s_, this);
        smartCombo_->Init(ComFileList, false, true, nullptr, "SmartComboBox", 10);
    }
    // Buttons first, so the refresh below finds them.
    ToolBarLoader();
    refreshEditCommands(false);
    LoadCombBoxWithFiles(s_, AddBackSlash(s_.PdtFolder), "*.pdt", ComFileList);
}

void frmEditText::Form_Activate() {
    // showEvent calls this each time the window is shown; the flag limits the size load and the
    // opening of the first file to the first showing.
    if (activated_) return;
    activated_ = true;
    LoadFormSize(s_, this, 6600, 5100);
    if (ComFileList->count() > 0) {
        ComFileList->setCurrentIndex(0);
        ComFileList_Click();
    }
}

// True means the caller may go on. An unmodified page, or any answer but Yes, gives true without
// saving; false comes only from Yes with a failed save.
bool frmEditText::askAndSave() {
    if (!RicPage->document()->isModified()) return true;
    const MsgReply r = msgBox(s_, "The file has been modified do you wish to save\r\nyour changes before you exit?\r\n",
                              MsgButtons::YesNo, MsgIcon::Question, "Save File");
    return r != MsgReply::Yes || saveText();
}

bool frmEditText::saveText() {
    // currentFile_ is empty until a listed file has been chosen.
    if (currentFile_.empty()) {
        msgBox(s_, "No pipe data file is open, so there is nothing to save to.", MsgButtons::OK, MsgIcon::Exclamation,
               "Save File");
        return false;
    }
    // A pipe data file holds Windows-1252: a letter it cannot keep is named
    // and the file is not written.
    if (!winhelp::lettersKept(s_, {{RicPage, "Pipe data"}}, "Save File", "save", "A pipe data file")) return false;
    std::string error;
    if (!savePdtText(s_, currentFile_, fromEditorText(RicPage->toPlainText(), crlf_), error)) {
        msgBox(s_, error, MsgButtons::OK, MsgIcon::Exclamation, "Save File");
        return false;
    }
    // Cleared once the file is written and before takeSavedPipeData, so a later exit does not ask
    // again about these edits.
    RicPage->document()->setModified(false);
    trapStep(s_, "frmEditText", "mnuSave_Click", 2, [&] { takeSavedPipeData(s_, currentFile_); });
    return true;
}

void frmEditText::ComFileList_Click() {
    if (!askAndSave()) {
        // The save failed: the file and its edits stay on screen.
        ComFileList->setCurrentIndex(ComFileList->findText(currentEntry_, Qt::MatchExactly));
        if (ComFileList->currentIndex() < 0) ComFileList->setEditText(currentEntry_);
        return;
    }
    const QString entry = ComFileList->currentText();
    // Only a file the folder listing offered is opened.
    const std::string path = ComboIndexOf(ComFileList, entry.toStdString()) >= 0
                                 ? pdtEditorFile(s_.PdtFolder, entry.toStdString())
                                 : std::string();
    // An empty path also covers a typed name that is not in the list; the file shown before stays
    // open and currentFile_ is unchanged.
    if (path.empty()) {
        msgBox(s_, "\"" + entry.toStdString() + "\" is not a pipe data file of the list.", MsgButtons::OK,
               MsgIcon::Exclamation, "Edit");
        return;
    }
    currentFile_ = path;
    currentEntry_ = entry;
    loadFile();
}

void frmEditText::loadFile() {
    RicPage->clear();
    // CR LF is the default for a file that is missing or fails to load, which shows as an empty
    // page.
    crlf_ = true;
    if (FileExists(currentFile_)) {
        // The backup is taken before the file is read and before any edit, so it holds the file as
        // it stood when chosen.
        BackupFile(s_, currentFile_, "bak", true);
        std::string bytes, error;
        if (loadPdtText(currentFile_, bytes, error)) {
            RicPage->setPlainText(toEditorText(bytes, crlf_));
            fileNamePanel->setText(ComFileList->currentText());
        } else {
            fileNamePanel->clear();
            msgBox(s_, error, MsgButtons::OK, MsgIcon::Exclamation, "Edit");
        }
    } else {
        fileNamePanel->clear();
    }
    // Reset after loading, so a file just opened, or an empty page, counts as unedited and asks
    // for no save.
    RicPage->document()->setModified(false);
    refreshEditCommands(false);
}

void frmEditText::mnuSave_Click() { saveText(); }

void frmEditText::mnuExit_Click() { close(); }

void frmEditText::Form_Unload() {
    // closeEvent and done both come here, so once unloading has gone through, the flag makes a
    // second pass do nothing.
    if (unloaded_) return;
    // A failed save keeps the window open with the edits: nothing is lost.
    if (!askAndSave()) return;
    unloaded_ = true;
    SaveFormSize(s_, this);
}

void frmEditText::mnuCopy_Click() {
    editCommand("Copy", [&](CTextEdit& t) { t.Copy(RicPage); });
}
void frmEditText::mnuCut_Click() {
    editCommand("Cut", [&](CTextEdit& t) { t.Cut(RicPage); });
}
void frmEditText::mnuPaste_Click() {
    editCommand("Paste", [&](CTextEdit& t) { t.Paste(RicPage); });
}
void frmEditText::mnuUndo_Click() {
    editCommand("Undo", [&](CTextEdit& t) { t.Undo(RicPage); });
}

// Menu items are set only as the Edit menu opens; the other refreshes change the toolbar buttons
// alone.
void frmEditText::mnuEdit_Click() { refreshEditCommands(true); }

void frmEditText::refreshEditCommands(bool menusToo) {
    if (buttons_.isEmpty()) return;
    bool canUndo = false;
    try {
        // A CTextEdit that throws while asked is taken as having nothing to undo.
        if (!textEdit_) textEdit_ = new CTextEdit;
        canUndo = textEdit_->CanUndo(RicPage);
    } catch (const QorError&) {
    }
    const bool selection = RicPage->textCursor().hasSelection();
    const bool paste = clipboardHasPlainText();
    if (menusToo) {
        mnuUndo->setEnabled(canUndo);
        mnuCut->setEnabled(selection);
        mnuCopy->setEnabled(selection);
        mnuPaste->setEnabled(paste);
    }
    buttons_["undo"]->setEnabled(canUndo);
    buttons_["cut"]->setEnabled(selection);
    buttons_["copy"]->setEnabled(selection);
    buttons_["paste"]->setEnabled(paste);
    // Save stays enabled even with no file open; saveText then says there is nothing to save to.
    buttons_["save"]->setEnabled(true);
}

// Keys match those given in ToolBarLoader; any other key does nothing.
void frmEditText::Toolbar1_ButtonClick(const QString& key) {
    if (key == "cut") mnuCut_Click();
    else if (key == "copy") mnuCopy_Click();
    else if (key == "paste") mnuPaste_Click();
    else if (key == "undo") mnuUndo_Click();
    else if (key == "save") mnuSave_Click();
}

void frmEditText::ToolBarLoader() {
    // Built once: the keys become the action names, the tooltips and the buttons_ keys that the
    // refresh and the click dispatcher look up.
    if (!buttons_.isEmpty()) return;
    auto button = [&](const QString& key) {
        QAction* a = Toolbar1->addAction(editImage(key), key);
        a->setObjectName(key);
        a->setToolTip(key);
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        buttons_[key] = a;
    };
    auto separator = [&](const QString& key) { Toolbar1->addSeparator()->setObjectName(key); };
    button("save");
    separator("sp1");
    button("cut");
    button("copy");
    button("paste");
    separator("sp2");
    button("undo");
    separator("sp3");
    // 2000 twips in pixels, e.g. 133 at 15 twips a pixel.
    ComFileList->setFixedWidth(2000 / TwipsPerPixel);
    Toolbar1->addWidget(ComFileList)->setObjectName("ComFileListButton");
}

void frmEditText::Form_Resize() {
    // The menu and toolbar stand at the top, the status bar at the bottom;
    // the text window fills what lies between.
    const int menuH = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), menuH);
    Toolbar1->setGeometry(0, menuH, width(), Toolbar1->sizeHint().height());
    const int statusH = StatusBar->sizeHint().height();
    StatusBar->setGeometry(0, height() - statusH, width(), statusH);

    const int top = Toolbar1->geometry().bottom() + 1;
    const double outerH = formHeightTwips(this), outerW = formWidthTwips(this);
    int h = RicPage->height(), w = RicPage->width();
    // The page follows the form's outer size in twips less fixed margins. An outer height of 6000
    // twips at 15 twips a pixel gives (6000 - 1500) / 15 = 300 pixels, which is then cut to the
    // room between toolbar and status bar. At 1600 twips high or 100 wide and less, the current
    // height or width is kept.
    if (outerH > 1600) h = int((outerH - 1500) / TwipsPerPixel);
    if (outerW > 100) w = int((outerW - 100) / TwipsPerPixel);
    // Never under the status bar nor past the right edge.
    h = std::max(0, std::min(h, height() - statusH - top));
    w = std::max(0, std::min(w, width()));
    RicPage->setGeometry(0, top, w, h);
}

void frmEditText::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Form_Activate();
}

void frmEditText::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Form_Resize();
}

void frmEditText::closeEvent(QCloseEvent* e) {
    // A refused unload ignores the event, so the window stays open with its edits.
    Form_Unload();
    if (!unloaded_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Accept, reject and Escape end here, so they too pass the save question and can be refused.
void frmEditText::done(int r) {
    Form_Unload();
    if (!unloaded_) return;
    QDialog::done(r);
}

void showPdtEditor(Session& s, QWidget* owner) {
    // The window lives on the stack for the run of runModal and is destroyed when it returns.
    frmEditText w(s, owner);
    runModal(s, w);
}

} // namespace qor
