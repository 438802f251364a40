// The main window's looks on Qt: the fonts it finds, the slider's drawn selection and the edit
// boxes' own menus, read from Qt's widgets.
#include "qt_widgets.h"
#include "window_fixture.h"

#include <QAction>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <memory>

using platform::qt::widget_of;

namespace {

class MainWindowQt : public test::Windows {};

TEST_F(MainWindowQt, TheBoxesFontIsTheSystemsStandInForCourierNew)
{
    for (TControl* box : {static_cast<TControl*>(Form1->Edit1), static_cast<TControl*>(Form1->Edit2),
             static_cast<TControl*>(Form1->Memo1)}) {
        // fontconfig's metric stand-in for Courier New
        EXPECT_EQ(QFontInfo(widget_of(box)->font()).family(), "Liberation Mono");
    }
}

// The slider's marked range, 120 to 160, drawn in the highlight colour: its first and last
// columns are where the handle's centre stands at 120 and at 160 (the handle itself at the far
// left, off the range).
TEST_F(MainWindowQt, TheSlidersSelectionLiesUnderPositions120To160)
{
    auto* slider = static_cast<QSlider*>(widget_of(Form1->TrackBar1));
    auto handle_centre_at = [slider](int position) {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = option.sliderValue = position;
        option.tickPosition = slider->tickPosition();
        option.tickInterval = slider->tickInterval();
        option.subControls = QStyle::SC_SliderHandle;
        return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center().x();
    };
    Form1->TrackBar1->Position = 100;
    const QImage image = slider->grab().toImage();
    const QRgb band = slider->palette().color(QPalette::Highlight).rgb();
    int first = -1, last = -1, row_found = -1;
    for (int row = 0; row < image.height() && row_found < 0; ++row)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, row) == band) {
                if (first < 0)
                    row_found = row, first = x;
                if (row == row_found)
                    last = x;
            }
    ASSERT_GE(row_found, 0) << "no selection drawn";
    EXPECT_NEAR(first, handle_centre_at(120), 1);
    EXPECT_NEAR(last, handle_centre_at(160), 1);
}

// Whatever the user's locale, the edit boxes' own menus speak the window's language.
TEST_F(MainWindowQt, TheEditBoxesContextMenusAreRussian)
{
    struct Case {
        const char* name;
        std::unique_ptr<QMenu> menu;
    };
    Case cases[] = {
        {"Edit1", std::unique_ptr<QMenu>(static_cast<QLineEdit*>(widget_of(Form1->Edit1))->createStandardContextMenu())},
        {"Memo1", std::unique_ptr<QMenu>(static_cast<QPlainTextEdit*>(widget_of(Form1->Memo1))->createStandardContextMenu())},
        {"About's Memo1", std::unique_ptr<QMenu>(static_cast<QPlainTextEdit*>(widget_of(Form3->Memo1))->createStandardContextMenu())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int entries = 0;
        for (QAction* action : c.menu->actions()) {
            if (action->isSeparator())
                continue;
            ++entries;
            // The shortcut after the tab stays as the keys are labelled.
            const QString words = action->text().section('\t', 0, 0);
            SCOPED_TRACE(words.toStdString());
            EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; }));
            EXPECT_FALSE(std::any_of(words.begin(), words.end(), [](QChar c) { return c.script() == QChar::Script_Latin; }));
        }
        EXPECT_GE(entries, 6) << "Undo, Redo, Cut, Copy, Paste, Delete, Select All";
    }
}

} // namespace
