// The task list's header and the welcome panel under the standard light palette and
// under a dark one: the colours given for them stay, and every text stands out from
// what it is painted on.
#include "app/TMainForm.h"
#include "app/WelcomeColours.h"
#include "app/WelcomePanel.h"
#include "profiles/TValueListEditor.h"
#include "common/Contrast.h"
#include "common/QtColours.h"
#include "support/MainWindowFixture.h"
#include "support/PaletteLook.h"
#include "tasks/TaskListView.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr Rgb kHeaderGrey{0xF3, 0xF3, 0xF3};

// The palette the program starts under; or the dark one given to the window while it
// shows, as a change of the desktop's palette reaches it.
enum class Palette { StandardLight, Dark, DarkAfterStart };

class PaletteContrast : public MainWindowFixture, public ::testing::WithParamInterface<Palette> {
protected:
    void SetUp() override
    {
        standard_ = QApplication::palette();
        if (GetParam() == Palette::Dark)
            QApplication::setPalette(DarkPalette());
        TMainForm& main = Start();
        main.show();
        if (GetParam() == Palette::DarkAfterStart)
            main.setPalette(DarkPalette());
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        QApplication::setPalette(standard_);
    }

    QPalette standard_;
};

TEST_P(PaletteContrast, HeaderCaptionsReadOnTheLightGreyHeader)
{
    QHeaderView* header = form->ltvTask->header();
    const QImage image = header->grab().toImage();
    for (int section = 0; section < TaskListView::kShownColumns; ++section) {
        SCOPED_TRACE(header->model()->headerData(section, Qt::Horizontal).toString().toStdString());
        const QRect area(header->sectionViewportPosition(section), 0, header->sectionSize(section), header->height());
        // The section's right end is the dividing line, its lower right corner plain grey.
        EXPECT_EQ(PixelAt(image, area.bottomRight() - QPoint(3, 1)), kHeaderGrey);
        EXPECT_GE(StrongestContrast(image, area.adjusted(0, 0, -2, 0), kHeaderGrey), kSmallTextContrast);
    }
}

TEST_P(PaletteContrast, WelcomePanelShowsThePalettesWindowColourAndItsTextsReadOnIt)
{
    auto* panel = form->panbg;
    const Rgb background = ToRgb(panel->palette().color(panel->backgroundRole()));
    const QImage image = panel->grab().toImage();
    EXPECT_EQ(PixelAt(image, {5, 5}), background);
    // Whole in the task area the window starts with: no step is cut off at its side.
    EXPECT_TRUE(QRect(QPoint(), panel->parentWidget()->size()).contains(panel->geometry()));
    // The list's colour, under a dark palette too: no white block on a dark desktop.
    EXPECT_EQ(background, ToRgb(form->palette().color(QPalette::Base)));
    const WelcomeScheme& scheme = panel->Scheme();
    if (GetParam() == Palette::StandardLight) {
        // The texts keep their own colours where they read.
        EXPECT_EQ(scheme.title, kWelcomeTitle);
        EXPECT_EQ(scheme.titleShadow, kWelcomeTitleShadow);
        EXPECT_EQ(scheme.steps, kWelcomeSteps);
        EXPECT_EQ(scheme.link, kWelcomeLink);
    }

    struct Text {
        QLabel* label;
        Rgb colour;
        double contrast;
    };
    std::vector<Text> texts = {{form->labTitle, scheme.title, kLargeTextContrast},
                               {form->labLink, scheme.link, kSmallTextContrast}};
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        if (label->text().startsWith(QLatin1Char('1')) || label->text().startsWith(QLatin1Char('2')) ||
            label->text().startsWith(QLatin1Char('3')))
            texts.push_back({label, scheme.steps, kLargeTextContrast});
    }
    ASSERT_EQ(texts.size(), 5u);
    for (const Text& text : texts) {
        SCOPED_TRACE(text.label->text().toStdString());
        text.label->ensurePolished();
        const Rgb shown = ToRgb(text.label->palette().color(text.label->foregroundRole()));
        EXPECT_EQ(shown, text.colour);
        EXPECT_GE(ContrastRatio(shown, background), text.contrast);
        // The text is painted in that colour: somewhere in the label a pixel has it.
        const QRect area = text.label->geometry();
        bool found = false;
        for (int y = area.top(); y <= area.bottom() && !found; ++y)
            for (int x = area.left(); x <= area.right() && !found; ++x)
                found = PixelAt(image, {x, y}) == shown;
        EXPECT_TRUE(found);
        // Whole: the text fits its label, and the label the panel.
        EXPECT_LE(text.label->fontMetrics().horizontalAdvance(text.label->text()), area.width());
        EXPECT_TRUE(panel->rect().contains(area));
    }
}

