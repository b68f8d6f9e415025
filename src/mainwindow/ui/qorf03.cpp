/*
 * Builds the main window and answers the program's requests for window changes: menus come from a
 * menu tree, the recent-files entries from a stored list, seven status panels, four toolbar bands
 * and eight pan buttons around the drawing area. Every menu item, toolbar button and pan button is
 * turned into a name, and runHandler runs "<name>_Click", either a registered handler or a slot of
 * this class of that name, under one error trap. The constructor builds the menus and status bar,
 * but the toolbars, settings and recent files wait for Form_Load, which has to run once
 * afterwards. Form_Activate greys the window while no project is open, and Form_Resize lays out
 * the bands, the drawing area and the pan buttons in twips.
 */
#include "mainwindow/ui/qorf03.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include "checker/project_end.h"
#include "core/ini_file.h"
#include "core/ui/form_positions.h"
#include "mainwindow/main_layout.h"
#include "mainwindow/help_commands.h"
#include "mainwindow/menu_tree.h"
#include "mainwindow/node_numbering.h"
#include "drawing/dialog_commands.h"
#include "drawing/ui/drawing_area.h"
#include "mainwindow/ui/main_drawing.h"
#include "mainwindow/ui/open_project.h"
#include "mainwindow/ui/image_list.h"
#include "platform/paths.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"
#include "platform/text.h"
#include "platform/numbers.h"
#include "core/error_log.h"
#include "platform/errors.h"
#include "projectdata/ui/frm_edit_text.h"
#include "projectdata/ui/qorf02.h"
#include "projectfiles/ui/auth_window.h"
#include "tools/ui/node_dialogs.h"
#include "tools/ui/qorf37.h"
#include "tools/ui/qorf38.h"
#include "tools/ui/qorf42.h"
#include "calculation/ui/calc_windows.h"
#include "calculation/ui/frm_test_data.h"
#include "pipedialogs/ui/frm_start_node.h"

