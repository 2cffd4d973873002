// Builds the settings dialog's controls at their fixed places: the two pages and the
// bottom row of buttons.
#include "settings/TSettingForm.h"

#include "store/Preferences.h"

#include "common/SectionHeader.h"
#include "profiles/EditorSections.h"
#include "profiles/TValueListEditor.h"
#include "settings/SettingsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Assistive technology reads a control by its caption, without the "&" of its accelerator.
QString Spoken(const QString& caption)
{
    // For example, "&Save as..." is spoken as "Save as...". Trimming also drops the trailing space
    // of the chkOpenDir caption.
    return QString(caption).remove(QLatin1Char('&')).trimmed();
}

// The same pointer is returned, so a `new` expression can be wrapped in place and assigned to a
// member.
template <class W> W* Named(W* widget, const QString& objectName, const QString& accessibleName)
{
    widget->setObjectName(objectName);
    widget->setAccessibleName(accessibleName);
    return widget;
}

QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& caption, int left, int top,
                        int width = 75, int height = 25)
{
    // The default size is 75 by 25. Callers pass a width only when the caption needs more room, as
    // btnDefault does with 89.
    auto* button = Named(new QPushButton(caption, parent), objectName, Spoken(caption));
    button->setGeometry(left, top, width, height);
    return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& objectName, const QString& caption, int left, int top)
{
    auto* box = Named(new QCheckBox(caption, parent), objectName, Spoken(caption));
    box->move(left, top);
    // Only the top-left corner is fixed. adjustSize then sizes the box to its caption in the
    // dialog's font.
    box->adjustSize();
    return box;
}

// A label that ends just left of the control it names, so that a wider font than the
// layout was measured for grows it to the left instead of under the control.
QLabel* MakeLabel(QWidget* parent, const QString& objectName, const QString& text, int left, int top, int right)
{
    auto* label = Named(new QLabel(text, parent), objectName, Spoken(text));
    label->adjustSize();
    // With left 8 and right 110, 102 pixels are reserved. A 90-pixel text keeps width 102 at x 8.
    // A 130-pixel text gets x = max(0, 110 - 130) = 0 and width min(130, 110) = 110, so the label
    // is clipped rather than crossing its right edge or 0.
    const int width = std::max(label->width(), right - left);
    label->setGeometry(std::max(0, right - width), top, std::min(width, right), label->height());
    // Right alignment keeps the end of the text against the control, even when the label is wider
    // than its text.
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

}  // namespace

TSettingForm::TSettingForm(SettingsWindow& mainWindow) : SecondaryForm(mainWindow.Window()), main_(mainWindow)
{
    setObjectName(QStringLiteral("SettingForm"));
    setWindowTitle(QStringLiteral("Settings"));
    setAccessibleName(QStringLiteral("Settings"));
    setModal(false);
    // All child geometry below is in absolute pixels inside this fixed 391 by 498 area.
    setFixedSize(391, 498);
    // The dialog's own font, which every control on it takes; the layout's pixel
    // positions are measured for it.
    QFont dialogFont(QStringLiteral("MS Sans Serif"));
    // A pixel size rather than a point size keeps the text at the measured size whatever the
    // screen's resolution.
    dialogFont.setPixelSize(11);
    setFont(dialogFont);
    setSizeGripEnabled(false);

    pgcSetting = Named(new QTabWidget(this), QStringLiteral("pgcSetting"), QStringLiteral("Settings pages"));
    // The page area ends at y 447, which leaves room for the button row at y 461.
    pgcSetting->setGeometry(0, 5, 391, 442);

    BuildGeneralPage();
    BuildProfilesPage();
    BuildButtonRow();
    // The dialog opens on the General page.
    pgcSetting->setCurrentIndex(0);

    // The focus chain runs from the tab bar through the General page's controls to the three
    // buttons at the bottom.
    setTabOrder(pgcSetting, edtOutputDir);
    setTabOrder(edtOutputDir, sbtnBrowse);
    setTabOrder(sbtnBrowse, cmbSyn);
    setTabOrder(cmbSyn, chkOpenDir);
    setTabOrder(chkOpenDir, chkExit);
    setTabOrder(chkExit, chkTurnoff);
    setTabOrder(chkTurnoff, rdbOverWrite);
    setTabOrder(rdbOverWrite, btnDefault);
    setTabOrder(btnDefault, btnOK);
    setTabOrder(btnOK, btnCancel);

    // Connections come last because they take the control pointers that the Build methods set;
    // before those run, the pointers are null.
    ConnectHandlers();
    ConnectProfileHandlers();
}

