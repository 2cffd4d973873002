// Builds the main window's controls: tool bar, task area with the bottom panels and
// the welcome panel, the "<>" handle, and the profile column with the preview pane.
#include "app/TMainForm.h"

#include "app/SplitterHandle.h"
#include "app/ToolbarIcons.h"
#include "app/WelcomeColours.h"
#include "app/WelcomePanel.h"
#include "common/QtColours.h"
#include "common/SectionHeader.h"
#include "preview/TDSTrackBar.h"
#include "preview/TFilterGraph.h"
#include "preview/TVideoWindow.h"
#include "profiles/EditorSections.h"
#include "profiles/TValueListEditor.h"
#include "tasks/TaskListView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Places a caption at fixed coordinates and sizes it to its text. Callers keep the pointer only
// when it must become the buddy of a control or value label.
QLabel* PlaceLabel(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// A label that shows a value. Assistive technology reads the value as its name (a
// fixed accessible name would hide it); `caption`, the label beside it, names it
// through the labelled-by relation.
QLabel* ValueLabel(QWidget* parent, const QString& objectName, const QString& text, QLabel* caption)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    if (caption)
        caption->setBuddy(label);
    return label;
}

QPushButton* NamedButton(QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    // The accessible name drops the '&' that marks the mnemonic, so "&Setting" is read as
    // "Setting".
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return button;
}

// Only the object name is set; the shape stays QFrame's default of no frame, so these panels draw
// no border.
QFrame* NamedFrame(QWidget* parent, const QString& objectName)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(objectName);
    return frame;
}

// Room kept free right of the welcome steps.
constexpr int kStepsMargin = 8;

// The font of this family and pixel size, made smaller where this desktop's stand-in
// for the family is wider than the design's, until the longest text fits the width.
QFont FontToFit(const QString& family, int pixelSize, const QStringList& texts, int width)
{
    QFont font(family);
    // Steps down one pixel at a time from the design size. Example: at 17 pixels with the widest
    // step 340 pixels wide against 330, 16 is tried next. At 10 pixels the loop returns whatever
    // the width, so it always ends.
    for (int size = pixelSize;; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& text : texts)
            widest = std::max(widest, metrics.horizontalAdvance(text));
        if (widest <= width || size <= 10)
            return font;
    }
}

}  // namespace

void TMainForm::BuildToolBar()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setAccessibleName(QStringLiteral("Tool Bar"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    // Icons of 48 pixels in 56 by 54 buttons; the 75-pixel bar with 5-pixel margins leaves room
    // for them.
    Toolbar1->setIconSize(QSize(48, 48));
    Toolbar1->setFixedHeight(75);
    Toolbar1->setContentsMargins(5, 5, 5, 5);
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, Toolbar1);

    // Creates each tool button into the member passed by reference, so one helper fills every tbtn
    // pointer. The tooltip and the accessible name share the hint text.
    auto add = [this](QToolButton*& button, const QString& name, const QString& hint, ToolbarIcon icon) {
        button = new QToolButton(Toolbar1);
        button->setObjectName(name);
        button->setToolTip(hint);
        button->setAccessibleName(hint);
        button->setIcon(MakeToolbarIcon(icon));
        button->setIconSize(QSize(48, 48));
        button->setFixedSize(56, 54);
        button->setAutoRaise(true);
        Toolbar1->addWidget(button);
    };
    add(tbtnAddFile, QStringLiteral("tbtnAddFile"), QStringLiteral("Add Video Files"), ToolbarIcon::AddFiles);
    add(tbtnAddDir, QStringLiteral("tbtnAddDir"), QStringLiteral("Add Directory"), ToolbarIcon::AddDirectory);
    Toolbar1->addSeparator();
    add(tbtnUp, QStringLiteral("tbtnUp"), QStringLiteral("Move Up"), ToolbarIcon::MoveUp);
    add(tbtnDown, QStringLiteral("tbtnDown"), QStringLiteral("Move Down"), ToolbarIcon::MoveDown);
    add(tbtnRemove, QStringLiteral("tbtnRemove"), QStringLiteral("Remove"), ToolbarIcon::Remove);
    add(tbtnClear, QStringLiteral("tbtnClear"), QStringLiteral("Clear"), ToolbarIcon::Clear);
    Toolbar1->addSeparator();
    add(tbtnStart, QStringLiteral("tbtnStart"), QStringLiteral("Start"), ToolbarIcon::Start);
    add(tbtnStop, QStringLiteral("tbtnStop"), QStringLiteral("Stop"), ToolbarIcon::Stop);
    Toolbar1->addSeparator();
    add(tbtnSetting, QStringLiteral("tbtnSetting"), QStringLiteral("Settings"), ToolbarIcon::Settings);
    Toolbar1->addSeparator();
    add(tbtnAbout, QStringLiteral("tbtnAbout"), QStringLiteral("About"), ToolbarIcon::About);
    add(tbtnHelp, QStringLiteral("tbtnHelp"), QStringLiteral("Help"), ToolbarIcon::Help);

    // Only adding, settings, about and help are usable at first; the task and run buttons start
    // disabled.
    for (QToolButton* b : {tbtnUp, tbtnDown, tbtnRemove, tbtnClear, tbtnStart, tbtnStop})
        b->setEnabled(false);
}

