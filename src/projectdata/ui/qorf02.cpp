/*
 * The project data window and its find and replace dialogs. QORF02 shows a ProjectDataForm, form_,
 * filled by openProjectData: header fields in editable lists (pcombo), water supply points, names
 * and comments in line boxes (wtext), a head code list and editor, and the node and pipe text
 * pages. Every fill from code sets loading_, so only the user's edits raise
 * s_.IntVars[iv::ProjectDataEdits]. The supply and head code tabs have an entry mode, begun by Add
 * or Edit and ended by their Save, that locks their list and the buttons that would leave it.
 * Apply checks letters and numbers, gathers the boxes into form_ and applies them; done unloads
 * the form once, however the window closes. QORF24 and QORF25 store the search and replacement
 * text in s_.sd before F2, F3 and F4 run pageFind, pageFindNext or pageReplace on a page.
 */
#include "projectdata/ui/qorf02.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ui/box_number.h"
#include "core/ui/entry_filter.h"
#include "core/ui/run_modal.h"
#include "core/error_log.h"
#include "core/format.h"
#include "core/head_code_record.h"
#include "core/header_lines.h"
#include "core/session.h"
#include "core/ui/form_positions.h"
#include "core/ui/window_helpers.h"
#include "core/web_settings.h"
#include "platform/text_encoding.h"
#include "platform/ui/qt_print_surface.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"
#include "reports/input_listing.h"
#include "projectdata/find_replace.h"
#include "core/ui/kept_letters.h"
#include "projectdata/head_codes.h"
#include "projectdata/ui/fluid_dialogs.h"
#include "projectdata/water_supplies.h"
#include "projectfiles/header_line.h"

namespace qor {

namespace {

// The help context Help passes to openManual.
constexpr int ProjectDataHelpContext = 700;

// Page text between the stored form (CR LF) and the text box (LF).
QString pageToBox(const std::string& page) {
    std::string t;
    t.reserve(page.size());
    for (std::size_t i = 0; i < page.size(); ++i) {
        // Only a CR directly before an LF is dropped: "a\r\nb\r" becomes "a\nb\r", the lone CR
        // staying in the text.
        if (page[i] == '\r' && i + 1 < page.size() && page[i + 1] == '\n') continue;
        t += page[i];
    }
    return qtFromCp1252(t);
}
QString boxText(const QPlainTextEdit* box) { return winhelp::shownText(box); }

// A page is searched as the program's text, where a letter Windows-1252
// lacks keeps its UTF-8 bytes: a place in those bytes and the same place in
// the box's letters.
int bytesBefore(const QString& text, int at) {
    // A box position becomes a byte offset in textFromQt's text: for "aΩb", with Ω kept as its two
    // UTF-8 bytes, position 2 gives 3. A position between the halves of a surrogate pair moves
    // before the pair, so the pair is never split; positions outside the text are clamped to it.
    at = std::clamp(at, 0, int(text.size()));
    if (at > 0 && at < text.size() && text[at].isLowSurrogate()) --at;
    return int(textFromQt(text.left(at)).size());
}
// The inverse of bytesBefore: letters are counted while their bytes fit within the count, a
// surrogate pair as one letter. For "aΩb", 3 bytes give 2; 2 bytes, inside Ω, give 1, the place
// before that letter.
int lettersBefore(const QString& text, int bytes) {
    int i = 0;
    for (int n = 0; i < text.size();) {
        const int step = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        n += int(textFromQt(text.mid(i, step)).size());
        if (n > bytes) break;
        i += step;
    }
    return i;
}

// autoDefault off keeps a focused button from becoming the one Enter presses.
QPushButton* button(QWidget* parent, const char* name, const char* text, const char* tip = nullptr) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (tip) b->setToolTip(QString::fromLatin1(tip));
    return b;
}

QLabel* label(QWidget* parent, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The focused box gets a yellow background, any other a white one, with black text in both.
void setColours(QWidget* w, bool focused) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, focused ? QColor(255, 255, 0) : QColor(255, 255, 255));
    p.setColor(QPalette::Text, Qt::black);
    w->setPalette(p);
}

// Where the minus stands in a box's text, read in place: the pump
// adjustment's rule asks it at every character of a paste.
MinusPlace minusPlace(const QString& text) {
    // Leading spaces are skipped, and an empty or all-space text gives the default. With the minus
    // first, the second value tells whether it is the only one: "-5" gives {true, true}, "-5-"
    // gives {true, false}; otherwise "5-" gives {true, false} and "5" gives {false, false}.
    qsizetype first = 0;
    while (first < text.size() && text[first] == u' ') ++first;
    if (first == text.size()) return {};
    if (text[first] == u'-') return {true, text.indexOf(u'-', first + 1) < 0};
    return {text.indexOf(u'-', first) >= 0, false};
}

// The character of a plain key press, or 0 for keys that type nothing.
char typedChar(const QKeyEvent* e) {
    // Backspace comes back as 8; any other control character, anything outside printable ASCII
    // such as an accented letter, and any key held with Ctrl, Alt or Meta give 0.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    const QString t = e->text();
    if (t.size() != 1) return 0;
    const ushort u = t.at(0).unicode();
    if (u == 8) return 8;
    if (u < 32 || u > 126) return 0;
    return char(u);
}

// Tool tips by header field; field 0 has none, and the entries after the ninth are null because
// the list gives no more.
constexpr const char* FieldTips[HeaderFieldCount] = {
    nullptr,
    "Address or location for project ",
    "Project or reference for project  ",
    "Designers reference or name of engineer",
    "Select your required Design Authority (this will affect your calculation). ",
    "Name of insurance company if required",
    "Specify fluid type WATER, FOAM, DRY (NFPA only) or NFPA 750",
    "Enter the pipe size to change from screwed to welded fittings. ",
    "Select the Pipe Data File for this project",
};

// What header field i was filled with: its line and its list of replies.
std::vector<std::string> filledWith(const ProjectDataForm& f, int i) {
    // The field's current value comes last, after its remembered replies.
    std::vector<std::string> filled = f.lists[std::size_t(i)];
    filled.push_back(f.fields[std::size_t(i)]);
    return filled;
}

} // namespace

