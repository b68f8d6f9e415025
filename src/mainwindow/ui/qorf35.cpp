/*
 * A project manager window: a drive box, a folder list and a file list on the left, and on the
 * right a preview frame with five buttons. A drive choice moves Dir1, and a folder change
 * refreshes File1. Each of these ends by selecting the first file and running File1_Click, which
 * stores folder plus file name in the session's LastProjectFile and fills the preview. The buttons
 * all act on that stored path, and copy, rename and delete refresh the file list afterwards. The
 * selecting_ flag keeps row changes made by code from running File1_Click before the caller runs
 * it itself.
 */
#include "mainwindow/ui/qorf35.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "core/app_services.h"
#include "core/error_log.h"
#include "platform/errors.h"
#include "core/file_helpers.h"
#include "core/session.h"
#include "core/ui/form_positions.h"
#include "mainwindow/project_manager.h"
#include "mainwindow/ui/open_project.h"
#include "platform/paths.h"
#include "platform/ui/qt_print_surface.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"
#include "projectfiles/save_request.h"
#include "platform/text.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

// The window's name, passed to every trapStep together with the method name and step number.
const char* const Object = "QORF35";

// Both conversions go through QFile's file-name encoding, so paths keep the file system's own
// bytes.
QString fromPath(const std::string& path) { return QFile::decodeName(path.c_str()); }
std::string toPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
// Both slash kinds count as separators, so Windows-style and Unix-style paths are handled alike.
bool endsWithSeparator(const std::string& p) { return !p.empty() && (p.back() == '/' || p.back() == '\\'); }

// "/data/p" becomes "/data/p" plus PathSep; "/data/p/" comes back unchanged.
std::string withSeparator(const std::string& folder) {
    return endsWithSeparator(folder) ? folder : folder + PathSep;
}


// Lower-cased text decides first, and the raw bytes only break a tie: "Apple" < "apple" < "b".
bool lessNoCase(const std::string& a, const std::string& b) {
    const std::string la = lowerAscii(a), lb = lowerAscii(b);
    return la != lb ? la < lb : a < b;
}

} // namespace

// ---------------------------------------------------------------- lists

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    // The folder comes from the item's UserRole data, not from its indented display text.
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const std::string target = toPath(item->data(Qt::UserRole).toString());
        try {
            setPath(target);
        } catch (const std::exception&) {
            // A folder that went away: the list stays where it was.
        }
    });
}

// Throws PathNotFound and leaves the list untouched when the folder is missing. Otherwise it
// rebuilds the list as the chain from the root, then the subfolders one level deeper.
void FolderList::setPath(const std::string& folder) {
    std::string resolved = resolvePath(folder);
    while (resolved.size() > 1 && endsWithSeparator(resolved)) resolved.pop_back();
    if (resolved.empty() || !isDirAnyCase(resolved)) throw QorError(err::PathNotFound, "QOR", "Path not found");

    clear();
    // The chain from the root down to the folder.
    std::vector<std::string> chain;
    // For "/home/a" this collects "/home/a", "/home", "/"; after the reverse they show at depths
    // 0, 1 and 2, and the subfolders at depth 3.
    for (fs::path p(resolved);; p = p.parent_path()) {
        chain.push_back(p.string());
        if (p == p.root_path() || p.parent_path() == p) break;
    }
    std::reverse(chain.begin(), chain.end());
    int depth = 0;
    for (const std::string& c : chain) {
        const std::string name = fs::path(c).filename().string();
        // A root has an empty file name, so its full path is shown instead.
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + fromPath(name.empty() ? c : name), this);
        item->setData(Qt::UserRole, fromPath(c));
        ++depth;
    }
    // The last chain entry, the folder itself, is the current row.
    setCurrentRow(count() - 1);
    std::vector<std::string> subfolders;
    std::error_code ec;
    // A listing error ends the loop quietly. Dot-named folders are skipped, and an entry whose
    // type cannot be read is not listed.
    for (fs::directory_iterator it(resolved, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code dirEc;
        if (!name.empty() && name[0] != '.' && it->is_directory(dirEc)) subfolders.push_back(name);
    }
    std::sort(subfolders.begin(), subfolders.end(), lessNoCase);
    for (const std::string& name : subfolders) {
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + fromPath(name), this);
        item->setData(Qt::UserRole, fromPath((fs::path(resolved) / name).string()));
    }
    // path_ is updated before the signal, so handlers read the new folder. Setting the same folder
    // again rebuilds the list but emits nothing.
    const bool moved = resolved != path_;
    path_ = resolved;
    if (moved) emit pathChanged();
}