TEST_P(PaletteContrast, ProfileEditorsCurrentRowReads)
{
    TValueListEditor* editor = form->vleVideo;
    const int row = editor->AppendRow(QStringLiteral("Frame Rate"), QStringLiteral("25"));
    editor->SetCurrentRow(row);
    editor->resize(200, (row + 1) * 18 + 1);
    const QImage image = editor->viewport()->grab().toImage();
    for (int column : {0, 1}) {
        SCOPED_TRACE(column == 0 ? "key" : "value");
        const QRect cell = editor->visualRect(editor->model()->index(row, column)).adjusted(0, 0, -1, -1);
        const Rgb background = PixelAt(image, cell.bottomRight() - QPoint(1, 1));
        if (column == 1)  // the key cell is focus blue while the editor has the focus
            EXPECT_EQ(background, ToRgb(form->palette().color(QPalette::Base)));
        EXPECT_GE(StrongestContrast(image, cell, background), kSmallTextContrast);
    }
}

std::string PaletteName(const ::testing::TestParamInfo<Palette>& info)
{
    switch (info.param) {
    case Palette::StandardLight: return "StandardLight";
    case Palette::Dark: return "Dark";
    case Palette::DarkAfterStart: return "DarkAfterStart";
    }
    return "";
}

TEST_P(PaletteContrast, WelcomePanelFollowsALightPaletteChosenWhileItShows)
{
    // A warm light window colour on which the texts read: the panel takes it.
    QPalette warm = standard_;
    warm.setColor(QPalette::Base, QColor(0xFF, 0xFB, 0xF0));
    form->setPalette(warm);
    EXPECT_EQ(ToRgb(form->panbg->palette().color(QPalette::Window)), (Rgb{0xFF, 0xFB, 0xF0}));
    EXPECT_EQ(PixelAt(form->panbg->grab().toImage(), {5, 5}), (Rgb{0xFF, 0xFB, 0xF0}));
}

INSTANTIATE_TEST_SUITE_P(, PaletteContrast,
                         ::testing::Values(Palette::StandardLight, Palette::Dark, Palette::DarkAfterStart),
                         PaletteName);

// The welcome panel's colours for a few palettes: the fixed ones where they read on
// the palette's window colour, the palette's own where they do not.
TEST(WelcomeColours, KeepTheirOwnWhereTheyReadAndGiveWayToThePalettesElsewhere)
{
    const Rgb paleBlue{0x8A, 0xB4, 0xF8};
    const struct {
        const char* what;
        Rgb window, text, link;
        WelcomeScheme expected;
    } cases[] = {
        {"standard light",
         kWhite,
         kBlack,
         Rgb{0, 0, 255},
         {kWhite, kWelcomeTitle, kWelcomeTitleShadow, kWelcomeSteps, kWelcomeLink, kWelcomeLinkPressed}},
        {"warm light",
         Rgb{0xFF, 0xFB, 0xF0},
         kBlack,
         Rgb{0, 0, 255},
         {Rgb{0xFF, 0xFB, 0xF0}, kWelcomeTitle, kWelcomeTitleShadow, kWelcomeSteps, kWelcomeLink, kWelcomeLinkPressed}},
        // Dark: the black title and the dark blue link give way; the steps' blue reads.
        {"dark",
         Rgb{35, 35, 35},
         Rgb{235, 235, 235},
         paleBlue,
         {Rgb{35, 35, 35}, Rgb{235, 235, 235}, Mix(Rgb{35, 35, 35}, Rgb{235, 235, 235}, 0.25), kWelcomeSteps, paleBlue,
          Mix(Rgb{35, 35, 35}, paleBlue, 0.6)}},
        {"dark with an unreadable link colour",
         Rgb{35, 35, 35},
         Rgb{235, 235, 235},
         Rgb{0, 0, 255},
         {Rgb{35, 35, 35}, Rgb{235, 235, 235}, Mix(Rgb{35, 35, 35}, Rgb{235, 235, 235}, 0.25), kWelcomeSteps,
          Rgb{235, 235, 235}, Mix(Rgb{35, 35, 35}, Rgb{235, 235, 235}, 0.6)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseWelcomeColours(c.window, c.text, c.link), c.expected) << c.what;
}

}  // namespace