QORF02::QORF02(Session& s, QWidget* parent) : QDialog(parent), s_(s), readings_(new winhelp::BoxReadings(s, this)) {
    setObjectName("QORF02");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // One editable list per header field, made before the tabs, whose build functions place them
    // by index.
    for (int i = 0; i < HeaderFieldCount; ++i) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString("pcombo(%1)").arg(i));
        winhelp::makeTypable(c);
        c->setMaxVisibleItems(20);
        c->setMinimumWidth(420);
        if (FieldTips[i]) c->setToolTip(QString::fromLatin1(FieldTips[i]));
        // Before the window's own watch, which expects every field made.
        winhelp::selectOnEntry(c);
        // Each field's typed keys go through filterFieldKey with the field's index.
        const auto keys = winhelp::charFilter([i](char key) { return filterFieldKey(i, key); });
        // A comma typed into a text field enters a point; a pasted text
        // keeps its commas.
        if (isNumberField(i)) winhelp::filterNumberEntry(c, keys);
        else winhelp::filterTypedKeys(c, keys);
        // The filter watches both the list and its line edit: eventFilter takes focus changes from
        // the list itself and swallows neither's events.
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
        // Both signals only count edits, and pcombo_Change and pcombo_Click ignore them while
        // loading_ is set.
        connect(c, &QComboBox::editTextChanged, this, [this, i] { pcombo_Change(i); });
        connect(c, &QComboBox::activated, this, [this, i] { pcombo_Click(i); });
        pcombo[std::size_t(i)] = c;
    }
    for (int i = 0; i < int(wtext.size()); ++i) {
        // Indexes 19 to 21 get no box: code that walks wtext checks each entry for null.
        if (i >= 19 && i <= 21) continue;
        auto* t = new QLineEdit(this);
        t->setObjectName(QString("wtext(%1)").arg(i));
        winhelp::selectOnEntry(t);
        // For the pump adjustment the minus place is read from the text handed with the key; the
        // box kind is then probed with 'x', a box whose filter refuses a letter taking number
        // entry.
        const auto keys = [i](int key, const QString& after) {
            const MinusPlace minus = i == wt::PumpAdjustment ? minusPlace(after) : MinusPlace{};
            return int(static_cast<unsigned char>(filterWtextKey(i, char(key), minus)));
        };
        // Names and comments take any key, but no control character.
        if (filterWtextKey(i, 'x') == 0) winhelp::filterNumberEntry(t, keys);
        else winhelp::filterEntry(t, keys);
        t->installEventFilter(this);
        // As with the lists, wtext_Change ignores changes made while loading_ is set.
        connect(t, &QLineEdit::textChanged, this, [this, i] { wtext_Change(i); });
        wtext[std::size_t(i)] = t;
    }

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    // A double click on the tab strip runs the page size check.
    connect(SSTab1->tabBar(), &QTabBar::tabBarDoubleClicked, this, [this] { SSTab1_DblClick(); });
    buildProjectTab();
    buildSupplyTab();
    buildDesignTab();
    buildHeadCodeTab();
    // The tabs are added in this order, and TabProject, TabDesign and TabPage1 are used as indexes
    // into it.
    buildPages();

    cmdPrint = button(this, "cmdPrint", "&Print");
    cmdHelp = button(this, "cmdHelp", "&Help");
    cmdCancel = button(this, "cmdCancel", "&Cancel");
    winhelp::closesWithoutReading(cmdCancel);
    cmdApply = button(this, "cmdApply", "&Apply");
    connect(cmdPrint, &QPushButton::clicked, this, &QORF02::cmdPrint_Click);
    connect(cmdApply, &QPushButton::clicked, this, &QORF02::cmdApply_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QORF02::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &QORF02::cmdHelp_Click);
    // These buttons are made by the build functions above, so their connections must come after
    // them.
    connect(cmdAddHeadCode, &QPushButton::clicked, this, &QORF02::cmdAddHeadCode_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &QORF02::cmdEdit_Click);
    connect(cmdSaveHeadCode, &QPushButton::clicked, this, &QORF02::cmdSaveHeadCode_Click);
    connect(cmdCompact, &QPushButton::clicked, this, &QORF02::cmdCompact_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &QORF02::cmdLoad_Click);
    connect(cmdSave, &QPushButton::clicked, this, &QORF02::cmdSave_Click);
    connect(cmdPumpAdd, &QPushButton::clicked, this, &QORF02::cmdPumpAdd_Click);
    connect(cmbPumpEdit, &QPushButton::clicked, this, &QORF02::cmbPumpEdit_Click);
    connect(cmbPumpSave, &QPushButton::clicked, this, &QORF02::cmbPumpSave_Click);
    connect(cmdDWF, &QPushButton::clicked, this, &QORF02::cmdDWF_Click);
    connect(cmdOptions, &QPushButton::clicked, this, &QORF02::cmdOptions_Click);
    // The file dialog the library Load and Save use: an empty string means it was cancelled or
    // nothing was chosen. It offers .hcl files, and a name typed without a suffix gets the library
    // suffix.
    CommonDialog1 = [this](bool save, const std::string& title, const std::string& start) {
        QFileDialog dlg(this, qtFromUtf8(title), qtFromUtf8(start), "Head code libraries (*.hcl *.HCL);;All files (*)");
        dlg.setObjectName("CommonDialog1");
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dlg.setDefaultSuffix(HeadCodeLibraryExt);
        // The library Save asks its own overwrite question.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        runModal(s_, dlg);
        const QStringList chosen = dlg.result() == QDialog::Accepted ? dlg.selectedFiles() : QStringList();
        // The path is the file system's bytes, whatever its letters.
        return chosen.isEmpty() ? std::string() : pathFromQt(chosen.front());
    };

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addStretch();
    // Help, Cancel and Apply stand at the right, Print alone at the left.
    for (QPushButton* b : {cmdHelp, cmdCancel, cmdApply}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);
    resize(760, 560);
}

QORF02::~QORF02() = default;

// Header fields 0 to 8, one row each; the DWF button sits at the end of the fluid row.
void QORF02::buildProjectTab() {
    auto* tab = new QWidget;
    auto* g = new QGridLayout(tab);
    for (int i = 0; i <= 8; ++i) {
        QLabel* l = label(tab, fieldCaption(i));
        if (i == pf::Fluid) l->setToolTip("Specify pressure loss formula to use.");
        g->addWidget(l, i, 0);
        g->addWidget(pcombo[std::size_t(i)], i, 1);
    }
    cmdDWF = button(tab, "cmdDWF", "DWF");
    g->addWidget(cmdDWF, pf::Fluid, 2);
    g->setRowStretch(9, 1);
    g->setColumnStretch(1, 1);
    SSTab1->addTab(tab, "&Project data");
}

void QORF02::buildSupplyTab() {
    auto* tab = new QWidget;
    lstPumpList = new QListWidget(tab);
    lstPumpList->setObjectName("lstPumpList");
    lstPumpList->setMinimumWidth(220);
    connect(lstPumpList, &QListWidget::itemClicked, this, [this] { lstPumpList_Click(); });

    // Point k uses box 2k for L/min and 2k+1 for bars: point 3 is wtext 4 and 5, so the eight
    // points fill wtext 0 to 15.
    auto* points = new QGridLayout;
    points->addWidget(label(tab, "L / min"), 0, 1);
    points->addWidget(label(tab, "Bars"), 0, 2);
    for (int k = 0; k < 8; ++k) {
        points->addWidget(label(tab, ("Point " + std::to_string(k + 1)).c_str()), k + 1, 0);
        points->addWidget(wtext[std::size_t(2 * k)], k + 1, 1);
        points->addWidget(wtext[std::size_t(2 * k + 1)], k + 1, 2);
    }
    wtext[wt::SupplyName]->setToolTip("Enter the name for the water supply");
    auto* named = new QGridLayout;
    named->addWidget(label(tab, "Water supply / pump reference"), 0, 0);
    named->addWidget(wtext[wt::SupplyName], 0, 1);
    named->addWidget(label(tab, "Pump adjustment in m"), 1, 0);
    named->addWidget(wtext[wt::PumpAdjustment], 1, 1);
    cmdPumpAdd = button(tab, "cmdPumpAdd", "Add", "Add a new water supply cruve");
    cmbPumpEdit = button(tab, "cmbPumpEdit", "Edit");
    cmbPumpSave = button(tab, "cmbPumpSave", "Save", "Save the water supply");
    // Its text is set by showForm and after each supply choice or save.
    lblLabel30 = label(tab, "");
    lblLabel30->setObjectName("lblLabel30");
    // The path it names goes on under itself, and never widens the window
    // past the screen.
    lblLabel30->setWordWrap(true);
    lblLabel30->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdPumpAdd, cmbPumpEdit, cmbPumpSave}) buttons->addWidget(b);
    buttons->addStretch();

    auto* right = new QVBoxLayout;
    right->addLayout(named);
    right->addLayout(points);
    right->addLayout(buttons);
    right->addStretch();
    auto* h = new QHBoxLayout;
    h->addWidget(lstPumpList);
    h->addLayout(right, 1);
    auto* v = new QVBoxLayout(tab);
    v->addLayout(h, 1);
    v->addWidget(lblLabel30);
    SSTab1->addTab(tab, "Water supply");
}

void QORF02::buildDesignTab() {
    auto* tab = new QWidget;
    auto* g = new QGridLayout(tab);
    // Header fields 9 to 15 fill rows 0 to 6; the two buttons go on the rows of the installation
    // and issue fields.
    for (int i = 9; i <= 15; ++i) {
        g->addWidget(label(tab, fieldCaption(i)), i - 9, 0);
        g->addWidget(pcombo[std::size_t(i)], i - 9, 1);
    }
    cmdOptions = button(tab, "cmdOptions", "Options ");
    cmdIssue = button(tab, "cmdIssue", "Issue");
    connect(cmdIssue, &QPushButton::clicked, this, &QORF02::cmdIssue_Click);
    g->addWidget(cmdOptions, pf::Installation - 9, 2);
    g->addWidget(cmdIssue, pf::Issue - 9, 2);
    g->addWidget(label(tab, "Comments"), 7, 0);
    g->addWidget(wtext[wt::Comments], 7, 1);
    g->addWidget(label(tab, "Press TAB to move down list of replies"), 8, 1);
    g->setRowStretch(9, 1);
    g->setColumnStretch(1, 1);
    SSTab1->addTab(tab, "&Design area");
}