namespace qor {

// Each panel knows its 1-based index, which it reports when clicked, so one slot can serve all
// seven.
StatusPanel::StatusPanel(int index, QWidget* parent) : QLabel(parent), index_(index) {
    setObjectName(QString("Panel%1").arg(index));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMargin(1);
}

void StatusPanel::mousePressEvent(QMouseEvent* e) {
    QLabel::mousePressEvent(e);
    emit clicked(index_);
}

QSize StatusPanel::sizeHint() const {
    const QSize h = QLabel::sizeHint();
    // The preferred width only ever widens the label's own hint, so a long text can still ask for
    // more room.
    return {std::max(h.width(), preferredWidth_), h.height()};
}

QSize StatusPanel::minimumSizeHint() const {
    const QSize h = QLabel::minimumSizeHint();
    // A panel that cuts its text may shrink to two characters plus its frame and margins. Taking
    // the minimum with the label's own hint means this never asks for more than the label would.
    const int least = cutsText_ && pixmap().isNull()
                          ? fontMetrics().horizontalAdvance("MM") + 2 * (frameWidth() + margin())
                          : h.width();
    return {std::min(h.width(), least), h.height()};
}

void StatusPanel::paintEvent(QPaintEvent* e) {
    // Pictures and empty panels are drawn by QLabel. Text is drawn here so that it ends in an
    // ellipsis instead of being clipped.
    if (!pixmap().isNull() || text().isEmpty()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const QRect r = contentsRect().adjusted(margin(), 0, -margin(), 0);
    p.setPen(palette().color(foregroundRole()));
    p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
}

namespace {
// Integer division rounds down. At 15 twips per pixel, px(100) is 6 and tw(6) is 90, so a round
// trip can lose up to one pixel's worth of twips.
int px(int twips) { return twips / TwipsPerPixel; }
int tw(int pixels) { return pixels * TwipsPerPixel; }
// Toolbar buttons: key, image key, tooltip; an empty key is a separator.
struct ButtonDef {
    const char* key;
    const char* image;
    const char* tip;
};
// The keys are stored in each action's data, and the toolbar click slots map them to menu item
// names.
const std::vector<ButtonDef> kFileButtons{{"new", "new", "New project"}, {"open", "open", "Open project"},
                                          {"save", "save", "Save project"}};
const std::vector<ButtonDef> kViewButtons{{"zoom", "zoom", "Zoom"},
                                          {"", "", ""},
                                          {"plan", "plan_view", "Plan"},
                                          {"sideView", "side_view", "Side Elevation"},
                                          {"frontView", "front_view", "Front Elevation"},
                                          {"", "", ""},
                                          {"swView", "sw_view", "South West view"},
                                          {"seView", "se_view", ""},
                                          {"nwView", "nw_view", "North West view"},
                                          {"neView", "ne_view", "North East view"}};
const std::vector<ButtonDef> kDrawButtons{{"addPipe", "add_pipe", "Add"},
                                          {"editPipe", "edit_pipe", "Edit"},
                                          {"movePipe", "move_pipe", "Move"},
                                          {"brakePipe", "brake_pipe", "Break"},
                                          {"deletePipe", "delete_pipe", "Delete"},
                                          {"", "", ""},
                                          {"copySelection", "copy_selection", "Copy selection"},
                                          {"copy", "copy", "Copy"},
                                          {"", "", ""}};
const std::vector<ButtonDef> kCalcButtons{{"calculate", "calcAll", "Calculate"},
                                          {"calcGroup", "calcGroup", "Calculate Group"},
                                          {"calcSelection", "calcSelection", "Calculate Selection"}};
} // namespace

QORF03::QORF03(Session& session, QWidget* parent) : QMainWindow(parent), s_(session) {
    setObjectName("QORF03");
    central_ = new QWidget(this);
    central_->setObjectName("centralArea");
    setCentralWidget(central_);

    coolBar_ = new QWidget(central_);
    coolBar_->setObjectName("CoolBar1");
    pic1_ = new DrawingArea(central_);
    pic1_->setObjectName("pic1");
    pic1_->setAutoFillBackground(true);
    QPalette pal = pic1_->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pic1_->setPalette(pal);

    static const char* panCaptions[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    QFont fixed("Monospace");
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setBold(true);
    for (int i = 0; i < 8; ++i) {
        auto* b = new QPushButton(panCaptions[i], central_);
        b->setObjectName(QString("pan_%1").arg(i));
        b->setFont(fixed);
        b->resize(px(PanButtonWidth), px(PanButtonHeight));
        b->setFocusPolicy(Qt::NoFocus);
        // Index i matches the caption order N, NE, E, SE, S, SW, W, NW, so the buttons run the
        // handlers "pan0" to "pan7".
        connect(b, &QPushButton::clicked, this, [this, i] { runHandler("pan" + std::to_string(i)); });
        pan_[size_t(i)] = b;
    }

    // buildMruMenu relies on the items and menus that buildMenus records ("Fmenu", "mnuMRU",
    // "Fexit"), so the order matters.
    buildMenus();
    buildMruMenu();
    buildStatusBar();
    connectDrawingArea();
    // Rounds up, so that the pixel minimum is never below the twip minimum once converted back.
    setMinimumSize((MainMinWidth + TwipsPerPixel - 1) / TwipsPerPixel, (MainMinHeight + TwipsPerPixel - 1) / TwipsPerPixel);
}

QORF03::~QORF03() {
    if (s_.hosts.app == this) s_.hosts.app = nullptr;
}

void QORF03::buildMenus() {
    // The tree has to list each menu before its children, because menus_.at throws for a parent it
    // has not yet recorded.
    for (const MenuItemDef& d : mainMenuTree()) {
        QAction* a = nullptr;
        if (d.isMenu) {
            QMenu* m = nullptr;
            if (d.parent.empty())
                m = menuBar()->addMenu(qtFromUtf8(d.caption));
            else
                m = menus_.at(d.parent)->addMenu(qtFromUtf8(d.caption));
            m->setObjectName(qtFromUtf8(d.name));
            menus_[d.name] = m;
            a = m->menuAction();
        } else if (d.caption == "-") {
            a = menus_.at(d.parent)->addSeparator();
        } else {
            a = menus_.at(d.parent)->addAction(qtFromUtf8(d.caption));
            if (!d.shortcut.empty()) a->setShortcut(QKeySequence(qtFromUtf8(d.shortcut)));
            const std::string name = d.name;
            // The name is copied into the lambda, so the click runs "<name>_Click" through
            // runHandler.
            connect(a, &QAction::triggered, this, [this, name] { runHandler(name); });
        }
        a->setObjectName(qtFromUtf8(d.name));
        a->setCheckable(d.checkable);
        a->setChecked(d.checked);
        a->setVisible(d.visible);
        a->setEnabled(d.enabled);
        // Every entry is recorded by name, menus included, so setMenuEnabled and its companions
        // can reach top-level menus such as Fcalc as well as plain items.
        items_[d.name] = a;
    }
    // Clicking the Calculate title runs its own handler.
    connect(menus_.at("Fcalc"), &QMenu::aboutToShow, this, [this] { runHandler("Fcalc"); });

    // The Display pop-up of the drawing area: control array munDisplayItem(1..17).
    displayMenu_ = menus_.at("mnuDisplay");
    // The display items are numbered from 1. Their names, such as "munDisplayItem(3)", and their
    // data both carry that number.
    int index = 1;
    for (const std::string& c : displayItemCaptions()) {
        QAction* a = displayMenu_->addAction(qtFromUtf8(c));
        const std::string name = "munDisplayItem(" + std::to_string(index) + ")";
        a->setObjectName(qtFromUtf8(name));
        a->setData(index);
        items_[name] = a;
        connect(a, &QAction::triggered, this, [this, index] { munDisplayItem_Click(index); });
        ++index;
    }
}

void QORF03::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    bar->setSizeGripEnabled(false);
    // Tips and widths are indexed by panel number less one. Panel 1 takes its width from
    // setPreferredWidth(120) instead of widths[0].
    static const char* tips[] = {"", "Pipes, Loops, Heads & Area", "", "View", "Error On or Off",
                                 "Min & Max Node Number in system", ""};
    static const int widths[] = {0, 180, 110, 60, 110, 90, 26};
    for (int i = 1; i <= 7; ++i) {
        auto* p = new StatusPanel(i, bar);
        p->setCutsText(i == 1);
        p->setToolTip(tips[i - 1]);
        if (i == 1) {
            p->setPreferredWidth(120);
            // Only panel 1 stretches and sits on the left. Panels 2 to 7 are permanent widgets
            // packed on the right.
            bar->addWidget(p, 1);
        } else {
            p->setPreferredWidth(widths[i - 1]);
            bar->addPermanentWidget(p);
        }
        // Panel 7 holds the autosave picture that Form_Load sets, centred.
        if (i == 7) p->setAlignment(Qt::AlignCenter);
        connect(p, &StatusPanel::clicked, this, &QORF03::StatusBar_PanelClick);
        panels_[size_t(i - 1)] = p;
    }
}

QAction* QORF03::menuItem(const std::string& name) const {
    auto it = items_.find(name);
    // An unknown name gives null, and the setMenu* methods rely on this to pass over names that
    // are not in the tree.
    return it == items_.end() ? nullptr : it->second;
}

QMenu* QORF03::menu(const std::string& name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

QToolBar* QORF03::toolbar(const std::string& name) const {
    auto it = toolbars_.find(name);
    return it == toolbars_.end() ? nullptr : it->second;
}

void QORF03::setHandler(const std::string& handlerName, Handler h) { handlers_[handlerName] = std::move(h); }

void QORF03::click(const std::string& itemName) { runHandler(itemName); }

void QORF03::runHandler(const std::string& itemName) {
    const std::string handler = itemName + "_Click";
    // The last trap of every menu, toolbar and key command: an error that
    // none of its own steps traps is reported in the standard form and the
    // program goes on, rather than ending with the designer's work unsaved.
    trapStep(s_, "QORF03", handler, 0, [&] {
        // A registered handler wins over a slot of the same name. A handler that is registered but
        // empty falls through to the slot lookup.
        auto it = handlers_.find(handler);
        if (it != handlers_.end() && it->second) {
            it->second();
            return;
        }
        // Handlers that this window implements itself.
        const QByteArray slot = QByteArray::fromStdString(handler);
        // Only a slot taking no arguments is found, because the signature is normalized with "()"
        // appended.
        if (metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot + "()")) >= 0)
            QMetaObject::invokeMethod(this, slot.constData(), Qt::DirectConnection);
        // A command whose part of the program is not present does nothing.
    });
}

// ---- Toolbars ---------------------------------------------------------------

void QORF03::loadCoolBar() {
    // Each band is a toolbar placed by hand inside coolBar_. layoutCoolBar positions the bands
    // itself, so moving and floating are turned off.
    auto build = [this](const char* name, const std::vector<ButtonDef>& defs) {
        auto* tb = new QToolBar(coolBar_);
        tb->setObjectName(name);
        tb->setIconSize(QSize(16, 16));
        tb->setMovable(false);
        tb->setFloatable(false);
        tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
        for (const ButtonDef& d : defs) {
            QAction* a = nullptr;
            if (!*d.key) {
                a = tb->addSeparator();
            } else {
                a = tb->addAction(ImageList::icon(d.image), QString());
                a->setObjectName(d.key);
                a->setData(QString(d.key));
                a->setToolTip(d.tip);
                // An empty tip string leaves the button with no tooltip at all.
                if (!*d.tip) a->setToolTip(QString()); // this one has none
            }
        }
        toolbars_[name] = tb;
        return tb;
    };
    QToolBar* f = build("tb_file", kFileButtons);
    QToolBar* v = build("tb_view", kViewButtons);
    QToolBar* d = build("tb_draw", kDrawButtons);
    QToolBar* c = build("tb_calc", kCalcButtons);
    connect(f, &QToolBar::actionTriggered, this, &QORF03::tb_file_ButtonClick);
    connect(v, &QToolBar::actionTriggered, this, &QORF03::tb_view_ButtonClick);
    connect(d, &QToolBar::actionTriggered, this, &QORF03::tb_draw_ButtonClick);
    connect(c, &QToolBar::actionTriggered, this, &QORF03::tb_calc_ButtonClick);
    // The stored band widths are read with each band's button count as input, and are then laid
    // out at once.
    setBandWidths(loadBandWidths({int(kFileButtons.size()), int(kViewButtons.size()), int(kDrawButtons.size()),
                                  int(kCalcButtons.size())}));
}

void QORF03::setBandWidths(const std::array<int, 4>& twips) {
    bandWidths_ = twips;
    layoutCoolBar();
}

void QORF03::layoutCoolBar() {
    // Before Form_Load has built the bands there is nothing to place, so resizes before then leave
    // the bar empty.
    if (toolbars_.empty()) return;
    static const char* order[] = {"tb_file", "tb_view", "tb_draw", "tb_calc"};
    const int avail = central_->width() > 0 ? central_->width() : width();
    int x = 0, y = 0, rowH = 0;
    for (int i = 0; i < 4; ++i) {
        QToolBar* tb = toolbars_.at(order[i]);
        // A band is never narrower than its buttons: a hidden Save button is no use.
        const int w = std::max(px(bandWidths_[size_t(i)]), tb->sizeHint().width());
        const int h = std::max(tb->sizeHint().height(), 28);
        // The first band of a row never wraps, so a band wider than the window still sits at x 0
        // instead of looping.
        if (x > 0 && x + w > avail) { // the band wraps onto the next row
            x = 0;
            y += rowH;
            rowH = 0;
        }
        tb->setGeometry(x, y, w, h);
        x += w + 2;
        rowH = std::max(rowH, h);
    }
    const int height = y + rowH;
    if (coolBar_->height() != height || coolBar_->width() != avail) {
        const bool changed = coolBar_->height() != height;
        coolBar_->setGeometry(0, 0, avail, height);
        // Only a change in height moves the drawing area, so a width-only change does not trigger
        // a relayout. Form_Resize's inResize_ guard stops this call from re-entering a resize that
        // is already running.
        if (changed) CoolBar1_HeightChanged(tw(height));
    }
}

void QORF03::ToolBarEnable(QToolBar* toolbar, bool enabled) {
    if (!toolbar) return;
    for (QAction* a : toolbar->actions()) a->setEnabled(enabled);
}

void QORF03::toolbarOn(int on) {
    // Only -1 enables the bands, and the file band is left alone, so New, Open and Save stay
    // usable with no project open.
    const bool e = on == -1;
    ToolBarEnable(toolbar("tb_view"), e);
    ToolBarEnable(toolbar("tb_calc"), e);
    ToolBarEnable(toolbar("tb_draw"), e);
}

void QORF03::toolbarClick(QAction* button, const std::vector<std::pair<QString, std::string>>& keys) {
    if (!button) return;
    const QString key = button->data().toString();
    // A key that has no mapping, such as a separator or a button left out of the list, does
    // nothing.
    for (const auto& [k, item] : keys)
        if (k == key) {
            runHandler(item);
            return;
        }
}

void QORF03::tb_file_ButtonClick(QAction* b) { toolbarClick(b, {{"new", "Fnew"}, {"open", "Fopen"}, {"save", "Fsav"}}); }

void QORF03::tb_view_ButtonClick(QAction* b) {
    toolbarClick(b, {{"zoom", "Zinall"},
                     {"plan", "Vpzout"},
                     {"sideView", "Vside"},
                     {"frontView", "Vfront"},
                     {"swView", "Visolbl"},
                     {"seView", "Visobr"},
                     {"nwView", "Visotl"},
                     {"neView", "Visotr"}});
}

void QORF03::tb_draw_ButtonClick(QAction* b) {
    toolbarClick(b, {{"addPipe", "Dadd"},
                     {"editPipe", "Dedit"},
                     {"brakePipe", "Dbreak"},
                     {"deletePipe", "Ddel"},
                     {"movePipe", "Dmove"},
                     {"copySelection", "dcsel"},
                     {"copy", "dcnode"}});
}

void QORF03::tb_calc_ButtonClick(QAction* b) {
    toolbarClick(b, {{"calculate", "Ccall"}, {"calcGroup", "Cboxes"}, {"calcSelection", "Cind"}});
}

// ---- Life cycle ---------------------------------------------------------------

void QORF03::Form_Load() {
    // Later calls return at once, so settings, menus and toolbars are set up only once however
    // often this is called.
    if (loaded_) return;
    loaded_ = true;
    // Settings store and recent-files list; a failure here is passed over.
    try {
        // A failure anywhere in this block leaves the rest of it undone, including the
        // recent-files list load, and the window carries on without it.
        settings_.setRootKey(HKEY_CURRENT_USER_KEY);
        settings_.Init("Morvex", "QOR");
        settings_.faults = &s_.hosts.fileFault;
        mru_.onMenuRefresh = [this] { applyMruMenu(); };
        mru_.Init(&settings_, true, 0);
        mru_.LoadFromRegistry();
    } catch (const std::exception&) {
    }
    // Report items.
    setMenuVisible("mnuCalcuationReport", true);
    setMenuEnabled("mnuCalcuationReport", true);
    menuItem("Fprint")->setText("QOR Report (original)");
    // External reporter programs: shown only when present as files.
    const std::string folder = s_.ProgramFolder + "/";
    const bool viewer = isFileAnyCase(folder + "reporter/QOR Report Viewer.exe");
    const bool analysis = isFileAnyCase(folder + "reporter/QOR Data Analysis.exe");
    setMenuEnabled("munRepoter", viewer);
    setMenuVisible("munRepoter", viewer);
    setMenuEnabled("mnuDataAnalysis", analysis);
    setMenuVisible("mnuDataAnalysis", analysis);

    // Node numbering from qor.ini. An error here is reported in the start-up
    // box; Retry reads again, Ignore and Abort keep the default (leaving the
    // load half done would leave a window without toolbars). A step that is
    // no number is told as every qor.ini number is, in the program's box.
    auto loadStep = [&](int line, const std::function<void()>& step) {
        // Retry runs the same step again. Abort and Ignore both return and keep whatever default
        // the session already holds, so loading continues.
        for (;;) {
            try {
                step();
                return;
            } catch (const std::exception& e) {
                const std::string d = errorDescription(e);
                const MsgReply r = msgBox(s_, d + "\r\nQOR Startup at line " + std::to_string(line), MsgButtons::AbortRetryIgnore,
                                          MsgIcon::Critical, d, 3);
                if (r != MsgReply::Retry) return;
            }
        }
    };
    loadStep(7, [&] { readAutoNodeSetting(s_); });
    loadStep(8, [&] { readNodeStepSetting(s_); });
    // Runs after both reads, so the increment comes from whatever NodeStep the reads left behind.
    setAutoIncNo(s_.NodeStep);
    setMenuChecked("mnuAutoNodeSet", s_.AutoNodeOn);

    // Autosave state.
    setMenuChecked("mnuAutoSave", s_.AutoSaveOn);
    setStatusPicture(7, s_.AutoSaveOn ? "disk_save" : "disk_save_off");
    // Developer menu.
    setMenuEnabled("mnuDeveloper", s_.DevMode);
    setMenuVisible("mnuDeveloper", s_.DevMode);

    // Built after the menus are set, and before panel 5 is marked on to match the initial
    // error-reporting switch.
    loadCoolBar();
    setStatusText(5, "[ON]");
    const std::string site = webSettings(s_).webHost;
    setWindowTitle(qtFromUtf8(s_.sd[sdv::ProductTitle] + " by Morvex - " + site));
    menuItem("mnuWebSite")->setText(qtFromUtf8(site));
    // Maximized; restoring it gives a window of a usual size, no larger
    // than the screen, so that its status bar is not lost below the edge.
    QSize usual(1280, 800);
    // The restored size is bounded by the available screen area. It is set before maximizing so
    // that un-maximizing returns to it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        usual = usual.boundedTo(screen->availableGeometry().size());
    resize(usual);
    setWindowState(windowState() | Qt::WindowMaximized);
    setMenuEnabled("Fundo", false);
}

namespace {

// A new project whose header the project data window has stored, with no
// pipe yet. Its Apply ends with the checker, which leaves the state at 2 and
// the "END" line after the header: both still mean an empty new project.
bool awaitingFirstPipe(const Session& s) {
    // CalcState 1 or 2 both count, because the checker run by the data window's Apply leaves the
    // state at 2.
    const auto& I = s.IntVars;
    if (I[iv::NewProjectPending] != 1 || (I[iv::CalcState] != 1 && I[iv::CalcState] != 2)) return false;
    // The project has reached the end of the header and the last pipe line is still the header's
    // last line, so no pipe follows the header.
    return I[iv::LastProjectLine] >= hl::Last && findProjectEnd(s).lastPipeLine == hl::Last;
}

} // namespace

// Runs on every activation, so both blocks repeat each time the window comes to the front.
void QORF03::Form_Activate() {
    Session& s = s_;
    if (awaitingFirstPipe(s)) {
        s.IntVars[iv::CommandMode] = 1;
        setStatusText(3, "ADD");
        s.sd[sdv::ViewTitle] = "Plan";
        s.sd[sdv::StatusPrompt] = "No pipes yet specified";
        setStatusText(1, s.sd[sdv::ViewTitle] + " - " + s.sd[sdv::StatusPrompt]);
        pic1_->unsetCursor();
        // Clearing the pending flag means the first-pipe dialog is offered once per new project,
        // not on each activation.
        s.IntVars[iv::NewProjectPending] = 0;
        showStartNode(s, this, false);
    }
    // CalcState 0 means no project is open: everything that needs a network is greyed, bands
    // reset, pan buttons hidden and the drawing cleared.
    if (s.IntVars[iv::CalcState] == 0) {
        for (const char* n : {"Fdraw", "Fedit", "Fcalc", "Fdisp", "Fprint", "Fview"}) setMenuEnabled(n, false);
        setMenuVisible("Fsav", false);
        setMenuVisible("Fsave", false);
        setMenuVisible("Fquic", true); // no project: nothing for it to replace
        ToolBarEnable(toolbar("tb_view"), false);
        ToolBarEnable(toolbar("tb_calc"), false);
        ToolBarEnable(toolbar("tb_draw"), false);
        setBandWidths(ResetBandWidths);
        for (QPushButton* b : pan_) b->hide();
        if (s.sd[sdv::LastProjectFile].rfind("   ", 0) == 0) setMenuVisible("Fpinp", false);
        clearDrawing();
        setStatusText(1, "");
        setStatusText(4, "Plan");
    }
}

bool QORF03::Form_QueryUnload() {
    // A save that failed keeps the program open, so the project is not lost.
    return !closedown || closedown();
}

void QORF03::Form_Unload() {
    // Guarded so that the unload steps run once even if unload is requested again.
    if (unloaded_) return;
    unloaded_ = true;
    if (unloadAllForms) unloadAllForms();
    mru_.SaveToRegistry();
    if (closedown) closedown();
}

void QORF03::closeEvent(QCloseEvent* e) {
    if (!Form_QueryUnload()) {
        e->ignore();
        return;
    }
    Form_Unload();
    e->accept();
}

bool QORF03::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        // The base class handles activation first, so Form_Activate sees the window already
        // active.
        const bool r = QMainWindow::event(e);
        Form_Activate();
        return r;
    }
    return QMainWindow::event(e);
}

