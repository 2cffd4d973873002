// The task list's header and the welcome panel under the standard light palette and
// under a dark one: the colours given for them stay, and every text stands out from
// what it is painted on.
#include "app/TMainForm.h"
#include "app/WelcomeColours.h"
#include "common/Contrast.h"
#include "common/QtColours.h"
#include "support/MainWindowFixture.h"
#include "tasks/TaskListView.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr Rgb kHeaderGrey{0xF3, 0xF3, 0xF3};

QPalette DarkPalette()
{
    QPalette dark;
    const auto set = [&dark](QPalette::ColorRole role, QColor colour) { dark.setColor(role, colour); };
    set(QPalette::Window, QColor(53, 53, 53));
    set(QPalette::WindowText, QColor(235, 235, 235));
    set(QPalette::Base, QColor(35, 35, 35));
    set(QPalette::AlternateBase, QColor(45, 45, 45));
    set(QPalette::Text, QColor(235, 235, 235));
    set(QPalette::Button, QColor(53, 53, 53));
    set(QPalette::ButtonText, QColor(235, 235, 235));
    set(QPalette::Light, QColor(80, 80, 80));
    set(QPalette::Midlight, QColor(66, 66, 66));
    set(QPalette::Mid, QColor(40, 40, 40));
    set(QPalette::Dark, QColor(30, 30, 30));
    set(QPalette::Shadow, QColor(10, 10, 10));
    set(QPalette::Highlight, QColor(42, 130, 218));
    set(QPalette::HighlightedText, QColor(255, 255, 255));
    return dark;
}

Rgb PixelAt(const QImage& image, QPoint at)
{
    return ToRgb(QColor(image.pixel(at)));
}

// The highest contrast of any pixel of `area` against `background`: the core of the
// text's strokes, where no smoothing blends it with the background.
double StrongestContrast(const QImage& image, QRect area, Rgb background)
{
    double strongest = 1.0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            strongest = std::max(strongest, ContrastRatio(PixelAt(image, {x, y}), background));
    return strongest;
}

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

TEST_P(PaletteContrast, WelcomePanelKeepsItsColoursOnABackgroundTheyReadOn)
{
    QWidget* panel = form->panbg;
    const Rgb background = ToRgb(panel->palette().color(panel->backgroundRole()));
    const QImage image = panel->grab().toImage();
    EXPECT_EQ(PixelAt(image, {5, 5}), background);
    // Under the standard palette the panel shows its window colour, as it always has.
    if (GetParam() == Palette::StandardLight) {
        EXPECT_EQ(background, ToRgb(QApplication::palette().color(QPalette::Base)));
    }

    struct Text {
        QLabel* label;
        Rgb colour;
    };
    std::vector<Text> texts = {{form->labTitle, kWelcomeTitle}, {form->labLink, kWelcomeLink}};
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        if (label->text().startsWith(QLatin1Char('1')) || label->text().startsWith(QLatin1Char('2')) ||
            label->text().startsWith(QLatin1Char('3')))
            texts.push_back({label, kWelcomeSteps});
    }
    ASSERT_EQ(texts.size(), 5u);
    for (const Text& text : texts) {
        SCOPED_TRACE(text.label->text().toStdString());
        text.label->ensurePolished();
        const Rgb shown = ToRgb(text.label->palette().color(text.label->foregroundRole()));
        EXPECT_EQ(shown, text.colour);
        EXPECT_GE(ContrastRatio(shown, background), kLargeTextContrast);
        // The text is painted in that colour: somewhere in the label a pixel has it.
        const QRect area = text.label->geometry();
        bool found = false;
        for (int y = area.top(); y <= area.bottom() && !found; ++y)
            for (int x = area.left(); x <= area.right() && !found; ++x)
                found = PixelAt(image, {x, y}) == shown;
        EXPECT_TRUE(found);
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

// The background behind the welcome texts, for the window colours of a few palettes.
TEST(WelcomeBackground, IsTheWindowColourWhereTheTextsReadOnItAndWhiteElsewhere)
{
    const struct {
        Rgb window;
        Rgb expected;
    } cases[] = {
        {kWhite, kWhite},
        {Rgb{0xFF, 0xFB, 0xF0}, Rgb{0xFF, 0xFB, 0xF0}},  // a warm light window
        {Rgb{35, 35, 35}, kWhite},                       // dark: the black title vanishes
        {Rgb{0x1B, 0x5F, 0xFC}, kWhite},                 // blue: the link and the steps vanish
        {Rgb{0xE0, 0xE0, 0xE0}, kWhite},                 // grey: the steps' blue fades below 3:1
    };
    for (const auto& c : cases)
        EXPECT_EQ(WelcomeBackground(c.window), c.expected)
            << int(c.window.r) << "," << int(c.window.g) << "," << int(c.window.b);
}

}  // namespace
