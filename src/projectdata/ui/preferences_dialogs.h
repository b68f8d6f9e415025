// frmOptions, the preferences dialog, and QORF18, the stored-references
// viewer.
#pragma once
#include <QDialog>
#include <QFont>
#include <array>
#include <optional>

#include "projectdata/preferences.h"
#include "projectdata/stored_references.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qor {

struct Session;

// The preferences dialog; reading and saving go through the Session it is given, which must
// outlive it.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(Session& s, QWidget* parent = nullptr);
    QTabWidget* SSTab1;
    QComboBox *ComPDT, *ComDesignAthority, *ComPressureLossEqu, *ComWaterTemp, *ComHeadCode, *ComBackgroundcolour;
    QLabel *lblTextCol, *lblFont, *lblPipeSizeDefColour;
    QPushButton *cmdSelectFontColour, *cmdSelectFont, *cmdSave, *cmdQuit;
    // Four pipe size boxes, made hidden by the constructor.
    std::array<QLineEdit*, 4> txtPipeSize{};

    // The samples' values as Save stores them.
    long textColour() const { return textColour_; }
    const Preferences& sample() const { return sample_; }

public slots:
    void Form_Load();
    void cmdSave_Click();
    void cmdQuit_Click();
    void cmdSelectFont_Click();
    void cmdSelectFontColour_Click();
    void lblPipeSizeDefColour_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showColour(QLabel* sample, long colour);
    // The colour dialog (CommonDialog1) from the colour given; nullopt when
    // cancelled.
    std::optional<long> chooseColour(long initial);
    void showFont();
    Session& s_;
    // The preferences as Form_Load read them; the font dialog changes their font fields and Save
    // starts from them.
    Preferences sample_;
    PreferenceLists lists_; // what the boxes offer, as read
    // Replaced by the stored text colour in Form_Load.
    long textColour_ = 12;
    // Zero until a colour is chosen through the pipe default colour sample.
    long pipeDefaultColour_ = 0;
};

class QORF18 : public QDialog {
    Q_OBJECT
public:
    explicit QORF18(Session& s, QWidget* parent = nullptr);
    // One radio button per stored reference tag, indexed by tag.
    std::array<QRadioButton*, StoredRefTagCount> opt{};
    QGroupBox* Frame2;
    QPlainTextEdit* Text1;
    QPushButton* Command2; // &Delete
    QPushButton* Command1; // OK
    const StoredReferences& references() const { return refs_; }

public slots:
    void Form_Load();
    void opt_Click(int index);
    void Command2_Click();
    void Command1_Click();

private:
    Session& s_;
    // What Form_Load read, with the path it came from and the tag shown; Delete changes it and OK
    // writes it.
    StoredReferences refs_;
};

} // namespace qor