// ---- Layout -------------------------------------------------------------------

int QORF03::widthTwips() const { return tw(frameGeometry().width()); }
int QORF03::heightTwips() const { return tw(frameGeometry().height()); }

void QORF03::setSizeTwips(int width, int height) { resizeTo(width, height); }

void QORF03::resizeTo(int widthTwips, int heightTwips) {
    // The twip sizes are outer, frame-included sizes, while resize takes the client size. So the
    // frame's extra pixels are subtracted after rounding up.
    const int frameW = frameGeometry().width() - width();
    const int frameH = frameGeometry().height() - height();
    resize((widthTwips + TwipsPerPixel - 1) / TwipsPerPixel - frameW, (heightTwips + TwipsPerPixel - 1) / TwipsPerPixel - frameH);
}

void QORF03::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void QORF03::Form_Resize() {
    // Skipped while minimized. inResize_ also stops the re-entry caused by resizeTo below and by
    // CoolBar1_HeightChanged from layoutCoolBar.
    if (isMinimized() || inResize_) return;
    inResize_ = true;
    // A window smaller than the twip minimum in either direction is grown back, keeping the larger
    // of the current and minimum sizes for each.
    if (widthTwips() < MainMinWidth || heightTwips() < MainMinHeight)
        resizeTo(std::max(widthTwips(), MainMinWidth), std::max(heightTwips(), MainMinHeight));
    layoutCoolBar();
    // The drawing area fills the client area below the bands, clear of the
    // status bar; the pan buttons sit on its edges as the twip layout gives them.
    const int coolH = tw(coolBar_->height());
    // The area is computed in twips from the client size and the band height, then converted to
    // pixels, with negative sizes clamped to 0.
    const TwipRect twArea = drawingAreaInClient(tw(central_->width()), tw(central_->height()), coolH);
    pic1_->setGeometry(px(twArea.left), px(twArea.top), std::max(0, px(twArea.width)), std::max(0, px(twArea.height)));
    const auto pos = panButtonPositions(twArea);
    for (size_t i = 0; i < 8; ++i) pan_[i]->move(px(pos[i].left), px(pos[i].top));
    inResize_ = false;
    // Drawn after the flag is cleared, with the final geometry in place.
    drawView();
}