void QORF02::buildHeadCodeTab() {
    auto* tab = new QWidget;
    // A fixed-width font keeps the columns of the head code records lined up.
    const QFont fixed = mapFont("Courier New", 9);
    lstHeadCodes = new QListWidget(tab);
    lstHeadCodes->setObjectName("lstHeadCodes");
    lstHeadCodes->setFont(fixed);
    connect(lstHeadCodes, &QListWidget::itemClicked, this, [this] { lstHeadCodes_Click(); });
    cmdEdit = button(tab, "cmdEdit", "Edit", "Edit the head code data");
    cmdSave = button(tab, "cmdSave", "Save", "Save the head codes to file.");
    cmdLoad = button(tab, "cmdLoad", "Load", "Load head codes from file");
    cmdCompact = button(tab, "cmdCompact", "Compact", "Remove unused head codes from the project");
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {cmdEdit, cmdSave, cmdLoad, cmdCompact}) side->addWidget(b);
    side->addStretch();

    auto* frame = new QGroupBox("Head code data", tab);
    auto* g = new QGridLayout(frame);
    g->addWidget(label(frame, "Orifice size (mm)"), 0, 0);
    g->addWidget(wtext[wt::Orifice], 0, 1);
    g->addWidget(label(frame, "K-Factor"), 1, 0);
    g->addWidget(wtext[wt::KFactor], 1, 1);
    g->addWidget(label(frame, "(L/min/bar^0.5)"), 1, 2);
    g->addWidget(label(frame, "Minimum pressure (bar)"), 2, 0);
    g->addWidget(wtext[wt::MinPressure], 2, 1);
    g->addWidget(label(frame, "Reference"), 3, 0);
    g->addWidget(wtext[wt::HeadCodeReference], 3, 1);
    cmdAddHeadCode = button(frame, "cmdAddHeadCode", "Add");
    cmdSaveHeadCode = button(frame, "cmdSaveHeadCode", "Save", "Save the head code data");
    g->addWidget(cmdAddHeadCode, 4, 0);
    g->addWidget(cmdSaveHeadCode, 4, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(lstHeadCodes, 1);
    top->addLayout(side);
    auto* v = new QVBoxLayout(tab);
    v->addLayout(top, 1);
    v->addWidget(frame);
    SSTab1->addTab(tab, "&Head codes");
}

void QORF02::buildPages() {
    // Each page gets a heading, a box and a hint line; only the first heading gets text here, and
    // showPages copies it to the others.
    const QFont fixed = mapFont("Fixedsys", 9);
    const char* captions[TextPageCount] = {"&Nodes / pipes", "N/P2", "N/P3", "N/P4"};
    for (int k = 0; k < TextPageCount; ++k) {
        auto* tab = new QWidget;
        auto* heading = new QLabel(tab);
        heading->setObjectName(QString("lblHeading%1").arg(k + 1));
        heading->setFont(fixed);
        heading->setTextFormat(Qt::PlainText);
        if (k == 0) heading->setText(QString::fromLatin1(PageHeading));
        auto* box = new QPlainTextEdit(tab);
        box->setObjectName(QString("Text%1").arg(k + 1));
        box->setFont(fixed);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The window's filter catches F2, F3 and F4 released in a page.
        box->installEventFilter(this);
        // A typed comma enters a point.
        winhelp::filterPageEntry(box, winhelp::commaToPoint);
        // Pages are numbered from 1 in Text_Change, pageText and the find and replace steps.
        connect(box, &QPlainTextEdit::textChanged, this, [this, k] { Text_Change(k + 1); });
        auto* hint = new QLabel(QString::fromLatin1(PageHint), tab);
        hint->setFont(fixed);
        auto* v = new QVBoxLayout(tab);
        v->addWidget(heading);
        v->addWidget(box, 1);
        v->addWidget(hint);
        Text[std::size_t(k)] = box;
        pageHeading[std::size_t(k)] = heading;
        SSTab1->addTab(tab, captions[k]);
    }
}

// ---- Opening and closing ------------------------------------------------------

void QORF02::Form_Load() {
    // loading_ stays set through the whole fill, so nothing filled here counts as an edit.
    loading_ = true;
    openProjectData(s_, form_);
    trapStep(s_, "QORF02", "Form_Load", 2, [&] {
        // The head code boxes and the supply boxes start read-only until an Add or Edit.
        for (int i : HeadCodeBoxes) wtext[std::size_t(i)]->setReadOnly(true);
        pumpDataEnable(false);
    });
    trapStep(s_, "QORF02", "Form_Load", 3, [&] {
        // After centring, every override cursor on Qt's stack is popped, however many were pushed.
        CenterScreen(s_, this);
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        cmbPumpSave->setVisible(true);
        // Supply Save stays visible but disabled until a supply entry begins.
        cmbPumpSave->setEnabled(false);
    });
    showForm();
    // The window opens on the project tab.
    SSTab1->setCurrentIndex(TabProject);
    loading_ = false;
}

void QORF02::showForm() {
    setWindowTitle(qtFromCp1252(form_.caption));
    SSTab1->setTabEnabled(TabPage1, form_.pagesEnabled);

    lstHeadCodes->clear();
    for (const auto& r : form_.headCodes) lstHeadCodes->addItem(qtFromCp1252(r));
    for (int k = 0; k < hcf::Count; ++k) wtext[std::size_t(HeadCodeBoxes[k])]->setText(qtFromCp1252(form_.headCodeFields[std::size_t(k)]));
    headCodeShown_ = form_.headCodes.empty() ? -1 : 0; // the first record, no row selected

    lstPumpList->clear();
    for (const auto& n : form_.supplies) lstPumpList->addItem(qtFromCp1252(n));
    // No row is made current when no supply is selected (index below 0).
    if (form_.selectedSupply >= 0) lstPumpList->setCurrentRow(form_.selectedSupply);
    for (int i = 0; i < SupplyPointBoxes; ++i) wtext[std::size_t(i)]->setText(qtFromCp1252(form_.supplyPoints[std::size_t(i)]));
    wtext[wt::SupplyName]->setText(qtFromCp1252(form_.supplyName));
    wtext[wt::PumpAdjustment]->setText(qtFromCp1252(form_.pumpAdjustment));
    lblLabel30->setText(qtFromCp1252(form_.supplyLabel));

    // A box keeps no more than its length limit: one longer header line is
    // shown, and applied, whole.
    auto showWhole = [](QLineEdit* box, const QString& text) {
        if (text.size() > box->maxLength()) box->setMaxLength(int(text.size()));
        box->setText(text);
    };
    showWhole(wtext[wt::Comments], qtFromCp1252(form_.comments));
    showPages(form_.pages);

    for (int i = 0; i < HeaderFieldCount; ++i) {
        QComboBox* c = pcombo[std::size_t(i)];
        setColours(c->lineEdit(), false);
        c->clear();
        // The pipe data file and design authority lists are not replies: they are checked with
        // headerTextOffered on their bytes as they stand, without pastedOver.
        const bool replies = i != pf::PipeDataFile && i != pf::DesignAuthority;
        auto& list = form_.lists[std::size_t(i)];
        for (auto item = list.begin(); item != list.end();) {
            // A remembered reply from another hand or an older version may
            // hold what the box never takes (a tab, DEL): it is offered as a
            // paste of it would enter, and not at all where nothing would, or
            // where the box would refuse that typed (END, a letter
            // Windows-1252 lacks, a format character). So is a file name of
            // the pipe data folder, or a design authority of the archive.
            const QString shown = replies ? winhelp::pastedOver(c, qtFromCp1252(*item)) : qtFromCp1252(*item);
            // An empty remembered reply is kept and offered as an empty item; a non-empty one must
            // survive the paste and be taken by its header line.
            const bool offered = replies ? (!shown.isEmpty() && headerTextOffered(headerLineOfField(i), textFromQt(shown))) ||
                                               item->empty()
                                         : headerTextOffered(headerLineOfField(i), *item);
            if (!offered) {
                // Nor does it stand for what was filled in, which the
                // letters' rule lets pass.
                item = list.erase(item);
                continue;
            }
            c->addItem(shown);
            // The list holds what it offers: a pick stores that, never the
            // reply's bytes behind it (a mark a paste leaves out).
            if (replies) *item = textFromQt(shown);
            ++item;
        }
        // Adding the first item sets the edit text to it, so the field's own value is shown after
        // the list is filled.
        showWhole(c->lineEdit(), qtFromCp1252(form_.fields[std::size_t(i)]));
    }
    // Every head code button and supply Add are enabled; supply Edit is decided below.
    for (QPushButton* b : {cmdAddHeadCode, cmdSaveHeadCode, cmdEdit, cmdSave, cmdLoad, cmdCompact, cmdPumpAdd})
        b->setEnabled(true);
    // Supply Edit is enabled when the form allows it or when no supply is selected.
    cmbPumpEdit->setEnabled(form_.supplyEditEnabled || form_.selectedSupply < 0);
}

