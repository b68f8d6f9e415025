/*
 * Two dialogs over the session's settings. frmOptions builds an Options tab of five editable lists
 * and a Display tab of colour and font samples, and its constructor ends by calling Form_Load.
 * Form_Load reads the stored preferences into sample_ and the offered lists into lists_, then
 * fills the boxes and samples from them. The font and colour dialogs change only sample_,
 * textColour_ and pipeDefaultColour_ and the samples showing them. Save turns sample_ and the
 * boxes' text into one Preferences for savePreferences. QORF18 reads the stored references file
 * into refs_, lists the entries of the tag picked by a radio button, prunes them on Delete and
 * writes refs_ back on OK.
 */
#include "projectdata/ui/preferences_dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/app_services.h"
#include "core/error_log.h"
#include "core/hosts.h"
#include "core/session.h"
#include "core/ui/form_positions.h"
#include "core/ui/run_modal.h"
#include "core/ui/window_helpers.h"
#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/qt_print_surface.h"
#include "platform/uihost.h"
#include "projectdata/remembered_replies.h"

namespace qor {

namespace {

// An editable list box with the given object name and an optional tool tip, made typable and
// selecting its text on entry; 220 pixels is its narrowest width.
QComboBox* combo(QWidget* parent, const char* name, const char* tip = nullptr) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    winhelp::makeTypable(c);
    winhelp::selectOnEntry(c);
    // Whatever the box holds is stored: any key, but no control character.
    winhelp::filterEntry(c, winhelp::anyKey);
    c->setMinimumWidth(220);
    if (tip) c->setToolTip(tip);
    return c;
}
// Plain-text format keeps a caption from being read as rich text.
QLabel* label(QWidget* parent, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}
// A colour value packs red in its low byte, green in the next and blue in the third: 0xFF8040
// gives red 64, green 128, blue 255, and colourValue packs that back into 64 + 256 × 128 + 65536 ×
// 255 = 16744512.
QColor rgbColour(long v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }
long colourValue(const QColor& c) { return long(c.red()) + 256L * c.green() + 65536L * c.blue(); }

// The edit text is set after the items, so the stored value is shown even when no item matches it
// or the list is empty.
void fill(QComboBox* c, const std::vector<std::string>& items, const std::string& shown) {
    c->clear();
    for (const auto& i : items) c->addItem(qtFromCp1252(i));
    c->setEditText(qtFromCp1252(shown));
}
} // namespace

// ---- frmOptions ---------------------------------------------------------------------