FileList::FileList(QWidget* parent) : QListWidget(parent) { setSelectionMode(QAbstractItemView::SingleSelection); }

void FileList::setPath(const std::string& folder) {
    path_ = folder;
    refresh();
}

// The selected name is kept across the rebuild and selected again only if it is still listed. That
// setCurrentRow emits currentRowChanged, which is why QORF35 wraps refresh in selecting_.
void FileList::refresh() {
    const std::string keep = fileName();
    clear();
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(resolvePath(path_), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code fileEc;
        // Only regular files whose names match pattern are listed; a file whose type cannot be
        // read is left out.
        if (it->is_regular_file(fileEc) && wildcardMatch(pattern, name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), lessNoCase);
    for (const std::string& n : names) addItem(fromPath(n));
    if (keep.empty()) return;
    const auto at = std::find(names.begin(), names.end(), keep);
    if (at != names.end()) setCurrentRow(int(at - names.begin()));
}

// A current row that is not also selected counts as no file, giving an empty name.
std::string FileList::fileName() const {
    const QListWidgetItem* item = currentItem();
    return item && item->isSelected() ? toPath(item->text()) : std::string();
}

// ---------------------------------------------------------------- window

const char* const QORF35::PreviewCaptions[21] = {
    "Created :",           "Amended :",              "Project name :",       "Address/location :",
    "Project number :",    "Designers ref :",        "Design authority :",   "Insurance company :",
    "Fluid :",             "Elbows welded above :",  "Pipe types data file :", "Water supply/pump curve :",
    "Area reference :",    "Installation number :",  "Hazard classification :", "Density of coverage :",
    "Design area :",       "Drawing numbers :",      "Issue no/date :",      "Comments :",
    "First pipe :"};

// Form_Load runs at the end of construction, so the lists and preview are filled before the window
// is shown.
QORF35::QORF35(Session& s, QWidget* parent) : QWidget(parent, Qt::Window), s_(s) {
    setObjectName("QORF35");
    setWindowTitle("Project Manager");

    Drive1 = new QComboBox(this);
    Drive1->setObjectName("Drive1");
    Dir1 = new FolderList(this);
    Dir1->setObjectName("Dir1");
    File1 = new FileList(this);
    File1->setObjectName("File1");

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    // The labels inherit the frame's font, so each caption line and its value line share one line
    // height.
    Frame1->setFont(mapFont("Fixedsys", 0));
    Label1 = new QLabel(Frame1);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label1->setTextFormat(Qt::PlainText);
    Label2 = new QLabel(Frame1);
    Label2->setObjectName("Label2");
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setTextFormat(Qt::PlainText);
    auto* frameLayout = new QHBoxLayout(Frame1);
    frameLayout->addWidget(Label1);
    frameLayout->addWidget(Label2, 1);

    auto button = [this](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
    };
    button(cmdOpen, "cmdOpen", "&Open");
    button(cmdCopy, "cmdCopy", "C&opy");
    button(cmdRename, "cmdRename", "&Rename");
    button(cmdDelete, "cmdDelete", "&Delete");
    button(cmdCancel, "cmdCancel", "&Cancel");

    auto* lists = new QVBoxLayout;
    lists->addWidget(Drive1);
    lists->addWidget(Dir1, 1);
    lists->addWidget(File1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdOpen, cmdCopy, cmdRename, cmdDelete, cmdCancel}) buttons->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addWidget(Frame1, 1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(right, 2);
    resize(960, 560);

    // activated fires only on a user's choice. The setCurrentIndex calls in showDriveOf therefore
    // never move Dir1.
    connect(Drive1, &QComboBox::activated, this, [this](int) { Drive1_Change(); });
    connect(Dir1, &FolderList::pathChanged, this, &QORF35::Dir1_Change);
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { File1_Click(); });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { File1_DblClick(); });
    // Covers keyboard moves in the list; ignored while code sets the row under selecting_.
    connect(File1, &QListWidget::currentRowChanged, this, [this](int) {
        if (!selecting_) File1_Click();
    });
    connect(cmdOpen, &QPushButton::clicked, this, &QORF35::cmdOpen_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &QORF35::cmdCopy_Click);
    connect(cmdRename, &QPushButton::clicked, this, &QORF35::cmdRename_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &QORF35::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QORF35::cmdCancel_Click);

    Form_Load();
}