void QORF02::showPages(const PageFill& fill) {
    for (int k = 0; k < TextPageCount; ++k) {
        // setPlainText raises textChanged, which Text_Change ignores only while loading_ is set.
        Text[std::size_t(k)]->setPlainText(pageToBox(fill.pages[std::size_t(k)]));
        Text[std::size_t(k)]->moveCursor(QTextCursor::Start);
        // The first page's tab is not hidden here; showForm decides whether it is enabled.
        if (k > 0) SSTab1->setTabVisible(TabPage1 + k, fill.tabShown[std::size_t(k)]);
        // Every heading takes the first page's heading text.
        pageHeading[std::size_t(k)]->setText(pageHeading.front()->text());
    }
}

void QORF02::updateText() {
    try {
        // The pages are rebuilt from the project as it now stands; an exception is logged and the
        // pages shown are left as they were.
        form_.pages = fillTextPages(s_, false);
        showPages(form_.pages);
    } catch (const std::exception& e) {
        WriteErrorLog(s_, errorDescription(e), "QOR.QORF02.updateText", 1, nullptr);
    }
}

void QORF02::pumpDataEnable(bool enable) {
    trapStep(s_, "QORF02", "pumpDataEnable", 1, [&] {
        // The range from FirstPoint to PumpAdjustment, without the head code reference box, which
        // this never unlocks.
        for (int i = wt::FirstPoint; i <= wt::PumpAdjustment; ++i)
            if (i != wt::HeadCodeReference) wtext[std::size_t(i)]->setReadOnly(!enable);
    });
}

void QORF02::Form_Unload() {
    // Runs once: done calls it on accept, on reject and on closing, and any later call returns at
    // once.
    if (unloaded_) return;
    unloaded_ = true;
    unloadProjectData(s_, form_);
}

void QORF02::done(int result) {
    Form_Unload();
    QDialog::done(result);
}