void QORF03::CoolBar1_HeightChanged(int) {
    if (!inResize_) Form_Resize();
}

void QORF03::munCoolBar_Click() { setBandWidths(ResetBandWidths); }

void QORF03::mnuResize_Click() {
    // Restores from the maximized state first; otherwise the new size would not take effect.
    showNormal();
    resizeTo(tw(1024), tw(768));
    if (QScreen* sc = screen()) {
        const QRect g = sc->geometry();
        // Centred on the whole screen geometry, using the outer frame size.
        move((g.width() - frameGeometry().width()) / 2, (g.height() - frameGeometry().height()) / 2);
    }
}

void QORF03::munResizeForm2_Click() {
    showNormal();
    resizeTo(tw(1440), tw(810));
    if (QScreen* sc = screen()) {
        const QRect g = sc->geometry();
        move((g.width() - frameGeometry().width()) / 2, (g.height() - frameGeometry().height()) / 2);
    }
}

// ---- Status bar -----------------------------------------------------------------

void QORF03::StatusBar_PanelClick(int panel) {
    if (panel != 5) return;
    // Any nonzero ErrorsShown counts as off, so a click sets it to 0 (on); from 0 a click sets it
    // to -1 (off).
    if (s_.ErrorsShown != 0) {
        s_.ErrorsShown = 0;
        setStatusText(5, "[ON]");
        setStatusTip(5, "Error reporting is switch on");
    } else {
        s_.ErrorsShown = -1;
        setStatusText(5, "[OFF]");
        setStatusTip(5, "Error reporting is switch off");
    }
}

