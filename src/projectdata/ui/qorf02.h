// QORF02, the project data window: the project's header fields on two tabs,
// the water supplies, the head codes and the pipe lines as text on up to four
// pages, with Apply, Cancel, Help and the Issue proposal. It shows a
// ProjectDataForm and hands it back to the logic's Apply.
#pragma once
#include <QDialog>
#include <array>
#include <functional>

#include "projectdata/project_data.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qor {
namespace winhelp {
class BoxReadings;
}

struct Session;

class QORF02 : public QDialog {
    Q_OBJECT
public:
    explicit QORF02(Session& s, QWidget* parent = nullptr);
    ~QORF02() override;

    // Tabs of SSTab1.
    enum Tab { TabProject = 0, TabSupply, TabDesign, TabHeadCodes, TabPage1, TabPage2, TabPage3, TabPage4 };

    QTabWidget* SSTab1;
    std::array<QComboBox*, HeaderFieldCount> pcombo{};
    // By wt:: (projectdata/project_data.h); 19..21 are not used.
    std::array<QLineEdit*, wt::Count> wtext{};
    std::array<QPlainTextEdit*, TextPageCount> Text{}; // Text1..Text4
    std::array<QLabel*, TextPageCount> pageHeading{};
    QPushButton *cmdApply, *cmdCancel, *cmdHelp, *cmdPrint;
    QPushButton *cmdDWF, *cmdOptions, *cmdIssue;
    QListWidget* lstPumpList;
    QPushButton *cmdPumpAdd, *cmbPumpEdit, *cmbPumpSave;
    QLabel* lblLabel30;
    QListWidget* lstHeadCodes;
    QPushButton *cmdAddHeadCode, *cmdSaveHeadCode, *cmdEdit, *cmdSave, *cmdLoad, *cmdCompact;

    const ProjectDataForm& form() const { return form_; }

    // CommonDialog1: the open (save false) or save dialog for head-code
    // libraries, run as the session's modal window "CommonDialog1"; returns
    // the chosen path as the file system's bytes, empty when cancelled.
    std::function<std::string(bool save, const std::string& title, const std::string& start)> CommonDialog1;
    // True once Apply has written the project: the re-check is then due.
    bool applied() const { return applied_; }

    // Page text in the stored form (Windows-1252, CR LF line ends).
    std::string pageText(int page) const; // page 1..4
    // Rebuilds the pages from ProjectLines, dropping what was typed.
    void updateText();
    void pumpDataEnable(bool enable);

public slots:
    void Form_Load();
    void Form_Unload();
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void cmdPrint_Click(); // the input data listing
    void cmdIssue_Click();
    void pcombo_Change(int index);
    void pcombo_Click(int index);
    void pcombo_GotFocus(int index);
    void pcombo_LostFocus(int index);
    void wtext_Change(int index);
    void wtext_GotFocus(int index);
    void wtext_LostFocus(int index);
    void lstPumpList_Click();
    void lstHeadCodes_Click();
    void cmdAddHeadCode_Click();
    void cmdEdit_Click();
    void cmdSaveHeadCode_Click();
    void cmdCompact_Click();
    void cmdLoad_Click();
    void cmdSave_Click();
    void cmdPumpAdd_Click();
    void cmbPumpEdit_Click();
    void cmbPumpSave_Click();
    void cmdDWF_Click();
    void cmdOptions_Click();
    void Text_Change(int page);
    void Text_KeyUp(int page, int key);
    void SSTab1_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void buildProjectTab();
    void buildSupplyTab();
    void buildDesignTab();
    void buildHeadCodeTab();
    void buildPages();
    void showForm();
    void showPages(const PageFill& fill);
    void gatherForm();
    // Apply's check of the letters typed; false: refused, told, the focus in
    // the first field to mend.
    bool lettersKept();
    // Apply's reading of the number fields; false: one is no number it can
    // take, told, the focus in it.
    bool numbersRead();
    void setButtonsEnabled(bool enabled);
    void fillHeadCodeList(int select);
    void showHeadCode(int position);
    // entering: the boxes take a record.
    void setHeadCodeEntry(bool entering);
    void setSupplyEntry(bool entering);
    void showSupplyBoxes();
    // The supply box the entry goes on at, its text selected so that what is
    // typed replaces it, also after a first click into it.
    void focusForEntry(QLineEdit* box);
    QLineEdit* entryBox_ = nullptr;
    bool entryClicked_ = false;
    bool referenceEditMark_ = false;
    bool correctedWithWord_ = false; // the last supply box left was corrected, and told
    // List position of the record the head-code boxes show (-1: none); Edit
    // and Save work on it, selected in the list or not.
    int headCodeShown_ = -1;
    std::array<int, TextPageCount> pageLengths() const;
    std::string pageSearchText(int page) const;
    void selectInPage(int page, int start, int length);

    Session& s_;
    winhelp::BoxReadings* readings_ = nullptr; // the header numbers, told once for each doing
    ProjectDataForm form_;
    bool loading_ = false;
    bool applying_ = false;
    bool applied_ = false;
    bool unloaded_ = false;
};

// QORF24, "Find what?": sets SearchText when Find is pressed, empties it on
// Cancel, leaves it as it was when closed any other way.
class QORF24 : public QDialog {
    Q_OBJECT
public:
    explicit QORF24(Session& s, QWidget* parent = nullptr);
    QLineEdit* Text1;
    QPushButton* Command1; // &Find
    QPushButton* Command2; // Cancel
public slots:
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Session& s_;
};

// QORF25, "Search / Replace": sets SearchText and ReplaceText on Apply,
// empties both on Cancel.
class QORF25 : public QDialog {
    Q_OBJECT
public:
    explicit QORF25(Session& s, QWidget* parent = nullptr);
    QLineEdit* Text1; // search
    QLineEdit* Text2; // replacement
    QPushButton* Command1; // &Apply
    QPushButton* Command2; // Cancel
public slots:
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Session& s_;
};

// Opens the project data window: modally for the main window's commands
// (the re-check of an Apply then runs once the window has gone), or for the
// checker without waiting (the main window takes no input meanwhile, so the
// open project cannot change under it). A window already open is raised.
// A waiting window runs through the session's modal host (runModal).
void openProjectDataWindow(Session& s, QWidget* parent, bool wait);

} // namespace qor