void QORF02::keyPressEvent(QKeyEvent* e) {
    // Escape would throw away every page typed so far: only Cancel does that.
    if (e->key() == Qt::Key_Escape) {
        // Accepted and not passed on, the key never reaches the base class, which would reject the
        // dialog.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- Buttons ------------------------------------------------------------------

void QORF02::setButtonsEnabled(bool enabled) {
    // Disabled while Apply runs, so neither Cancel nor a second Apply can start meanwhile.
    for (QPushButton* b : {cmdApply, cmdCancel, cmdHelp}) b->setEnabled(enabled);
}

void QORF02::gatherForm() {
    for (int i = 0; i < HeaderFieldCount; ++i) {
        const QString shown = pcombo[std::size_t(i)]->currentText();
        // filledWith gives the texts the field was filled with, so textFromQt can keep the bytes
        // of one still shown unchanged; for the pipe data file a text not among them is converted
        // as a path.
        const std::vector<std::string> filled = filledWith(form_, i);
        // The pipe data file is a name of the file system.
        form_.fields[std::size_t(i)] =
            i == pf::PipeDataFile ? filledText(shown, filled).value_or(pathFromQt(shown)) : textFromQt(shown, filled);
    }
    // The comments box was filled with form_.comments alone, so that is its only candidate.
    form_.comments = textFromQt(wtext[wt::Comments]->text(), {form_.comments});
    // The pages are stored as CR LF text through pageText.
    for (int k = 0; k < TextPageCount; ++k) form_.pages.pages[std::size_t(k)] = pageText(k + 1);
    for (int i = 0; i < SupplyPointBoxes; ++i) form_.supplyPoints[std::size_t(i)] = textFromQt(wtext[std::size_t(i)]->text());
}

bool QORF02::lettersKept() {
    // Every box Apply stores into the project, as the user left it; one that
    // still shows what it was filled with keeps its bytes. The pipe data
    // file's name goes into header line 9 as every other header line does.
    std::vector<winhelp::TypedBox> boxes;
    for (int i = 0; i < HeaderFieldCount; ++i) boxes.push_back({pcombo[std::size_t(i)], fieldCaption(i), filledWith(form_, i)});
    boxes.push_back({wtext[wt::Comments], "Comments", {form_.comments}});
    // A page still equal to how it was filled is left out, so untouched pages are not checked; its
    // tab caption, ampersand removed, names a page that is.
    for (int k = 0; k < TextPageCount; ++k)
        if (boxText(Text[std::size_t(k)]) != pageToBox(form_.pages.pages[std::size_t(k)]))
            boxes.push_back({Text[std::size_t(k)], SSTab1->tabText(TabPage1 + k).remove(u'&').toStdString()});
    return winhelp::lettersKept(s_, boxes, "Project data", "apply");
}

bool QORF02::numbersRead() {
    // Only these three fields are read as numbers on Apply; the first one that does not read stops
    // it.
    for (int i : {pf::WeldedElbows, pf::DesignDensity, pf::DesignArea}) {
        QComboBox* c = pcombo[std::size_t(i)];
        const NumberField field = headerNumberField(i);
        const TypedNumber n = winhelp::boxNumber(c->currentText(), field);
        if (!n) {
            // Fields up to the pipe data file are on the project tab, the rest on the design tab:
            // the tab is turned so the message points at a visible box.
            SSTab1->setCurrentIndex(i <= pf::PipeDataFile ? TabProject : TabDesign);
            winhelp::readBoxNumber(s_, c, field);
            return false;
        }
        // Kept as typed, unless the reader alone takes it so ("1 234.5",
        // digits of another script): then in its number form, which every
        // reader of the line takes.
        const QString shown = c->currentText();
        if (!filledText(shown, filledWith(form_, i)) && !isNumericText(textFromQt(shown)))
            c->setEditText(qtFromCp1252(headerNumberText(i, n.value)));
    }
    return true;
}

void QORF02::cmdApply_Click() {
    // applying_ stops a second Apply while applyProjectData runs, applied_ one after it has
    // succeeded.
    if (applying_ || applied_) return;
    if (!lettersKept() || !numbersRead()) return;
    applying_ = true;
    // Apply, Cancel and Help stay disabled until applyProjectData returns.
    setButtonsEnabled(false);
    cmdPumpAdd->setVisible(true);
    cmbPumpEdit->setVisible(true);
    loading_ = true; // Apply's own changes to the fields count in the logic
    gatherForm();
    const ApplyResult r = applyProjectData(s_, form_);
    loading_ = false;
    applying_ = false;
    // A refused apply re-enables the buttons and leaves the window open with the boxes gathered
    // into form_.
    if (!r.applied) {
        setButtonsEnabled(true);
        return;
    }
    // openProjectDataWindow reads this through applied() to choose how to finish.
    applied_ = true;
    accept();
}

void QORF02::cmdCancel_Click() {
    cmdPumpAdd->setVisible(true);
    cmbPumpEdit->setVisible(true);
    // cancelProjectData runs before reject, and reject, through done, then unloads the form.
    cancelProjectData(s_);
    reject();
}

void QORF02::cmdHelp_Click() {
    trapStep(s_, "QORF02", "cmdHelp_Click", 1, [&] { openManual(s_, ProjectDataHelpContext); });
}

void QORF02::cmdPrint_Click() {
    // Apply, Cancel and Print are hidden while printing and shown again after PrintInputData
    // returns.
    for (QPushButton* b : {cmdApply, cmdCancel, cmdPrint}) b->hide();
    InputDataTexts t;
    for (int i = 0; i < HeaderFieldCount; ++i) {
        // Boxes 0..8 are items 1..9, boxes 9..15 items 11..17.
        const int item = i < 9 ? i + 1 : i + 2;
        // Printed as shown, every letter kept.
        t.items[std::size_t(item)] = textFromQt(pcombo[std::size_t(i)]->currentText());
    }
    // The water supply item is the name of the row current in the supply list.
    t.items[hl::WaterSupply] = listingSupplyName(s_, lstPumpList->currentRow());
    t.items[hl::Comments] = textFromQt(wtext[wt::Comments]->text());
    for (QPlainTextEdit* page : Text) {
        // A null page pointer adds an empty text.
        std::string text = page ? textFromQt(boxText(page)) : std::string();
        // The pages hold CR LF line ends as the project stores them.
        std::string crlf;
        for (char c : text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        // Trailing spaces are dropped from each page before it is appended: "ab  " gives "ab", and
        // a page of spaces alone adds nothing.
        const auto end = crlf.find_last_not_of(' ');
        t.pipeText += end == std::string::npos ? std::string() : crlf.substr(0, end + 1);
    }
    PrintInputData(s_, t);
    for (QPushButton* b : {cmdApply, cmdCancel, cmdPrint}) b->show();
}

void QORF02::cmdIssue_Click() {
    // proposeIssue is given the issue field's text and the long date text.
    const IssueProposal p = proposeIssue(textFromQt(pcombo[pf::Issue]->currentText()), longDateFileText());
    // A malformed field is reported as an error, and a number fault gets a message with the focus
    // put back in the issue field; a proposal replaces the field only when the user answers Yes.
    if (p.malformed) {
        showErrorReport(s_, "Invalid procedure call or argument", "QORF02", "cmdIssue_Click", 3);
        return;
    }
    if (p.fault != TypedFault::None) {
        msgBox(s_, typedNumberMessage(p.fault, utf8FromText(p.number), IssueNumberField, s_.NewLine), MsgButtons::OK,
               MsgIcon::Exclamation, typedNumberTitle(p.fault));
        pcombo[pf::Issue]->setFocus();
        return;
    }
    if (!p.propose) return;
    if (msgBox(s_, utf8FromText(issueQuestion(p.text)), MsgButtons::YesNo, MsgIcon::Question, "Auto Issue Number") ==
        MsgReply::Yes)
        pcombo[pf::Issue]->setEditText(qtFromCp1252(p.text));
}

// ---- Fields -------------------------------------------------------------------

void QORF02::pcombo_Change(int) {
    // Counted only when the user made the change; any fill from code sets loading_.
    if (!loading_) ++s_.IntVars[iv::ProjectDataEdits];
}

void QORF02::pcombo_Click(int) {
    if (!loading_) ++s_.IntVars[iv::ProjectDataEdits];
}

// Only the colour changes on entry; numbers are checked on leaving.
void QORF02::pcombo_GotFocus(int index) { setColours(pcombo[std::size_t(index)]->lineEdit(), true); }

void QORF02::pcombo_LostFocus(int index) {
    QComboBox* c = pcombo[std::size_t(index)];
    setColours(c->lineEdit(), false);
    // Only number fields are checked and reformatted on leaving.
    if (!isNumberField(index)) return;
    if (!winhelp::boxNumber(c->currentText(), headerNumberField(index))) {
        // Apply tells it itself, and Cancel drops it: not on the way there.
        const QWidget* to = QApplication::focusWidget();
        // A page turning hides the box after it has told: the focus leaves
        // it again within the same click, told once.
        if (to != cmdApply && to != cmdCancel) readings_->read(c, headerNumberField(index));
        return;
    }
    const QString text = c->currentText();
    // A readable number is shown in the field's own format; the edit text is set only when that
    // differs, so an unchanged box raises no change.
    const QString shown = qtFromCp1252(reformatField(index, winhelp::plainNumberText(text).toStdString()));
    if (shown != text) c->setEditText(shown);
}

void QORF02::wtext_Change(int) {
    if (!loading_) ++s_.IntVars[iv::ProjectDataEdits];
}

void QORF02::wtext_GotFocus(int index) {
    setColours(wtext[std::size_t(index)], true);
    // Entering box 17 sets a mark; leaving the head code reference box with the mark set sends the
    // focus on to the orifice box.
    if (index == 17) referenceEditMark_ = true;
}

void QORF02::wtext_LostFocus(int index) {
    // Reset at every leave; set again below only when leaveSupplyBox told the user and did not
    // keep the focus.
    correctedWithWord_ = false;
    QLineEdit* box = wtext[std::size_t(index)];
    setColours(box, false);
    // Save tells a box that holds no number itself: told on the way there
    // too, one click would bring the same message twice.
    const bool toSave = QApplication::focusWidget() == cmbPumpSave;
    if (!box->isReadOnly() && ((index >= wt::FirstPoint && index <= wt::SupplyName) || index == wt::PumpAdjustment) &&
        !(toSave && supplyBoxHoldsNoNumber(index, textFromQt(box->text())))) {
        try {
            // All point boxes go into form_ first, so leaveSupplyBox sees the supply as it now
            // stands.
            for (int i = 0; i < SupplyPointBoxes; ++i)
                form_.supplyPoints[std::size_t(i)] = textFromQt(wtext[std::size_t(i)]->text());
            bool keepFocus = false, told = false;
            // Rewritten only where leaving changed the value: a letter the
            // code page has not stays as typed until Save names it.
            const std::string typed = textFromQt(box->text());
            const std::string shown = leaveSupplyBox(s_, form_, index, typed, &keepFocus, &told);
            correctedWithWord_ = told && !keepFocus;
            if (shown != typed) box->setText(qtFromCp1252(shown));
            // Only point boxes have a place in form_.supplyPoints; the name and adjustment are
            // stored by supply Save.
            if (index < SupplyPointBoxes) form_.supplyPoints[std::size_t(index)] = shown;
            // Deferred to the next turn of the event loop, so the focus move under way finishes
            // before the box takes the focus back.
            if (keepFocus) QTimer::singleShot(0, box, [this, box] { focusForEntry(box); });
        } catch (const std::exception& e) {
            WriteErrorLog(s_, errorDescription(e), "QOR.QORF02.wtext_LostFocus", 1, nullptr, false);
        }
    }
    // A head code's number is told as the designer moves on in the window,
    // as the header's numbers are; Save tells it itself.
    for (int k : {hcf::Orifice, hcf::KFactor, hcf::MinPressure}) {
        // Skipped for a read-only box and when the focus goes to head code Save, which reads the
        // numbers itself.
        if (index != HeadCodeBoxes[k] || box->isReadOnly() || QApplication::focusWidget() == cmdSaveHeadCode) continue;
        if (!winhelp::boxNumber(box->text(), headCodeNumberField(k))) readings_->read(box, headCodeNumberField(k));
    }
    if (referenceEditMark_ && index == wt::HeadCodeReference) {
        referenceEditMark_ = false;
        QLineEdit* orifice = wtext[wt::Orifice];
        // Deferred like the supply focus, so it wins over the move that left the box.
        QTimer::singleShot(0, orifice, [orifice] { orifice->setFocus(); });
    }
}

void QORF02::lstPumpList_Click() {
    const int row = lstPumpList->currentRow();
    // A click that leaves no current row does nothing.
    if (row < 0) return;
    // While a supply is being added or edited, the row snaps back to the supply being entered,
    // without counting an edit.
    if (s_.IntVars[iv::SupplyAddMode] == 1 || s_.IntVars[iv::SupplyEditMode] == 1) {
        // The supply being entered stays the one shown and saved.
        const bool was = loading_;
        loading_ = true;
        lstPumpList->setCurrentRow(form_.selectedSupply);
        loading_ = was;
        return;
    }
    bool chosen = false;
    try {
        // selectSupply decides whether the row becomes the project's supply; an exception is
        // logged and counts as a refusal.
        chosen = selectSupply(s_, form_, row);
    } catch (const std::exception& e) {
        WriteErrorLog(s_, errorDescription(e), "QOR.QORF02.List1_Click", 1, &ui(s_));
    }
    // A refusal that leaves the same row selected needs no reset and goes on to show that supply.
    if (!chosen && form_.selectedSupply != row) {
        // A refused choice leaves the list at the project's supply.
        const bool was = loading_;
        loading_ = true;
        if (form_.selectedSupply >= 0) lstPumpList->setCurrentRow(form_.selectedSupply);
        else lstPumpList->setCurrentRow(-1);
        loading_ = was;
        return;
    }
    const bool was = loading_;
    loading_ = true; // showing a supply is no edit of its fields
    for (int i = 0; i < SupplyPointBoxes; ++i) wtext[std::size_t(i)]->setText(qtFromCp1252(form_.supplyPoints[std::size_t(i)]));
    wtext[wt::SupplyName]->setText(qtFromCp1252(form_.supplyName));
    wtext[wt::PumpAdjustment]->setText(qtFromCp1252(form_.pumpAdjustment));
    lblLabel30->setText(qtFromCp1252(form_.supplyLabel));
    loading_ = was;
    // Edit follows the form's permission but stays off while supply Save is enabled, that is
    // during an entry.
    cmbPumpEdit->setEnabled(form_.supplyEditEnabled && !cmbPumpSave->isEnabled());
}

void QORF02::lstHeadCodes_Click() {
    trapStep(s_, "QORF02", "List2_Click", 1, [&] {
        const int row = lstHeadCodes->currentRow();
        // Rows outside the head code records are ignored.
        if (row < 0 || row >= int(form_.headCodes.size())) return;
        showHeadCode(row);
    });
}

void QORF02::showHeadCode(int position) {
    std::array<std::string, hcf::Count> f{};
    // An out-of-range position shows empty boxes and records -1 as shown.
    if (position < 0 || position >= int(form_.headCodes.size())) position = -1;
    else f = headCodeSelectionFields(form_.headCodes[std::size_t(position)], position);
    const bool was = loading_;
    loading_ = true;
    for (int k = 0; k < hcf::Count; ++k) wtext[std::size_t(HeadCodeBoxes[k])]->setText(qtFromCp1252(f[std::size_t(k)]));
    loading_ = was;
    headCodeShown_ = position;
}

// ---- Head codes tab ------------------------------------------------------------

void QORF02::fillHeadCodeList(int select) {
    // The records are reloaded from the project; with no row to select, a shown position of 5 with
    // 3 records left falls back to 0, and an empty list to -1.
    form_.headCodes = headCodeList(s_);
    lstHeadCodes->clear();
    for (const auto& r : form_.headCodes) lstHeadCodes->addItem(qtFromCp1252(r));
    if (select >= 0 && select < lstHeadCodes->count()) {
        lstHeadCodes->setCurrentRow(select);
        lstHeadCodes_Click();
    } else {
        // No row chosen: the boxes show what the table now holds at the
        // position they showed, never a record that has gone.
        showHeadCode(headCodeShown_ >= 0 && headCodeShown_ < int(form_.headCodes.size()) ? headCodeShown_
                     : form_.headCodes.empty()                                           ? -1
                                                                                         : 0);
    }
}

void QORF02::setHeadCodeEntry(bool entering) {
    // During entry the head code boxes are editable and every button that could leave or replace
    // the entry, Apply included, is disabled; head code Save is enabled either way.
    for (int i : HeadCodeBoxes) wtext[std::size_t(i)]->setReadOnly(!entering);
    // A click in the list would put another record into the boxes being typed.
    lstHeadCodes->setEnabled(!entering);
    for (QPushButton* b : {cmdAddHeadCode, cmdCompact, cmdSave, cmdLoad, cmdEdit, cmdApply}) b->setEnabled(!entering);
    cmdSaveHeadCode->setEnabled(true);
}

void QORF02::cmdAddHeadCode_Click() {
    // A refused start leaves the tab as it was.
    if (!startHeadCodeAdd(s_)) return;
    setHeadCodeEntry(true);
    for (int i : HeadCodeBoxes) wtext[std::size_t(i)]->clear();
    wtext[wt::Orifice]->setFocus();
}

void QORF02::cmdEdit_Click() {
    // headCodeShown_ is -1 only when no record is shown, as after an empty list.
    if (headCodeShown_ < 0) {
        msgBox(s_, "There is no head code to edit: add one first.", MsgButtons::OK, MsgIcon::Information,
               HeadCodesTitle);
        return;
    }
    // The record edited is the one the boxes show: the list says which.
    lstHeadCodes->setCurrentRow(headCodeShown_);
    setHeadCodeEntry(true);
    wtext[wt::Orifice]->setFocus();
}

void QORF02::cmdSaveHeadCode_Click() {
    // The reference goes into the project file: typed letters it cannot keep
    // are named, and the entry goes on in the box; a reference still as the
    // record gave it keeps its bytes.
    QLineEdit* reference = wtext[wt::HeadCodeReference];
    std::vector<std::string> filled;
    // In edit mode the shown record's reference is the text the box was filled with; in add mode
    // there is none, so every letter typed is checked.
    if (s_.IntVars[iv::HeadCodeAddMode] == 0 && headCodeShown_ >= 0 && headCodeShown_ < int(form_.headCodes.size()))
        filled.push_back(headCodeSelectionFields(form_.headCodes[std::size_t(headCodeShown_)], headCodeShown_)[hcf::Reference]);
    if (!winhelp::lettersKept(s_, {{reference, "Reference", filled}}, HeadCodesTitle, "save")) return;
    for (int k : {hcf::Orifice, hcf::KFactor, hcf::MinPressure}) {
        QLineEdit* box = wtext[std::size_t(HeadCodeBoxes[k])];
        // Each editable number box must read; the first that does not is reported and the entry
        // stays open.
        if (!box->isReadOnly() && !winhelp::readBoxNumber(s_, box, headCodeNumberField(k))) return;
    }
    // Entry mode ends before saveHeadCode runs.
    setHeadCodeEntry(false);
    std::array<std::string, hcf::Count> f;
    for (int k = 0; k < hcf::Count; ++k) f[std::size_t(k)] = textFromQt(wtext[std::size_t(HeadCodeBoxes[k])]->text());
    f[hcf::Reference] = textFromQt(reference->text(), filled);
    const int row = headCodeShown_;
    // A non-negative result is the row to select afterwards; otherwise the row that was shown is
    // selected again.
    const int shown = saveHeadCode(s_, row, f);
    // Refused or not, the boxes end showing the record as the table holds it.
    fillHeadCodeList(shown >= 0 ? shown : row);
}

void QORF02::cmdCompact_Click() {
    trapStep(s_, "QORF02", "cmdCompact_Click", 1, [&] {
        // When compactHeadCodes returns false, the list and pages stay as they are.
        if (!compactHeadCodes(s_)) return;
        fillHeadCodeList(-1);
        // The list is reloaded with no row chosen, then the pages are rebuilt.
        updateText();
    });
}

void QORF02::cmdLoad_Click() {
    // Without a dialog function, or with the dialog cancelled, nothing is loaded.
    const std::string path =
        CommonDialog1 ? CommonDialog1(false, "Load Head Code Library File", s_.LibraryFolder) : std::string();
    if (path.empty()) return;
    // The list is reloaded only when the load returns a positive count.
    if (loadHeadCodeLibrary(s_, path) > 0) fillHeadCodeList(-1);
}

void QORF02::cmdSave_Click() {
    // The save dialog starts at user.hcl in the library folder.
    const std::string start = s_.LibraryFolder + "/user.hcl";
    const std::string path = CommonDialog1 ? CommonDialog1(true, "Save Head Code Library File", start) : std::string();
    if (path.empty()) return;
    saveHeadCodeLibrary(s_, path);
}

// ---- Water supply tab -----------------------------------------------------------

void QORF02::showSupplyBoxes() {
    // The boxes are filled without counting edits, and loading_ is restored to what it was.
    const bool was = loading_;
    loading_ = true;
    for (int i = 0; i < SupplyPointBoxes; ++i) wtext[std::size_t(i)]->setText(qtFromCp1252(form_.supplyPoints[std::size_t(i)]));
    wtext[wt::SupplyName]->setText(qtFromCp1252(form_.supplyName));
    wtext[wt::PumpAdjustment]->setText(qtFromCp1252(form_.pumpAdjustment));
    lblLabel30->setText(qtFromCp1252(form_.supplyLabel));
    loading_ = was;
}

void QORF02::focusForEntry(QLineEdit* box) {
    // Shown: a page opened meanwhile is turned back to the box.
    for (int t = 0; t < SSTab1->count(); ++t)
        if (SSTab1->widget(t)->isAncestorOf(box) && SSTab1->currentIndex() != t) SSTab1->setCurrentIndex(t);
    box->setFocus();
    box->selectAll();
    // entryBox_ and entryClicked_ let eventFilter keep the box's text selected through the next
    // click in it.
    entryBox_ = box;
    entryClicked_ = false;
}

void QORF02::setSupplyEntry(bool entering) {
    pumpDataEnable(entering);
    // The list cannot change the supply being entered.
    lstPumpList->setEnabled(!entering);
    // During entry supply Save is enabled and Add, Edit, Print and Apply wait for it.
    cmbPumpSave->setEnabled(entering);
    for (QPushButton* b : {cmdPumpAdd, cmbPumpEdit, cmdPrint, cmdApply}) b->setEnabled(!entering);
}

void QORF02::cmdPumpAdd_Click() {
    trapStep(s_, "QORF02", "cmdPumpAdd_Click", 1, [&] {
        // A refused start leaves the tab as it was.
        if (!startSupplyAdd(s_, form_)) return;
        setSupplyEntry(true);
        showSupplyBoxes();
        focusForEntry(wtext[wt::FirstPoint]);
    });
}

void QORF02::cmbPumpEdit_Click() {
    trapStep(s_, "QORF02", "cmbPumpEdit_Click", 1, [&] {
        // The supply shown is the one edited: a row the keys alone moved to
        // in the list was never chosen, and its boxes were never filled.
        const bool was = loading_;
        loading_ = true;
        lstPumpList->setCurrentRow(form_.selectedSupply);
        loading_ = was;
        // Entry mode is set before startSupplyEdit and stays set whatever it returns; only a
        // positive return moves the focus to the first point box.
        setSupplyEntry(true);
        if (startSupplyEdit(s_, form_, form_.selectedSupply) > 0) focusForEntry(wtext[wt::FirstPoint]);
    });
}

void QORF02::cmbPumpSave_Click() {
    // The name goes into the last-state file and the project's header, both
    // Windows-1252: letters they cannot keep are named before anything is
    // stored; a name still as it was filled keeps its bytes.
    QLineEdit* name = wtext[wt::SupplyName];
    if (!winhelp::lettersKept(s_, {{name, "Water supply name", {form_.supplyName}}}, "Water supply / pump reference",
                              "save")) {
        focusForEntry(name);
        return;
    }
    bool refused = false;
    trapStep(s_, "QORF02", "Command7_Click", 1, [&] {
        for (int i = 0; i < SupplyPointBoxes; ++i) form_.supplyPoints[std::size_t(i)] = textFromQt(wtext[std::size_t(i)]->text());
        form_.supplyName = textFromQt(name->text(), {form_.supplyName});
        form_.pumpAdjustment = textFromQt(wtext[wt::PumpAdjustment]->text());
        int goOnAt = -1;
        // saveSupply may name a box to go on at in goOnAt; it is used only when it indexes a box
        // that was made.
        if (!saveSupply(s_, form_, &goOnAt)) {
            refused = true;
            if (goOnAt >= 0 && goOnAt < int(wtext.size()) && wtext[std::size_t(goOnAt)])
                focusForEntry(wtext[std::size_t(goOnAt)]);
            return;
        }
        const bool was = loading_;
        loading_ = true;
        // After a save the list is rebuilt from form_.supplies and the selected row restored,
        // without counting edits.
        lstPumpList->clear();
        for (const auto& n : form_.supplies) lstPumpList->addItem(qtFromCp1252(n));
        if (form_.selectedSupply >= 0) lstPumpList->setCurrentRow(form_.selectedSupply);
        loading_ = was;
        showSupplyBoxes();
    });
    // A refused save, or a step that did not finish, keeps entry mode on only when refused was
    // set; otherwise entry ends.
    if (refused) return;
    setSupplyEntry(false);
    cmbPumpEdit->setEnabled(form_.supplyEditEnabled);
}

// ---- Pressure loss and installation options ------------------------------------

void QORF02::cmdDWF_Click() {
    // The fluid text is handed to frmPLF; when the dialog is accepted, the value fluid then holds
    // goes into the box.
    std::string fluid = textFromQt(pcombo[pf::Fluid]->currentText());
    frmPLF dlg(s_, fluid, this);
    runModal(s_, dlg);
    if (dlg.result() == QDialog::Accepted) pcombo[pf::Fluid]->setEditText(qtFromCp1252(fluid));
}

void QORF02::cmdOptions_Click() {
    // The installation text goes to frmInstOpt the same way, and back into the box only when
    // accepted.
    std::string installation = textFromQt(pcombo[pf::Installation]->currentText());
    frmInstOpt dlg(s_, installation, this);
    runModal(s_, dlg);
    if (dlg.result() == QDialog::Accepted) pcombo[pf::Installation]->setEditText(qtFromCp1252(installation));
}

// ---- Pages --------------------------------------------------------------------

std::string QORF02::pageText(int page) const {
    std::string t = textFromQt(boxText(Text[std::size_t(page - 1)]));
    std::string out;
    // Room for one CR per 40 characters; a longer text grows the string as needed.
    out.reserve(t.size() + t.size() / 40);
    for (char c : t) {
        // Each LF gets a CR before it: "a\nb" becomes "a\r\nb".
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The searched text keeps LF line ends; offsets found in it are byte offsets, turned into box
// positions by lettersBefore.
std::string QORF02::pageSearchText(int page) const { return textFromQt(boxText(Text[std::size_t(page - 1)])); }

std::array<int, TextPageCount> QORF02::pageLengths() const {
    std::array<int, TextPageCount> n{};
    for (int k = 0; k < TextPageCount; ++k) {
        const QString t = boxText(Text[std::size_t(k)]);
        // The length as stored: each LF counts twice for its CR LF, so "ab\ncd" gives 6. The count
        // is of UTF-16 units, not bytes.
        n[std::size_t(k)] = int(t.size() + t.count(QChar('\n')));
    }
    return n;
}

void QORF02::Text_Change(int page) {
    if (loading_) return;
    // A page number from 1 to 4 picks its trigger at index page - 1.
    static constexpr PageTrigger triggers[] = {PageTrigger::Page1, PageTrigger::Page2, PageTrigger::Page3,
                                               PageTrigger::Page4};
    pageSizeCheck(s_, triggers[page - 1], pageLengths());
}

void QORF02::SSTab1_DblClick() { pageSizeCheck(s_, PageTrigger::TabStrip, pageLengths()); }

void QORF02::selectInPage(int page, int start, int length) {
    QPlainTextEdit* box = Text[std::size_t(page - 1)];
    const QString text = boxText(box);
    QTextCursor c = box->textCursor();
    // Both ends are byte offsets turned into box positions; a length of 0 leaves only a cursor.
    c.setPosition(lettersBefore(text, start));
    c.setPosition(lettersBefore(text, start + length), QTextCursor::KeepAnchor);
    box->setTextCursor(c);
}

void QORF02::Text_KeyUp(int page, int key) {
    QPlainTextEdit* box = Text[std::size_t(page - 1)];
    if (key == Qt::Key_F2) {
        QORF24 dlg(s_, this);
        runModal(s_, dlg);
        // The find runs after the dialog however it closed; Cancel or Escape empties the search
        // text first.
        if (auto sel = pageFind(s_, pageSearchText(page))) selectInPage(page, sel->start, sel->length);
    } else if (key == Qt::Key_F3) {
        if (auto sel = pageFindNext(s_, pageSearchText(page))) selectInPage(page, sel->start, sel->length);
    } else if (key == Qt::Key_F4) {
        QORF25 dlg(s_, this);
        runModal(s_, dlg);
        const QTextCursor c = box->textCursor();
        const QString text = boxText(box);
        // The current selection, as byte offsets, is the range pageReplace works on.
        const int start = bytesBefore(text, c.selectionStart());
        const int length = bytesBefore(text, c.selectionEnd()) - start;
        if (auto text = pageReplace(s_, pageSearchText(page), start, length)) {
            // A result replaces the whole page text and puts the cursor at the start.
            box->setPlainText(qtFromCp1252(*text));
            selectInPage(page, 0, 0);
        }
    }
}

// ---- Events -------------------------------------------------------------------

bool QORF02::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    for (int i = 0; i < HeaderFieldCount; ++i) {
        QComboBox* c = pcombo[std::size_t(i)];
        if (watched == c || watched == c->lineEdit()) {
            // Focus changes are taken from the list itself, not from its line edit; returning
            // false lets every event go on.
            if (type == QEvent::FocusIn && watched == c) pcombo_GotFocus(i);
            if (type == QEvent::FocusOut && watched == c && winhelp::leavesTheBox(event)) pcombo_LostFocus(i);
            return false;
        }
    }
    for (int i = 0; i < int(wtext.size()); ++i) {
        QLineEdit* t = wtext[std::size_t(i)];
        if (!t || watched != t) continue;
        if (type == QEvent::FocusIn) wtext_GotFocus(i);
        if (t == entryBox_) {
            // A click into the box the entry goes on at keeps its text
            // selected: the digits typed next replace the value, never
            // join it ("600" and a 0 typed are not 6000).
            if (type == QEvent::MouseButtonPress) entryClicked_ = true;
            if (type == QEvent::MouseButtonRelease && entryClicked_) {
                if (!t->hasSelectedText()) t->selectAll();
                entryBox_ = nullptr;
            }
            // A key or a leave ends the watch, so only the first click after focusForEntry is
            // handled.
            if (type == QEvent::KeyPress || type == QEvent::FocusOut) entryBox_ = nullptr;
        }
        if (type == QEvent::FocusOut && winhelp::leavesTheBox(event)) {
            // The pressed button is taken before wtext_LostFocus runs, while the leave is still
            // under way.
            QAbstractButton* pressed = winhelp::pressedButton(event);
            wtext_LostFocus(i);
            // The value corrected, and told: the click that left the box
            // still saves, or does whatever it was on.
            if (correctedWithWord_) winhelp::clickAfterTelling(pressed);
        }
        return false;
    }
    for (int k = 0; k < TextPageCount; ++k) {
        QPlainTextEdit* box = Text[std::size_t(k)];
        if (watched != box) continue;
        if (type == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4) {
                Text_KeyUp(k + 1, key);
                // The release is consumed so the page box does not see it.
                return true;
            }
        }
        return false;
    }
    // Events of any other watched object go to the base filter.
    return QDialog::eventFilter(watched, event);
}

// ---- Find and replace dialogs -------------------------------------------------

namespace {
std::string ltrimmed(const QString& t) {
    const std::string s = textFromQt(t);
    const auto a = s.find_first_not_of(' ');
    // Only leading spaces go: "  ab " gives "ab ".
    return a == std::string::npos ? std::string() : s.substr(a);
}

// A comma typed into a search or replacement box is entered as a point.
bool commaToPoint(QLineEdit* box, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    if (typedChar(static_cast<QKeyEvent*>(event)) != ',') return false;
    // The point is inserted at the cursor and the comma swallowed.
    box->insert(".");
    return true;
}
} // namespace

QORF24::QORF24(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("QORF24");
    setWindowTitle("Find what?");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setFont(mapFont("Fixedsys", 9));
    Text1->installEventFilter(this);
    winhelp::selectOnEntry(Text1);
    winhelp::filterTypedKeys(Text1, winhelp::commaToPoint);
    Command1 = button(this, "Command1", "&Find");
    Command2 = button(this, "Command2", "Cancel");
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &QORF24::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QORF24::Command2_Click);
    auto* g = new QGridLayout(this);
    g->addWidget(label(this, "Search for"), 0, 0);
    g->addWidget(Text1, 0, 1, 1, 2);
    g->addWidget(Command1, 1, 1);
    g->addWidget(Command2, 1, 2);
    resize(380, 100);
    CenterScreen(s_, this);
    // The search box opens empty each time.
    Text1->clear();
}

void QORF24::Command1_Click() {
    // The search text is stored left-trimmed; Cancel and Escape clear it instead.
    s_.sd[sdv::SearchText] = ltrimmed(Text1->text());
    accept();
}

void QORF24::Command2_Click() {
    s_.sd[sdv::SearchText].clear();
    reject();
}

void QORF24::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        Command2_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool QORF24::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1) {
        if (commaToPoint(Text1, event)) return true;
        // Leaving the search box with Tab moves the focus to Find.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason)
            Command1->setFocus();
    }
    return QDialog::eventFilter(watched, event);
}