void TMainForm::BuildTaskArea()
{
    panMain = NamedFrame(this, QStringLiteral("panMain"));
    // The bottom panel spans the whole task area; the 10-pixel margin and the list
    // share the space above it.
    auto* column = new QVBoxLayout(panMain);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Stretch 1 gives the row all the height left after the fixed 77-pixel bottom panel.
    column->addLayout(row, 1);

    panLeft = NamedFrame(panMain, QStringLiteral("panLeft"));
    panLeft->setFixedWidth(10);
    row->addWidget(panLeft);

    ltvTask = new TaskListView(panMain);
    row->addWidget(ltvTask, 1);

    // The context menu is a child of the list, so it is destroyed with it. Its actions are only
    // created and named here; nothing is connected to them in this method.
    ppmTask = new QMenu(ltvTask);
    ppmTask->setObjectName(QStringLiteral("ppmTask"));
    Open1 = ppmTask->addAction(QStringLiteral("Open"));
    Open1->setObjectName(QStringLiteral("Open1"));
    ppmTask->addSeparator()->setObjectName(QStringLiteral("N1"));
    AddFiles1 = ppmTask->addAction(QStringLiteral("Add Files..."));
    AddFiles1->setObjectName(QStringLiteral("AddFiles1"));
    AddDirectorys1 = ppmTask->addAction(QStringLiteral("Add Directorys..."));
    AddDirectorys1->setObjectName(QStringLiteral("AddDirectorys1"));
    ppmTask->addSeparator()->setObjectName(QStringLiteral("N2"));
    Remove1 = ppmTask->addAction(QStringLiteral("Remove"));
    Remove1->setObjectName(QStringLiteral("Remove1"));
    Clear1 = ppmTask->addAction(QStringLiteral("Clear"));
    Clear1->setObjectName(QStringLiteral("Clear1"));

    panBottom = NamedFrame(panMain, QStringLiteral("panBottom"));
    panBottom->setFixedHeight(77);
    column->addWidget(panBottom);

    // Both fill panBottom and panMain, so they can run only once these exist, at the end of this
    // method.
    BuildBottomPanels();
    BuildWelcomePanel();
}