frmOptions::frmOptions(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("frmOptions");
    setWindowTitle("Preferences");
    // Drops the title bar's help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");

    auto* options = new QWidget;
    auto* frame = new QGroupBox("Project Data Default Settings ", options);
    auto* g = new QGridLayout(frame);
    ComPDT = combo(frame, "ComPDT", "Set the default Pipe Data Table for new projects ");
    ComDesignAthority = combo(frame, "ComDesignAthority");
    ComPressureLossEqu = combo(frame, "ComPressureLossEqu");
    ComWaterTemp = combo(frame, "ComWaterTemp");
    ComHeadCode = combo(frame, "ComHeadCode");
    // Each caption goes in column 0 and its box in column 1 of the same row, rows 0 to 4 in this
    // order.
    const std::pair<const char*, QComboBox*> rows[] = {{"Pipe Data Table", ComPDT},
                                                        {"Design Athority ", ComDesignAthority},
                                                        {"Pressure Loss Equation ", ComPressureLossEqu},
                                                        {"Temp Deg C", ComWaterTemp},
                                                        {"Head Code Library ", ComHeadCode}};
    int r = 0;
    for (const auto& [text, c] : rows) {
        g->addWidget(label(frame, text), r, 0);
        g->addWidget(c, r++, 1);
    }
    (new QVBoxLayout(options))->addWidget(frame);
    SSTab1->addTab(options, "Options");

    auto* display = new QWidget;
    auto* d = new QGridLayout(display);
    lblTextCol = new QLabel(display);
    lblTextCol->setObjectName("lblTextCol");
    lblTextCol->setAutoFillBackground(true);
    lblTextCol->setFixedSize(60, 22);
    cmdSelectFontColour = new QPushButton("Select Text Colour", display);
    cmdSelectFontColour->setObjectName("cmdSelectFontColour");
    lblFont = new QLabel("0123456789", display);
    lblFont->setObjectName("lblFont");
    cmdSelectFont = new QPushButton("SelectFont", display);
    cmdSelectFont->setObjectName("cmdSelectFont");
    ComBackgroundcolour = combo(display, "ComBackgroundcolour");
    d->addWidget(lblTextCol, 0, 0);
    d->addWidget(cmdSelectFontColour, 0, 1);
    d->addWidget(lblFont, 1, 0);
    d->addWidget(cmdSelectFont, 1, 1);
    d->addWidget(label(display, "Background colour "), 2, 0);
    d->addWidget(ComBackgroundcolour, 2, 1);
    auto* pipes = new QGroupBox(display);
    auto* pg = new QGridLayout(pipes);
    pg->addWidget(label(pipes, "Pipe Size"), 0, 0);
    pg->addWidget(label(pipes, "Pipe Colour "), 0, 1);
    // Four pipe size boxes are made and placed but hidden; only their colour captions are seen.
    for (int k = 0; k < 4; ++k) {
        auto* t = new QLineEdit(pipes);
        t->setObjectName(QString("txtPipeSize(%1)").arg(k));
        t->hide();
        txtPipeSize[std::size_t(k)] = t;
        pg->addWidget(t, k + 1, 0);
        // The first caption has a trailing space the others lack; the std::string built for the
        // others lives until the end of this statement, while label copies it.
        pg->addWidget(label(pipes, k == 0 ? "Pipe Colour 1 " : ("Pipe Colour " + std::to_string(k + 1)).c_str()), k + 1, 1);
    }
    lblPipeSizeDefColour = new QLabel(pipes);
    lblPipeSizeDefColour->setObjectName("lblPipeSizeDefColour");
    lblPipeSizeDefColour->setAutoFillBackground(true);
    lblPipeSizeDefColour->setFixedSize(60, 22);
    // The sample label has no click signal: eventFilter turns a mouse release on it into
    // lblPipeSizeDefColour_Click.
    lblPipeSizeDefColour->installEventFilter(this);
    pg->addWidget(label(pipes, "Pipe Default Colour "), 5, 0);
    pg->addWidget(lblPipeSizeDefColour, 5, 1);
    d->addWidget(pipes, 3, 0, 1, 2);
    // The stretch row below the pipe group keeps the rows packed at the top.
    d->setRowStretch(4, 1);
    SSTab1->addTab(display, "Display");
    // A third, untitled tab; Form_Load disables and hides it as tab index 2.
    SSTab1->addTab(new QWidget, QString());

    // Icon-only buttons taken from the style, with the caption given as a tool tip; Save is the
    // dialog's default button.
    cmdSave = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), this);
    cmdSave->setObjectName("cmdSave");
    cmdSave->setToolTip("Save");
    cmdSave->setDefault(true);
    cmdQuit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    cmdQuit->setObjectName("cmdQuit");
    cmdQuit->setToolTip("Quit");
    connect(cmdSave, &QPushButton::clicked, this, &frmOptions::cmdSave_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmOptions::cmdQuit_Click);
    connect(cmdSelectFont, &QPushButton::clicked, this, &frmOptions::cmdSelectFont_Click);
    connect(cmdSelectFontColour, &QPushButton::clicked, this, &frmOptions::cmdSelectFontColour_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdQuit);
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1);
    v->addLayout(buttons);

    // The dialog is filled before the caller shows it.
    Form_Load();
}

// The label paints its background from the Window role because autoFillBackground was set when it
// was made.
void frmOptions::showColour(QLabel* sample, long colour) {
    QPalette p = sample->palette();
    p.setColor(QPalette::Window, rgbColour(colour));
    sample->setPalette(p);
}

void frmOptions::showFont() {
    // A stored size of zero or less shows as 8 points; the name is decoded from Windows-1252
    // before mapFont picks the font.
    QFont f = mapFont(qtFromCp1252(sample_.fontName).toStdString(), sample_.fontSize > 0 ? sample_.fontSize : 8);
    f.setBold(sample_.fontBold);
    f.setItalic(sample_.fontItalic);
    lblFont->setFont(f);
}

