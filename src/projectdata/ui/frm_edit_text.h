// frmEditText: the modal editor of the pipe data files (*.pdt) in the pipe
// data folder. A file chosen from the list on the toolbar is backed up and
// loaded as plain text; Save writes it back over the same file. Unsaved
// changes are offered for saving when another file is chosen and on closing;
// when that save fails, the file and its edits stay on screen.
#pragma once
#include <QDialog>
#include <QMap>
#include <string>

#include "projectdata/ui/text_edit.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;

namespace qor {

struct Session;
class CSmartComboBox;

class frmEditText : public QDialog {
    Q_OBJECT
public:
    explicit frmEditText(Session& s, QWidget* parent = nullptr);
    ~frmEditText() override;

    QComboBox* ComFileList = nullptr;
    QPlainTextEdit* RicPage = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* fileNamePanel = nullptr; // the status panel "fileName"
    QMenuBar* menuBar = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuCut = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuSpace = nullptr;
    QAction* mnuUndo = nullptr;

    // The toolbar's command buttons by key ("save", "cut", "copy", "paste", "undo").
    QAction* toolButton(const QString& key) const { return buttons_.value(key); }
    // Full path of the file being edited; empty until one is chosen.
    const std::string& currentFile() const { return currentFile_; }

public slots:
    void Form_Load();
    void Form_Activate();
    void ComFileList_Click();
    void mnuSave_Click();
    void mnuExit_Click();
    void Form_Unload();
    void mnuCopy_Click();
    void mnuCut_Click();
    void mnuPaste_Click();
    void mnuUndo_Click();
    void mnuEdit_Click();
    void Toolbar1_ButtonClick(const QString& key);
    void Form_Resize();
    void ToolBarLoader();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void refreshEditCommands(bool menusToo);
    bool askAndSave();
    bool saveText();
    void loadFile();
    // Runs an edit command; its errors are shown, never end the program.
    template <class F>
    void editCommand(const char* procedure, F&& f);

    Session& s_;
    std::string currentFile_;
    QString currentEntry_; // the list entry of currentFile_
    bool crlf_ = true; // the loaded file's line ends, kept on saving
    bool activated_ = false;
    bool unloaded_ = false;
    CTextEdit* textEdit_ = nullptr;
    CSmartComboBox* smartCombo_ = nullptr;
    QMap<QString, QAction*> buttons_;
};

// The main window's pipe data editor command: shows the editor modally.
void showPdtEditor(Session& s, QWidget* owner = nullptr);

} // namespace qor
