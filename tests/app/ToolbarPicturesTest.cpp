// The pictures of the tool bar and of the preview's buttons: the program's own, drawn
// sharp at any size, and greyed on a disabled button.
#include "app/TMainForm.h"
#include "support/MainWindowFixture.h"

#include <QImage>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// How far a pixel is from grey: the spread of its three components.
int Chroma(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    return std::max({r, g, b}) - std::min({r, g, b});
}

int CountPixels(const QImage& image, const std::function<bool(QRgb)>& counts)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += counts(image.pixel(x, y)) ? 1 : 0;
    return n;
}

int ColouredPixels(const QImage& image)
{
    return CountPixels(image, [](QRgb p) { return qAlpha(p) > 128 && Chroma(p) >= 60; });
}

int OpaquePixels(const QImage& image)
{
    return CountPixels(image, [](QRgb p) { return qAlpha(p) > 128; });
}

int MaxChroma(const QImage& image)
{
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                most = std::max(most, Chroma(image.pixel(x, y)));
    return most;
}

class ToolbarPictures : public MainWindowFixture {
protected:
    std::vector<QAbstractButton*> Buttons() const
    {
        return {form->tbtnAddFile, form->tbtnAddDir, form->tbtnUp,    form->tbtnDown,    form->tbtnRemove,
                form->tbtnClear,   form->tbtnStart,  form->tbtnStop,  form->tbtnSetting, form->tbtnAbout,
                form->tbtnHelp,    form->sbtnPlay,   form->sbtnPause, form->sbtnStop};
    }
};

TEST_F(ToolbarPictures, EveryButtonShowsAColouredPictureDrawnAtTheSizeAsked)
{
    Start();
    for (QAbstractButton* button : Buttons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QIcon icon = button->icon();
        ASSERT_FALSE(icon.isNull());
        for (int size : {16, 48, 96, 192}) {
            // A picture of fixed size would come back at its own size, and larger
            // sizes scaled up from it; these are rendered at each size.
            const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
            ASSERT_EQ(image.size(), QSize(size, size)) << size;
            EXPECT_GE(OpaquePixels(image), size * size / 10) << size;
            EXPECT_GE(MaxChroma(image), 60) << size;
        }
    }
}

TEST_F(ToolbarPictures, EachButtonHasAPictureOfItsOwn)
{
    Start();
    std::vector<QImage> seen;
    for (QAbstractButton* button : Buttons()) {
        const QImage image = button->icon().pixmap(QSize(48, 48), 1.0).toImage();
        for (const QImage& other : seen)
            EXPECT_NE(image, other) << button->objectName().toStdString();
        seen.push_back(image);
    }
}

TEST_F(ToolbarPictures, ADisabledButtonShowsItsPictureGreyed)
{
    TMainForm& main = Start();
    main.show();
    // At start the list is empty: "Move Up" and its neighbours are disabled, "Add Video
    // Files" is not.
    ASSERT_TRUE(main.tbtnAddFile->isEnabled());
    ASSERT_FALSE(main.tbtnUp->isEnabled());
    for (QAbstractButton* button : Buttons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QSize size = button->iconSize();
        const QImage normal = button->icon().pixmap(size, 1.0, QIcon::Normal).toImage();
        const QImage disabled = button->icon().pixmap(size, 1.0, QIcon::Disabled).toImage();
        EXPECT_NE(normal, disabled);
        EXPECT_LE(MaxChroma(disabled), 12);
    }
    // What the buttons paint: colour on an enabled one, grey on a disabled one.
    EXPECT_GE(ColouredPixels(main.tbtnAddFile->grab().toImage()), 100);
    EXPECT_LE(MaxChroma(main.tbtnUp->grab().toImage()), 12);
    main.tbtnUp->setEnabled(true);
    EXPECT_GE(ColouredPixels(main.tbtnUp->grab().toImage()), 100);
}

}  // namespace