void TMainForm::BuildBottomPanels()
{
    // Both panels lie in the same place; only one shows at a time. Their controls are
    // placed by coordinates because FormResize moves them by fixed offsets.
    panBottomCenter = NamedFrame(panBottom, QStringLiteral("panBottomCenter"));
    panBottomCenter->setGeometry(0, 0, 607, 77);
    QLabel* profileCaption = PlaceLabel(panBottomCenter, QStringLiteral("Profile:"), 8, 14);
    cmbProfile = new QComboBox(panBottomCenter);
    // A combo box reads its current item as its name here; its label names it.
    profileCaption->setBuddy(cmbProfile);
    cmbProfile->setObjectName(QStringLiteral("cmbProfile"));
    cmbProfile->setAccessibleName(QStringLiteral("Profile:"));
    cmbProfile->setEditable(false);
    cmbProfile->setGeometry(74, 10, 450, 22);
    bbtnSetting = NamedButton(panBottomCenter, QStringLiteral("bbtnSetting"), QStringLiteral("&Setting"));
    bbtnSetting->setGeometry(517, 9, 80, 25);

    QLabel* outputCaption = PlaceLabel(panBottomCenter, QStringLiteral("Output Path:"), 8, 47);
    edtOutputdir = new QLineEdit(panBottomCenter);
    outputCaption->setBuddy(edtOutputdir);
    edtOutputdir->setObjectName(QStringLiteral("edtOutputdir"));
    edtOutputdir->setAccessibleName(QStringLiteral("Output Path:"));
    edtOutputdir->setGeometry(75, 43, 354, 22);
    bbtnBrowser = NamedButton(panBottomCenter, QStringLiteral("bbtnBrowser"), QStringLiteral("&Browse"));
    bbtnBrowser->setGeometry(432, 42, 80, 25);
    bbtnOpen = NamedButton(panBottomCenter, QStringLiteral("bbtnOpen"), QStringLiteral("&Open"));
    bbtnOpen->setGeometry(517, 42, 80, 25);

    panBottomLeft = NamedFrame(panBottom, QStringLiteral("panBottomLeft"));
    panBottomLeft->setGeometry(0, 0, 607, 77);
    // The caption is placed on the same row and handed straight to ValueLabel, which makes the
    // value its buddy.
    labConvertingFile = ValueLabel(panBottomLeft, QStringLiteral("labConvertingFile"), QStringLiteral("No File"),
                                   PlaceLabel(panBottomLeft, QStringLiteral("Converting:"), 8, 4));
    // Values start at x 115 on their caption's row. The remaining time shares row 22 with the
    // elapsed time, with its caption at x 220 and its value at x 330.
    labConvertingFile->setGeometry(115, 4, 230, 14);
    labElapsed = ValueLabel(panBottomLeft, QStringLiteral("labElapsed"), QStringLiteral("00:00:00"),
                            PlaceLabel(panBottomLeft, QStringLiteral("Time Elapsed:"), 8, 22));
    labElapsed->setGeometry(115, 22, 80, 14);
    labRemaining = ValueLabel(panBottomLeft, QStringLiteral("labRemaining"), QStringLiteral("00:00:00"),
                              PlaceLabel(panBottomLeft, QStringLiteral("Time Remaining:"), 220, 22));
    labRemaining->setGeometry(330, 22, 80, 14);

    QLabel* currentCaption = PlaceLabel(panBottomLeft, QStringLiteral("Current Progress:"), 8, 40);
    pgbCurrent = new QProgressBar(panBottomLeft);
    pgbCurrent->setObjectName(QStringLiteral("pgbCurrent"));
    pgbCurrent->setAccessibleName(QStringLiteral("Current Progress:"));
    // Range 0 to 100 with the bar's own text hidden; the percentage is shown by the label to its
    // right instead.
    pgbCurrent->setRange(0, 100);
    pgbCurrent->setValue(0);
    pgbCurrent->setTextVisible(false);
    pgbCurrent->setGeometry(115, 40, 457, 14);
    labCurProgress = ValueLabel(panBottomLeft, QStringLiteral("labCurProgress"), QStringLiteral("0%"), currentCaption);
    labCurProgress->setGeometry(580, 40, 27, 14);

    QLabel* totalCaption = PlaceLabel(panBottomLeft, QStringLiteral("Total Progress:"), 8, 58);
    pgbTotal = new QProgressBar(panBottomLeft);
    pgbTotal->setObjectName(QStringLiteral("pgbTotal"));
    pgbTotal->setAccessibleName(QStringLiteral("Total Progress:"));
    pgbTotal->setRange(0, 100);
    pgbTotal->setValue(0);
    pgbTotal->setTextVisible(false);
    pgbTotal->setGeometry(115, 58, 457, 14);
    labTotalProgress =
        ValueLabel(panBottomLeft, QStringLiteral("labTotalProgress"), QStringLiteral("0%"), totalCaption);
    labTotalProgress->setGeometry(580, 58, 27, 14);
    // The two percentages have 27 pixels at the panel's edge; "100%" must fit in them.
    for (QLabel* percent : {labCurProgress, labTotalProgress}) {
        // A 10-pixel font with no indent or margin, so all 27 pixels go to the text.
        QFont small = percent->font();
        small.setPixelSize(10);
        percent->setFont(small);
        percent->setIndent(0);
        percent->setMargin(0);
    }
}