void frmOptions::Form_Load() {
    // Tab 2 is the untitled one added last in the constructor.
    trapStep(s_, "frmOptions", "Form_Load", 1, [&] { SSTab1->setTabEnabled(2, false); SSTab1->setTabVisible(2, false); });
    sample_ = readPreferences(s_);
    // Emptied first, so if the step that reads the lists does not complete, the boxes are filled
    // from empty lists and show only the stored values.
    lists_ = PreferenceLists{};
    trapStep(s_, "frmOptions", "Form_Load", 2, [&] { lists_ = preferenceLists(s_); });
    const PreferenceLists& lists = lists_;
    fill(ComPDT, lists.pdt, sample_.pdt);
    fill(ComDesignAthority, lists.designAuthorities, sample_.designAuthority);
    fill(ComPressureLossEqu, lists.pressureLoss, sample_.pressureLoss);
    fill(ComWaterTemp, lists.waterTemperatures, sample_.waterTemperature);
    fill(ComHeadCode, lists.headCodeLibraries, sample_.headCodeLibrary);
    textColour_ = sample_.textColour;
    showColour(lblTextCol, textColour_);
    // The pipe default colour sample shows pipeDefaultColour_ as it stands, black (0) in a new
    // dialog.
    showColour(lblPipeSizeDefColour, pipeDefaultColour_);
    showFont();
    fill(ComBackgroundcolour, lists.backgrounds, sample_.background);
}

void frmOptions::cmdSave_Click() {
    trapStep(s_, "frmOptions", "cmdSave_Click", 1, [&] {
        // Starting from sample_ carries over the font chosen in the font dialog and every field
        // this dialog has no box for.
        Preferences p = sample_;
        // File names: the file system's bytes, as listed or as typed.
        std::vector<std::string> names = lists_.pdt;
        // The stored name joins the listed names, so a box still showing the stored name is among
        // the texts filledText is given even when the list no longer offers it.
        names.push_back(sample_.pdt);
        p.pdt = filledText(ComPDT->currentText(), names).value_or(pathFromQt(ComPDT->currentText()));
        p.designAuthority = textFromQt(ComDesignAthority->currentText());
        p.pressureLoss = textFromQt(ComPressureLossEqu->currentText());
        p.waterTemperature = textFromQt(ComWaterTemp->currentText());
        // The same candidate list, rebuilt for the head code library box.
        names = lists_.headCodeLibraries;
        names.push_back(sample_.headCodeLibrary);
        p.headCodeLibrary =
            filledText(ComHeadCode->currentText(), names).value_or(pathFromQt(ComHeadCode->currentText()));
        // The text colour comes from textColour_, which the colour dialog sets, not from sample_.
        p.textColour = textColour_;
        p.background = textFromQt(ComBackgroundcolour->currentText());
        savePreferences(s_, p);
    });
    // The dialog closes as accepted once the saving step has run.
    accept();
}

void frmOptions::cmdQuit_Click() { reject(); }

void frmOptions::cmdSelectFont_Click() {
    // Preset from the stored settings, not from the unsaved sample.
    const Preferences stored = readPreferences(s_);
    // The preset is 8 points; only the name, bold and italic come from the stored settings.
    QFont preset = mapFont(qtFromCp1252(stored.fontName).toStdString(), 8);
    preset.setBold(stored.fontBold);
    preset.setItalic(stored.fontItalic);
    QFontDialog dlg(preset, this);
    dlg.setObjectName("CommonDialog1");
    dlg.setWindowTitle("Font");
    // Only scalable fonts are offered.
    dlg.setOptions(QFontDialog::ScalableFonts);
    runModal(s_, dlg);
    if (dlg.result() != QDialog::Accepted) return; // cancelled: the sample stays as it was
    const QFont chosen = dlg.selectedFont();
    sample_.fontName = textFromQt(chosen.family());
    // pointSizeF is -1 for a font sized in pixels, so such a choice keeps the previous size.
    sample_.fontSize = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : sample_.fontSize;
    sample_.fontBold = chosen.bold();
    sample_.fontItalic = chosen.italic();
    showFont();
}

// The initial value is unpacked the same way the result is packed; a cancelled dialog returns
// nullopt and the caller's value is left untouched.
std::optional<long> frmOptions::chooseColour(long initial) {
    QColorDialog dlg(rgbColour(initial), this);
    dlg.setObjectName("CommonDialog1");
    runModal(s_, dlg);
    if (dlg.result() != QDialog::Accepted) return std::nullopt;
    return colourValue(dlg.selectedColor());
}

void frmOptions::cmdSelectFontColour_Click() {
    // Nothing changes when the dialog is cancelled.
    if (const auto c = chooseColour(textColour_)) {
        textColour_ = *c;
        showColour(lblTextCol, textColour_);
    }
}