QORF25::QORF25(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("QORF25");
    setWindowTitle("Search / Replace");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text2 = new QLineEdit(this);
    Text2->setObjectName("Text2");
    for (QLineEdit* t : {Text1, Text2}) {
        t->setFont(mapFont("Fixedsys", 9));
        t->installEventFilter(this);
        winhelp::selectOnEntry(t);
        // The replacement goes into the pages: no control character.
        winhelp::filterTypedKeys(t, winhelp::commaToPoint);
    }
    Command1 = button(this, "Command1", "&Apply");
    Command2 = button(this, "Command2", "Cancel");
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &QORF25::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QORF25::Command2_Click);
    auto* g = new QGridLayout(this);
    g->addWidget(label(this, "Search for"), 0, 0);
    g->addWidget(Text1, 0, 1, 1, 2);
    g->addWidget(label(this, "Replace by"), 1, 0);
    g->addWidget(Text2, 1, 1, 1, 2);
    g->addWidget(Command1, 2, 1);
    g->addWidget(Command2, 2, 2);
    // Tab runs from the search box to the replacement, Apply and then Cancel.
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);
    resize(380, 130);
    CenterScreen(s_, this);
    Text1->clear();
    Text2->clear();
}

void QORF25::Command1_Click() {
    // Both texts are stored left-trimmed; Cancel and Escape clear both.
    s_.sd[sdv::SearchText] = ltrimmed(Text1->text());
    s_.sd[sdv::ReplaceText] = ltrimmed(Text2->text());
    accept();
}