void TMainForm::BuildWelcomePanel()
{
    // Placed at 40,60 over the task list, which was added to panMain earlier. The raise() at the
    // end keeps the panel above the list.
    panbg = new WelcomePanel(panMain);
    panbg->setGeometry(40, 60, 568, 336);

    QFont titleFont(QStringLiteral("Arial Black"));
    titleFont.setPixelSize(31);
    titleFont.setWeight(QFont::Black);
    // The shadow is created first and sits 2 pixels right and down from the title. The title, a
    // later sibling, therefore draws on top of it.
    labTitleShadow = new QLabel(panbg);
    labTitleShadow->setObjectName(QStringLiteral("labTitleShadow"));
    labTitleShadow->setFont(titleFont);
    panbg->Colour(labTitleShadow, WelcomePanel::Text::TitleShadow);
    labTitleShadow->setGeometry(242, 22, 320, 44);
    labTitle = new QLabel(panbg);
    labTitle->setObjectName(QStringLiteral("labTitle"));
    labTitle->setFont(titleFont);
    panbg->Colour(labTitle, WelcomePanel::Text::Title);
    labTitle->setGeometry(240, 20, 320, 44);

    const QStringList steps = {QStringLiteral("1. Add unlimited videos to the list."),
                               QStringLiteral("2. Specify the output profile and Path."),
                               QStringLiteral("3. Click on the \"Start\" button.")};
    constexpr int kStepsLeft = 230;
    // Width available to the steps: 568 panel width minus 230 left minus 8 margin gives 330 pixels
    // for the longest step.
    const QFont stepFont =
        FontToFit(QStringLiteral("MS Reference Sans Serif"), 17, steps, panbg->width() - kStepsLeft - kStepsMargin);
    for (int i = 0; i < steps.size(); ++i) {
        auto* step = new QLabel(steps[i], panbg);
        step->setFont(stepFont);
        panbg->Colour(step, WelcomePanel::Text::Steps);
        // Steps are 40 pixels apart from y 100, giving rows at 100, 140 and 180. Each label spans
        // to the panel's right edge, while its font was fitted 8 pixels narrower.
        step->setGeometry(kStepsLeft, 100 + i * 40, panbg->width() - kStepsLeft, 26);
    }

    auto* picture = new QLabel(panbg);
    picture->setObjectName(QStringLiteral("imgWelcome"));
    picture->setPixmap(MakeWelcomePicture(200));
    picture->setGeometry(20, 40, 200, 200);
    picture->setAccessibleName(QStringLiteral("Clipvane"));

    // Created without text; only its position, colour and hand cursor are set here.
    labLink = new QLabel(panbg);
    labLink->setObjectName(QStringLiteral("labLink"));
    labLink->setCursor(Qt::PointingHandCursor);
    panbg->Colour(labLink, WelcomePanel::Text::Link);
    labLink->setGeometry(240, 290, 320, 20);
    panbg->raise();
}