void TSettingForm::BuildGeneralPage()
{
    tabGeneral = Named(new QWidget, QStringLiteral("tabGeneral"), QStringLiteral("General"));
    // The spaces widen the tab captions.
    pgcSetting->addTab(tabGeneral, QStringLiteral("     General     "));

    labOutputDir =
        MakeLabel(tabGeneral, QStringLiteral("labOutputDir"), QStringLiteral("Default Output Path:"), 8, 19, 110);
    edtOutputDir =
        Named(new QLineEdit(tabGeneral), QStringLiteral("edtOutputDir"), QStringLiteral("Default Output Path:"));
    edtOutputDir->setGeometry(112, 16, 225, 21);
    // The buddy ties the label to the edit it names.
    labOutputDir->setBuddy(edtOutputDir);

    sbtnBrowse = Named(new QToolButton(tabGeneral), QStringLiteral("sbtnBrowse"),
                       QStringLiteral("Select the output directory."));
    sbtnBrowse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    sbtnBrowse->setToolTip(QStringLiteral("Select the output directory."));
    sbtnBrowse->setGeometry(344, 16, 23, 22);

    labSyn = MakeLabel(tabGeneral, QStringLiteral("labSyn"), QStringLiteral("Synchronization Mode:"), 11, 59, 122);
    cmbSyn = Named(new QComboBox(tabGeneral), QStringLiteral("cmbSyn"), QStringLiteral("Synchronization Mode:"));
    cmbSyn->setEditable(false);
    // The item positions are the stored synMode values: 0 Auto, 1 Force Mode, 2 Progressive Mode.
    cmbSyn->addItems({QStringLiteral("Auto"), QStringLiteral("Force Mode"), QStringLiteral("Progressive Mode")});
    cmbSyn->setGeometry(124, 56, 245, 21);
    labSyn->setBuddy(cmbSyn);

    Bevel1 = Named(new QFrame(tabGeneral), QStringLiteral("Bevel1"), QString());
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    // A 2-pixel sunken line that separates the path and mode settings from the check boxes. It
    // gets an empty accessible name.
    Bevel1->setGeometry(8, 88, 369, 2);

    chkOpenDir = MakeCheckBox(tabGeneral, QStringLiteral("chkOpenDir"),
                              QStringLiteral("Open the output directory when the task is completed. "), 24, 128);
    chkExit = MakeCheckBox(tabGeneral, QStringLiteral("chkExit"),
                           QStringLiteral("Exit the program when the task is completed."), 24, 160);
    chkTurnoff = MakeCheckBox(tabGeneral, QStringLiteral("chkTurnoff"),
                              QStringLiteral("Turn off the computer when the task is completed."), 24, 192);

    gpbOverwrite = Named(new QGroupBox(QStringLiteral("Output File Overwrite"), tabGeneral),
                         QStringLiteral("gpbOverwrite"), QStringLiteral("Output File Overwrite"));
    gpbOverwrite->setGeometry(16, 240, 353, 105);
    // Both radio buttons share the group box as parent, so Qt's auto-exclusivity lets only one be
    // checked.
    rdbOverWrite = Named(new QRadioButton(QStringLiteral("Overwrite"), gpbOverwrite), QStringLiteral("rdbOverWrite"),
                         QStringLiteral("Overwrite"));
    rdbOverWrite->move(24, 32);
    rdbOverWrite->adjustSize();
    rdbRename = Named(new QRadioButton(QStringLiteral("Not overwrite (Rename to <Filename> + Index"), gpbOverwrite),
                      QStringLiteral("rdbRename"), QStringLiteral("Not overwrite (Rename to <Filename> + Index"));
    rdbRename->move(24, 67);
    rdbRename->adjustSize();

    labSimultaneous = Named(new QLabel(QStringLiteral("Simultaneous conversions:"), tabGeneral),
                            QStringLiteral("labSimultaneous"), QString());
    labSimultaneous->move(16, 363);
    labSimultaneous->adjustSize();
    speSimultaneous =
        Named(new QSpinBox(tabGeneral), QStringLiteral("speSimultaneous"), QStringLiteral("Simultaneous conversions:"));
    // QSpinBox clamps any value set later into 1..kMaxSimultaneous.
    speSimultaneous->setRange(1, PreferenceKeys::kMaxSimultaneous);
    // The spin box starts 8 pixels after the label's measured width, so it follows the label when
    // the font is wider.
    speSimultaneous->setGeometry(labSimultaneous->x() + labSimultaneous->width() + 8, 360, 56, 21);
    labSimultaneous->setBuddy(speSimultaneous);

    // These are the starting states until LoadPreferences shows stored values.
    chkOpenDir->setChecked(true);
    rdbOverWrite->setChecked(true);
}