// Lists the valid, ready mount points plus "/", sorted with duplicates removed; each item's text
// and data are both the root path.
void QORF35::fillDrives() {
    std::vector<std::string> roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady()) roots.push_back(toPath(v.rootPath()));
    roots.push_back("/");
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    Drive1->clear();
    for (const std::string& r : roots) Drive1->addItem(fromPath(r), fromPath(r));
}

// The drive of a folder: the mount point that holds it.
void QORF35::showDriveOf(const std::string& folder) {
    // The longest matching root wins. With roots "/" and "/media/usb", "/media/usb/p" picks
    // "/media/usb", while "/media/usbx" falls back to "/". Because "/" is always listed, some root
    // always matches.
    int best = -1;
    size_t bestLength = 0;
    for (int i = 0; i < Drive1->count(); ++i) {
        const std::string root = toPath(Drive1->itemData(i).toString());
        const bool holds = root == "/" || folder == root || folder.rfind(withSeparator(root), 0) == 0;
        if (holds && root.size() >= bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    Drive1->setCurrentIndex(best);
}

bool QORF35::fileSelected() const {
    // File1_Click stores the folder with a trailing separator when no file is selected, so that
    // form reads as no file.
    const std::string& file = s_.sd[sdv::LastProjectFile];
    return !file.empty() && !endsWithSeparator(file);
}

// An empty list gets row -1, and File1_Click then stores the folder alone.
void QORF35::selectFirstFile() {
    selecting_ = true;
    File1->setCurrentRow(File1->count() > 0 ? 0 : -1);
    selecting_ = false;
}

void QORF35::refreshFiles() {
    selecting_ = true;
    File1->refresh();
    selecting_ = false;
}

// Each step is trapped on its own, so a failure in one step does not skip the later ones.
void QORF35::Form_Load() {
    trapStep(s_, Object, "Form_Load", 1, [&] { CenterScreen(s_, this); });
    trapStep(s_, Object, "Form_Load", 2, [&] {
        fillDrives();
        const std::string start = DirExists(s_.ProjectFolder) ? s_.ProjectFolder : s_.UserDocFolder;
        // Blocks pathChanged because this step sets File1 itself, and step 4 does the selection
        // and preview.
        const QSignalBlocker quiet(Dir1);
        Dir1->setPath(start);
        showDriveOf(Dir1->path());
        File1->setPath(Dir1->path());
    });
    trapStep(s_, Object, "Form_Load", 3, [&] {
        Frame1->setTitle(QString());
        Label2->clear();
        QStringList captions;
        for (const char* c : PreviewCaptions) captions << c;
        Label1->setText(captions.join('\n'));
    });
    trapStep(s_, Object, "Form_Load", 4, [&] {
        selectFirstFile();
        File1_Click();
    });
}

// Dir1's signal is blocked so that Dir1_Change does not run too; the same follow-up is done here.
// A drive that is not a readable folder throws, and the window stays as it was.
void QORF35::Drive1_Change() {
    try {
        const std::string drive = toPath(Drive1->currentData().toString());
        {
            const QSignalBlocker quiet(Dir1);
            Dir1->setPath(drive);
        }
        File1->setPath(Dir1->path());
        Label2->clear();
        Frame1->setTitle(QString());
        selectFirstFile();
        File1_Click();
    } catch (const std::exception&) {
    }
}

void QORF35::Dir1_Change() {
    try {
        File1->setPath(Dir1->path());
        showDriveOf(Dir1->path());
        Label2->clear();
        Frame1->setTitle(QString());
        selectFirstFile();
        File1_Click();
    } catch (const std::exception&) {
    }
}

// The path is stored even when the name is empty, so the buttons can tell that no file is chosen.
// The title shows it shortened to 60 characters.
void QORF35::File1_Click() {
    const std::string name = File1->fileName();
    s_.sd[sdv::LastProjectFile] = withSeparator(File1->path()) + name;
    Frame1->setTitle(fromPath(CompactPath(s_.sd[sdv::LastProjectFile], 60, true)));
    Label2->clear();
    if (name.empty()) return; // nothing selected: nothing to show
    // The preview goes to the window only: the four fields of the open
    // project's first line stay its own, so that its next save keeps its
    // owner and creation stamp.
    trapStep(s_, Object, "File1_Click", 3, [&] {
        Label2->setText(qtFromCp1252(projectPreviewText(readProjectPreview(s_.sd[sdv::LastProjectFile]))));
    });
}

void QORF35::File1_DblClick() { File1_Click(); }

void QORF35::cmdOpen_Click() {
    if (!fileSelected()) return;
    // Taken before the save offer, because the save can change LastProjectFile.
    const std::string file = s_.sd[sdv::LastProjectFile];
    // A changed project is offered for saving before another replaces it; a
    // save that fails keeps it open and this window with it.
    bool go = true;
    trapStep(s_, Object, "cmdOpen_Click", 1, [&] { go = SaveProjectAs(s_); });
    if (!go) return;
    s_.sd[sdv::LastProjectFile] = file; // the save dialog names the project it saved
    // A file that cannot be opened is reported and leaves the open project,
    // its menus and its drawing as they were; this window stays.
    if (!openProject(s_, file, OpenRoad::ProjectManager)) return;
    // When the window came from showProjectManager, close also deletes it.
    close();
}

void QORF35::cmdCopy_Click() {
    if (!fileSelected()) return;
    // The file list is refreshed afterwards, and the selected name is kept if it is still listed.
    copyProjectFile(s_, s_.sd[sdv::LastProjectFile]);
    refreshFiles();
}

void QORF35::cmdRename_Click() {
    if (!fileSelected()) return;
    std::string answer;
    trapStep(s_, Object, "cmdRename_Click", 1, [&] {
        // A file name: the file system's bytes as typed.
        answer = ui(s_).inputBox("Enter the new name of the QOR project file", "Rename QOR project", "")
                     .value_or(std::string());
    });
    if (answer.empty()) return;
    std::string renamed;
    // A HoldsFolder outcome ends here and leaves the list untouched. Otherwise the row is found by
    // the last part of the stored path; if it is not found, the row is cleared and File1_Click
    // stores the folder only.
    if (renameProjectFile(s_, s_.sd[sdv::LastProjectFile], answer, renamed) == RenameOutcome::HoldsFolder) return;
    // The list shows the file under its new name, still selected.
    refreshFiles();
    selecting_ = true;
    const auto found = File1->findItems(fromPath(ReturnFileName(s_.sd[sdv::LastProjectFile])), Qt::MatchExactly);
    File1->setCurrentItem(found.isEmpty() ? nullptr : found.front());
    selecting_ = false;
    File1_Click();
}

void QORF35::cmdDelete_Click() {
    // With no file selected the path names the folder: never offer that.
    if (!fileSelected() || !FileExists(s_.sd[sdv::LastProjectFile])) return;
    trapStep(s_, Object, "cmdDelete_Click", 1, [&] { DeleteToRecycleBin(s_, s_.sd[sdv::LastProjectFile], true, true); });
    refreshFiles();
    // The deleted file's row is gone, so selection restarts at the first file.
    selectFirstFile();
    File1_Click();
}

void QORF35::cmdCancel_Click() { close(); }

// The window owns its lifetime and deletes itself on close, so the returned pointer is valid only
// until then.
QORF35* showProjectManager(Session& s, QWidget* owner) {
    auto* w = new QORF35(s, owner);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

} // namespace qor