// ---- AppServices ------------------------------------------------------------------

void QORF03::setStatusText(int p, const std::string& text) {
    // Panels are numbered 1 to 7. Any other number is ignored, as in the tip and picture setters.
    if (p >= 1 && p <= 7) panel(p)->setText(qtFromUtf8(text));
}

void QORF03::setStatusTip(int p, const std::string& tip) {
    if (p >= 1 && p <= 7) panel(p)->setToolTip(qtFromUtf8(tip));
}

void QORF03::setStatusPicture(int p, const std::string& key) {
    if (p < 1 || p > 7) return;
    panel(p)->setPixmap(ImageList::picture(qtFromUtf8(key)));
    // The key is kept on the panel, because a pixmap alone does not tell which picture it is.
    panel(p)->setProperty("imageKey", qtFromUtf8(key));
}

void QORF03::setCaption(const std::string& caption) { setWindowTitle(qtFromUtf8(caption)); }

namespace {
// Result grids left open over a changed network would go on showing, and
// printing under the changed project's name, the old network's figures.
void closeResultGrids(QORF03& w) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const QString n = top->objectName();
        // Only visible grids belonging to this window are closed. Grids hidden or owned by another
        // window stay.
        if ((n == "frmHeadRpt" || n == "frmPipeRpt") && top->isVisible() && top->parentWidget() == &w) top->close();
    }
}
} // namespace