void TSettingForm::BuildProfilesPage()
{
    tabProfiles = Named(new QWidget, QStringLiteral("tabProfiles"), QStringLiteral("Profiles"));
    pgcSetting->addTab(tabProfiles, QStringLiteral("     Profiles     "));

    cmbProfile = Named(new QComboBox(tabProfiles), QStringLiteral("cmbProfile"), QStringLiteral("Profile"));
    cmbProfile->setEditable(false);
    cmbProfile->setGeometry(8, 7, 283, 21);
    // With the default width of 75, the button spans x 298..373 next to the 283-wide combo box.
    btnSaveAs = MakeButton(tabProfiles, QStringLiteral("btnSaveAs"), QStringLiteral("&Save as..."), 298, 4);

    ScrollBox1 = Named(new QScrollArea(tabProfiles), QStringLiteral("ScrollBox1"), QStringLiteral("Profile Detail"));
    ScrollBox1->setGeometry(8, 36, 366, 373);
    // The inner widget is resized to the area's width, and the horizontal bar stays off because
    // the 362-pixel editors fit in the 366-pixel area.
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    EditorSectionStack sections(ScrollBox1);
    sections.Add(panVideo, btnVideo, vleVideo, QStringLiteral("panVideo"), QStringLiteral("Video"),
                 QStringLiteral("btnVideo"), QStringLiteral("vleVideo"), VideoPlaceholderRows());
    sections.Add(panAudio, btnAudio, vleAudio, QStringLiteral("panAudio"), QStringLiteral("Audio"),
                 QStringLiteral("btnAudio"), QStringLiteral("vleAudio"), AudioPlaceholderRows());
    sections.Add(panAdvanced, btnAdvanced, vleAdvanced, QStringLiteral("panAdvanced"), QStringLiteral("Advanced"),
                 QStringLiteral("btnAdvanced"), QStringLiteral("vleAdvanced"), AdvancedPlaceholderRows());
    sections.Finish();
    for (TValueListEditor* editor : {vleVideo, vleAudio, vleAdvanced}) {
        // The two columns, 160 + 200 = 360 pixels, fit inside the editor's fixed 362-pixel width.
        editor->setFixedWidth(362);
        editor->setColumnWidth(0, 160);
        editor->setColumnWidth(1, 200);
    }

    // Kept for the profile's description; the dialog never shows it.
    memDescription = Named(new QPlainTextEdit(QStringLiteral("Description:"), tabProfiles),
                           QStringLiteral("memDescription"), QStringLiteral("Description:"));
    // The geometry overlaps the bottom of the scroll area, which does not matter while the edit is
    // hidden.
    memDescription->setGeometry(9, 355, 362, 54);
    memDescription->hide();
}

void TSettingForm::BuildButtonRow()
{
    // OK spans x 208..283 and Cancel spans x 296..371, inside the 391-wide dialog and below the
    // page area.
    btnDefault = MakeButton(this, QStringLiteral("btnDefault"), QStringLiteral("&Load Default"), 16, 461, 89);
    btnOK = MakeButton(this, QStringLiteral("btnOK"), QStringLiteral("&OK"), 208, 461);
    btnCancel = MakeButton(this, QStringLiteral("btnCancel"), QStringLiteral("&Cancel"), 296, 461);
}