void frmOptions::lblPipeSizeDefColour_Click() {
    if (const auto c = chooseColour(pipeDefaultColour_)) {
        pipeDefaultColour_ = *c;
        showColour(lblPipeSizeDefColour, pipeDefaultColour_);
    }
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    // The release, not the press, acts as the click; returning true keeps the label from seeing
    // it, and every other event goes to the base filter.
    if (watched == lblPipeSizeDefColour && event->type() == QEvent::MouseButtonRelease) {
        lblPipeSizeDefColour_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- QORF18 ------------------------------------------------------------------------

QORF18::QORF18(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("QORF18");
    setWindowTitle("Resetting of list of stored references");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* options = new QGroupBox("Options", this);
    auto* ov = new QVBoxLayout(options);
    auto* group = new QButtonGroup(this);
    // One radio button per stored reference tag, its id in the exclusive group equal to its tag
    // index; a click shows that tag's listing.
    for (int i = 0; i < StoredRefTagCount; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(storedRefTags()[std::size_t(i)].caption), options);
        o->setObjectName(QString("opt(%1)").arg(i));
        group->addButton(o, i);
        ov->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this, i] { opt_Click(i); });
        opt[std::size_t(i)] = o;
    }
    Frame2 = new QGroupBox("Current references", this);
    Frame2->setObjectName("Frame2");
    Text1 = new QPlainTextEdit(Frame2);
    Text1->setObjectName("Text1");
    Text1->setReadOnly(true);
    // A fixed-width font without wrapping keeps the listing's columns lined up.
    Text1->setFont(mapFont("Courier New", 9));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    (new QVBoxLayout(Frame2))->addWidget(Text1);
    Command2 = new QPushButton("&Delete", this);
    Command2->setObjectName("Command2");
    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    Command1->setDefault(true);
    connect(Command2, &QPushButton::clicked, this, &QORF18::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &QORF18::Command1_Click);
    auto* h = new QHBoxLayout;
    h->addWidget(options);
    h->addWidget(Frame2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(h, 1);
    v->addLayout(buttons);
    // Sized first, then filled: Form_Load centres the window and reads the file.
    resize(640, 480);
    Form_Load();
}

void QORF18::Form_Load() {
    CenterScreen(s_, this);
    // The file's path is shown in the status text before it is read.
    const std::string path = repliesFilePath(s_);
    app(s_).setStatusText(1, "These are the current references stored in " + utf8FromText(path));
    const StoredRefsRead r = readStoredReferences(refs_, path);
    if (!r.ok) {
        // r.fault is added to the message when it has text; otherwise the sentence simply ends
        // with a period.
        msgBox(s_,
               "The stored references file " + utf8FromText(path) + " could not be read" +
                   (r.fault.empty() ? std::string(".") : ": " + r.fault + ". It is left as it is."),
               MsgButtons::OK, MsgIcon::Exclamation, "Resetting of list of stored references");
        Command1->setEnabled(false); // nothing read: OK must not empty the file
        Command2->setEnabled(false);
    }
    // Runs whether or not the read succeeded, so the first tag's listing is shown in either case.
    opt.front()->setChecked(true);
    opt_Click(0);
}

void QORF18::opt_Click(int index) {
    // The tag chosen here is the one Delete acts on.
    refs_.tag = index;
    int count = 0;
    // storedReferenceListing fills count through the pointer; it becomes the frame's title.
    const std::string listing = storedReferenceListing(refs_, index, &count);
    Frame2->setTitle(QString::number(count) + " current references ");
    // The listing's CR LF line ends become the box's LF.
    Text1->setPlainText(qtFromCp1252(listing).replace("\r\n", "\n"));
}

void QORF18::Command2_Click() {
    // Acts on refs_ for the tag last shown; the frame then shows that tag's last reference in
    // place of the listing, and OK is what writes refs_ to the file.
    deleteOlderReferences(refs_, refs_.tag);
    Frame2->setTitle(" Last reference is ");
    Text1->setPlainText(qtFromCp1252(lastReference(refs_, refs_.tag)) + "\n");
}

void QORF18::Command1_Click() {
    FileFailure f;
    const int n = writeStoredReferences(s_, refs_, f);
    // A negative count means the write failed, as described in f; the dialog stays open with OK
    // still enabled.
    if (n < 0) {
        msgBox(s_, "The stored references could not be written to " + utf8FromText(refs_.path) + " (" + f.description +
                   "). The file is unchanged.",
               MsgButtons::OK, MsgIcon::Exclamation, "Resetting of list of stored references");
        return;
    }
    // On success the status text reports the count of lines written.
    app(s_).setStatusText(1, std::to_string(n) + " lines now stored in " + utf8FromText(refs_.path));
    accept();
}

} // namespace qor
