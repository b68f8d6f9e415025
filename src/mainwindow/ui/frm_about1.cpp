/*
 * Builds and fills the modal About dialog for one Session, which it holds by reference, so the
 * session must outlive the dialog. The constructor creates the labels and three buttons and lays
 * them out as a vertical stack. The stack holds a two-row caption/value grid and a button row. The
 * constructor then wires the buttons to slots and, last, calls Form_Load to fill the texts.
 * Form_Load reads the session's settings table, version text and web settings. The Licence and
 * System Info buttons hand the same session to help commands.
 */
#include "mainwindow/ui/frm_about1.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/session.h"
#include "mainwindow/about_box.h"
#include "mainwindow/help_commands.h"
#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"

namespace qor {

namespace {
// Texts of the installation's settings are Windows-1252 bytes.
QLabel* label(QWidget* parent, const char* name, const QString& text = QString()) {
    // Parenting to the dialog makes Qt delete the label with it, and the object name is what
    // findChild and style sheets match against.
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}
} // namespace

frmAbout1::frmAbout1(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("frmAbout1");
    setModal(true);

    lblProduct = label(this, "lblProduct");
    QFont big("Liberation Sans", 20, QFont::Bold);
    lblProduct->setFont(big);
    lblQORVer = label(this, "lblQORVer");
    QFont bold("Liberation Sans", 10, QFont::Bold);
    lblQORVer->setFont(bold);
    lblUserCaption = label(this, "lblUserCaption", "Licensed to:");
    lblUser = label(this, "lblUser");
    lblQORLibCaption = label(this, "lblQORLibCaption", "User number:");
    lblQORLib = label(this, "lblQORLib");
    lblWeb = label(this, "lblWeb");
    lblEmailSupport = label(this, "lblEmailSupport");
    // Only the value labels become mouse-selectable, so licensee, user number, web host and
    // support address can be copied while captions stay plain.
    for (QLabel* l : {lblUser, lblQORLib, lblWeb, lblEmailSupport})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);

    cmdSysInfo = new QPushButton("&System Info...", this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    cmdLicencePDF = new QPushButton("Licence", this);
    cmdLicencePDF->setObjectName("cmdLicencePDF");
    cmdOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    cmdOK->setObjectName("cmdOK");
    // As the default button, OK is pressed by Enter, which accepts the dialog.
    cmdOK->setDefault(true);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* details = new QGridLayout;
    details->addWidget(lblUserCaption, 0, 0);
    details->addWidget(lblUser, 0, 1);
    details->addWidget(lblQORLibCaption, 1, 0);
    details->addWidget(lblQORLib, 1, 1);
    // Stretch on column 1 gives spare width to the values and keeps the captions at their natural
    // width.
    details->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSysInfo);
    buttons->addWidget(cmdLicencePDF);
    // The stretch pushes OK to the right edge while System Info and Licence stay at the left.
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);

    auto* v = new QVBoxLayout(this);
    v->addWidget(lblProduct);
    v->addWidget(lblQORVer);
    v->addSpacing(8);
    v->addLayout(details);
    v->addSpacing(8);
    v->addWidget(lblWeb);
    v->addWidget(lblEmailSupport);
    v->addWidget(line);
    v->addLayout(buttons);
    setMinimumWidth(420);

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout1::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout1::cmdSysInfo_Click);
    connect(cmdLicencePDF, &QPushButton::clicked, this, &frmAbout1::cmdLicencePDF_Click);
    // Form_Load must run after every label exists, since it writes through the label pointers,
    // which are null until created above.
    Form_Load();
}

void frmAbout1::Form_Load() {
    // An empty ProductTitle falls back to "QOR": the caption then reads "QOR" and the window title
    // "About QOR".
    const std::string title = s_.sd[sdv::ProductTitle].empty() ? "QOR" : s_.sd[sdv::ProductTitle];
    lblProduct->setText(qtFromUtf8(title));
    setWindowTitle(qtFromUtf8("About " + title));
    lblQORVer->setText(qtFromUtf8(aboutVersionLine(s_.VersionText)));
    lblQORLib->setText(qtFromCp1252(s_.sd[sdv::UserNumber]));
    lblUser->setText(qtFromCp1252(s_.sd[sdv::UserCompanyName]));
    const WebSettings w = webSettings(s_);
    lblWeb->setText(qtFromUtf8("Web: " + w.webHost));
    lblEmailSupport->setText(qtFromUtf8("Email: " + w.supportEmail));
}

// accept() ends the modal run with QDialog::Accepted.
void frmAbout1::cmdOK_Click() { accept(); }

void frmAbout1::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout1::cmdLicencePDF_Click() { aboutLicenceCommand(s_); }

// The System Info button goes through this slot, which passes the session and whatever
// systemInfoTool returns to startSysInfo.
void frmAbout1::StartSysInfo() { startSysInfo(s_, systemInfoTool()); }

} // namespace qor