void QORF25::Command2_Click() {
    s_.sd[sdv::SearchText].clear();
    s_.sd[sdv::ReplaceText].clear();
    reject();
}

void QORF25::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        Command2_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool QORF25::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && commaToPoint(Text1, event)) return true;
    if (watched == Text2 && commaToPoint(Text2, event)) return true;
    return QDialog::eventFilter(watched, event);
}

// ---- Opening the window ---------------------------------------------------------

void openProjectDataWindow(Session& s, QWidget* parent, bool wait) {
    if (parent) {
        // Only a visible direct child of parent counts; it is raised and activated instead of
        // opening another.
        if (QORF02* open = parent->findChild<QORF02*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (open->isVisible()) {
                open->raise();
                open->activateWindow();
                return;
            }
        }
    }
    if (wait) {
        // Waiting: the window lives on this stack, Form_Load fills it before runModal shows it.
        QORF02 w(s, parent);
        w.Form_Load();
        runModal(s, w);
        // An applied window finishes as applied; otherwise the cancel finish runs only when the
        // calculation inputs in the form have changed.
        if (w.applied()) finishProjectDataApply(s);
        else if (calculationInputsChanged(s, w.form())) finishProjectDataCancel(s);
        return;
    }
    auto* w = new QORF02(s, parent);
    // Deleted when closed; s is captured by reference, so the session must outlive the window and
    // the deferred calls.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->Form_Load();
    QObject::connect(w, &QDialog::finished, w, [w, &s] {
        // The re-check runs once the window has gone.
        if (w->applied()) QTimer::singleShot(0, qApp, [&s] { finishProjectDataApply(s); });
        else if (calculationInputsChanged(s, w->form())) QTimer::singleShot(0, qApp, [&s] { finishProjectDataCancel(s); });
    });
    // open() shows it window-modal and returns at once.
    w->open();
}

} // namespace qor