void TMainForm::BuildProfileColumn()
{
    panSplitter = new SplitterHandle(this);

    panProfile = NamedFrame(this, QStringLiteral("panProfile"));
    // The profile column keeps a fixed 200 pixels whatever the window width.
    panProfile->setFixedWidth(200);
    auto* column = new QVBoxLayout(panProfile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Splitter1 = new QSplitter(Qt::Vertical, panProfile);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(4);
    // Neither child can collapse, so the profile box stays visible and the preview keeps its
    // 120-pixel minimum.
    Splitter1->setChildrenCollapsible(false);
    column->addWidget(Splitter1);

    gpbProfile = new QGroupBox(QStringLiteral("Profile Detail"), Splitter1);
    gpbProfile->setObjectName(QStringLiteral("gpbProfile"));
    auto* groupLayout = new QVBoxLayout(gpbProfile);
    groupLayout->setContentsMargins(2, 2, 2, 2);
    ProfileScrollBox = new QScrollArea(gpbProfile);
    ProfileScrollBox->setObjectName(QStringLiteral("ProfileScrollBox"));
    ProfileScrollBox->setWidgetResizable(true);
    ProfileScrollBox->setFrameShape(QFrame::NoFrame);
    ProfileScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    groupLayout->addWidget(ProfileScrollBox);

    EditorSectionStack sections(ProfileScrollBox);
    // The output section starts with three fixed rows: New Filename, Start Time and End Time. The
    // video, audio and advanced sections take theirs from the placeholder-row functions.
    sections.Add(panOutput, btnOutput, vleOutput, QStringLiteral("panOutput"), QStringLiteral("Output"),
                 QStringLiteral("btnOutput"), QStringLiteral("vleOutput"),
                 {QStringLiteral("New Filename"), QStringLiteral("Start Time"), QStringLiteral("End Time")});
    sections.Add(panVideo, btnVideo, vleVideo, QStringLiteral("panVideo"), QStringLiteral("Video"),
                 QStringLiteral("btnVideo"), QStringLiteral("vleVideo"), VideoPlaceholderRows());
    sections.Add(panAudio, btnAudio, vleAudio, QStringLiteral("panAudio"), QStringLiteral("Audio"),
                 QStringLiteral("btnAudio"), QStringLiteral("vleAudio"), AudioPlaceholderRows());
    sections.Add(panAdvanced, btnAdvanced, vleAdvanced, QStringLiteral("panAdvanced"), QStringLiteral("Advanced"),
                 QStringLiteral("btnAdvanced"), QStringLiteral("vleAdvanced"), AdvancedPlaceholderRows());
    sections.Finish();
    for (TValueListEditor* editor : {vleOutput, vleVideo, vleAudio, vleAdvanced}) {
        // The editors take the column's width, however narrow; they never widen the box.
        editor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        editor->setMinimumWidth(0);
    }

    // The preview pane must be built first, because it becomes the splitter's second child.
    // Stretch 1 on the profile box gives it all extra height, and 300 to 177 is the starting
    // split.
    BuildPreviewPane();
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setSizes({300, 177});
}

void TMainForm::BuildPreviewPane()
{
    panPreview = NamedFrame(Splitter1, QStringLiteral("panPreview"));
    // This 120-pixel minimum is what the non-collapsible splitter keeps for the preview.
    panPreview->setMinimumHeight(120);
    auto* column = new QVBoxLayout(panPreview);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* videoRow = new QHBoxLayout;
    videoRow->setSpacing(0);
    VideoWindow1 = new TVideoWindow(panPreview);
    VideoWindow1->setAccessibleName(QStringLiteral("Preview"));
    videoRow->addWidget(VideoWindow1, 1);
    // A fixed 10-pixel strip right of the video, matching the one left of the task list.
    panRight1 = NamedFrame(panPreview, QStringLiteral("panRight1"));
    panRight1->setFixedWidth(10);
    videoRow->addWidget(panRight1);
    column->addLayout(videoRow, 1);

    panPreviewButton = NamedFrame(panPreview, QStringLiteral("panPreviewButton"));
    // The height is 54 pixels: the 21-pixel track bar at the top, then the stretch. The buttons
    // are placed by coordinates at y 26 with height 22, so they end at 48.
    panPreviewButton->setFixedHeight(54);
    column->addWidget(panPreviewButton);

    TrackBar = new TDSTrackBar(panPreviewButton);
    TrackBar->setAccessibleName(QStringLiteral("Seek"));
    TrackBar->setFixedHeight(21);
    TrackBar->SetThumbLength(10);
    auto* strip = new QVBoxLayout(panPreviewButton);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(TrackBar);
    strip->addStretch(1);

    // Buttons are placed by coordinates in the strip, outside its layout, below the track bar.
    // Their lefts of 9, 48 and 87 step by the 39-pixel width, so the buttons touch.
    auto addSpeedButton = [this](QPushButton*& button, const QString& name, const QString& hint, ToolbarIcon icon,
                                 int left) {
        button = new QPushButton(panPreviewButton);
        button->setObjectName(name);
        button->setToolTip(hint);
        button->setAccessibleName(hint);
        button->setIcon(MakeToolbarIcon(icon));
        button->setIconSize(QSize(16, 16));
        button->setFlat(true);
        button->setGeometry(left, 26, 39, 22);
    };
    addSpeedButton(sbtnPlay, QStringLiteral("sbtnPlay"), QStringLiteral("Play"), ToolbarIcon::Play, 9);
    addSpeedButton(sbtnPause, QStringLiteral("sbtnPause"), QStringLiteral("Pause / Resume"), ToolbarIcon::Pause, 48);
    addSpeedButton(sbtnStop, QStringLiteral("sbtnStop"), QStringLiteral("Stop"), ToolbarIcon::PreviewStop, 87);
    // Two buttons are called "Stop" on screen; heard without the picture, this one is
    // told from the run's.
    sbtnStop->setAccessibleName(QStringLiteral("Stop Preview"));
    // No caption stands beside the time; its description says what the value is.
    labPreviewTime =
        ValueLabel(panPreviewButton, QStringLiteral("labPreviewTime"), QStringLiteral("00:00:00"), nullptr);
    labPreviewTime->setAccessibleDescription(QStringLiteral("Preview Time"));
    // Starts at x 136, 10 pixels past the stop button's right edge at 87 + 39 = 126.
    labPreviewTime->setGeometry(136, 29, 57, 13);

    // The filter graph is owned by the main window, not by the preview pane, and has no place in
    // any layout.
    FilterGraph = new TFilterGraph(this);
}
