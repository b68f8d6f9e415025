// The project manager: browses drives, folders and project files, shows the
// stored header of the selected file, and opens, copies, renames or deletes
// it. It sits with the main window because opening a project ends with the
// full check.
#pragma once
#include <QListWidget>
#include <QWidget>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace qor {

struct Session;

// The folder list: the folders from the root down to the current one, then
// the current folder's subfolders. Choosing an entry (double-click or Enter)
// makes it the current folder.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);
    const std::string& path() const { return path_; }
    // Throws when the folder does not exist; emits pathChanged when it moves.
    void setPath(const std::string& folder);
signals:
    void pathChanged();

private:
    std::string path_;
};

// The file list: the names of the current folder's files that match the
// pattern, letter case ignored, sorted by name.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);
    const std::string& path() const { return path_; }
    void setPath(const std::string& folder);
    std::string pattern = "*.qor";
    void refresh();
    // The selected name, empty when nothing is selected.
    std::string fileName() const;

private:
    std::string path_;
};

class QORF35 : public QWidget {
    Q_OBJECT
public:
    explicit QORF35(Session& s, QWidget* parent = nullptr);

    QComboBox* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    FileList* File1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdRename = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Rows of the preview: the captions of Label1, one per row.
    static const char* const PreviewCaptions[21];

public slots:
    void Form_Load();
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void File1_DblClick();
    void cmdOpen_Click();
    void cmdCopy_Click();
    void cmdRename_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();

private:
    void fillDrives();
    void showDriveOf(const std::string& folder);
    void selectFirstFile();
    void refreshFiles();
    bool fileSelected() const;

    Session& s_;
    bool selecting_ = false;
};

// Opens the window modeless; it is deleted when closed.
QORF35* showProjectManager(Session& s, QWidget* owner = nullptr);

} // namespace qor