void QORF03::setMenuEnabled(const std::string& name, bool enabled) {
    if (QAction* a = menuItem(name)) a->setEnabled(enabled);
    // The Reports menu goes grey whenever the results stop being those of
    // the network as it stands (a re-check, a new run).
    if (name == "Fdisp" && !enabled) closeResultGrids(*this);
}

void QORF03::setMenuVisible(const std::string& name, bool visible) {
    if (QAction* a = menuItem(name)) a->setVisible(visible);
}

void QORF03::setMenuChecked(const std::string& name, bool checked) {
    if (QAction* a = menuItem(name)) {
        // setChecked has no effect on an action that cannot be checked, so it is made checkable
        // first.
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

void QORF03::clearDrawing() {
    // A cleared drawing is a network replaced (opened, new, generated).
    closeResultGrids(*this);
    clearMainDrawing(*this);
}

void QORF03::drawView() { drawMainView(*this); }

void QORF03::setViewMode() { setMainViewMode(*this); }

void QORF03::setDrawingBusy(bool busy) {
    if (busy)
        pic1_->setCursor(Qt::WaitCursor);
    else
        pic1_->unsetCursor();
}

void QORF03::addFileMRU(const std::string& path) {
    const auto b = path.find_first_not_of(' ');
    // An empty or all-space path is ignored entirely, including by addFileMRUHandler.
    if (b == std::string::npos) return;
    try {
        // Spaces are trimmed from both ends, so "  a.qor " is stored as "a.qor". The handler below
        // still gets the untrimmed path, and an error from the list is passed over.
        mru_.AddEntry(path.substr(b, path.find_last_not_of(' ') - b + 1));
    } catch (const std::exception&) {
    }
    if (addFileMRUHandler) addFileMRUHandler(path);
}

bool QORF03::openProject(const std::string& path, OpenRoad road, const std::function<void()>& closeCaller) {
    return qor::openProject(s_, path, road, closeCaller);
}

void QORF03::buildMruMenu() {
    // The designed element mnuMRU(0) plus the elements the list loads.
    QMenu* file = menus_.at("Fmenu");
    QAction* designed = items_.at("mnuMRU");
    mruActions_.push_back(designed);
    designed->setObjectName("mnuMRU(0)");
    items_["mnuMRU(0)"] = designed;
    // The menu item from the tree is reused as entry 0. Its runHandler connection is dropped so
    // that it calls mnuMRU_Click(0) instead.
    disconnect(designed, &QAction::triggered, nullptr, nullptr);
    connect(designed, &QAction::triggered, this, [this] { mnuMRU_Click(0); });
    QAction* before = items_.at("Fexit");
    // Eight more entries, 1 to 8, go just above Exit and stay hidden until applyMruMenu fills
    // them, for nine in all.
    for (int i = 1; i <= 8; ++i) {
        auto* a = new QAction(this);
        a->setObjectName(QString("mnuMRU(%1)").arg(i));
        a->setVisible(false);
        file->insertAction(before, a);
        items_["mnuMRU(" + std::to_string(i) + ")"] = a;
        connect(a, &QAction::triggered, this, [this, i] { mnuMRU_Click(i); });
        mruActions_.push_back(a);
    }
}

QAction* QORF03::mruMenu(int index) const {
    // Out-of-range indexes, negative ones included, give null.
    return index >= 0 && size_t(index) < mruActions_.size() ? mruActions_[size_t(index)] : nullptr;
}

void QORF03::applyMruMenu() {
    const auto& m = mru_.menus();
    for (size_t i = 0; i < mruActions_.size(); ++i) {
        QAction* a = mruActions_[i];
        // Actions beyond the list's length are hidden. List entries beyond the nine actions have
        // no action and are not shown.
        if (i >= m.size()) {
            a->setVisible(false);
            continue;
        }
        // A separator with a text is drawn as a heading: it keeps none.
        const bool separator = m[i].caption == "-";
        a->setSeparator(separator);
        a->setText(separator ? QString() : qtFromUtf8(m[i].caption));
        a->setVisible(m[i].visible);
    }
}

} // namespace qor

namespace qor {

void QORF03::mnuAuth_Click() { showAuthWindow(s_, this); }

void QORF03::minicalc_Click() { showMiniCalculator(s_, this); }

void QORF03::Drenode_Click() { showResequenceNodes(s_, this); }

void QORF03::treest_Click() { showTreePlanter(s_, this); }

void QORF03::Dform_Click() { showPipeRecordForm(s_, this); }

void QORF03::mnuPdtEdit_Click() { showPdtEditor(s_, this); }

void QORF03::mnuTestModule_Click() {
    // Only a Yes goes on. After that the data file must exist in the program folder before the
    // test window is shown, under trap step 2.
    if (msgBox(s_, "Do you with to use the QOR Calculation Verification test module?  ", MsgButtons::YesNo,
               MsgIcon::Question, "QOR Calculation  Verification") != MsgReply::Yes)
        return;
    if (!isFileAnyCase(s_.ProgramFolder + "/QOR_TEST_DATA_V2.dat")) {
        msgBox(s_, "Unable to find the test data module", MsgButtons::OK, MsgIcon::Exclamation, "Error with Test Modula");
        return;
    }
    trapStep(s_, "QORF03", "mnuTestModule_Click", 2, [&] { showSelfTest(s_, this); });
}

void QORF03::showSummaryWindow() { showCalcSummary(s_, this, true); }

void QORF03::showProjectDataWindow() { openProjectDataWindow(s_, this, false); }

void QORF03::Fedit_Click() {
    // The project data window opens in edit mode between the command's start and end calls, so
    // both run around it.
    projectDataCommandStart(s_);
    openProjectDataWindow(s_, this, true);
    projectDataCommandEnd(s_);
}

} // namespace qor
