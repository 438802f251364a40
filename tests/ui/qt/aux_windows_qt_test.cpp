// The About window's memo on Qt: the font it finds, and that it takes the user's edits.
#include "qt_widgets.h"
#include "window_fixture.h"

#include <QFontInfo>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using platform::qt::widget_of;

namespace {

class AuxWindowsQt : public test::Windows {};

TEST_F(AuxWindowsQt, TheAboutWindowsMemoIsInTheStandInForArialAndEditable)
{
    auto* memo = static_cast<QPlainTextEdit*>(widget_of(Form3->Memo1));
    // fontconfig's metric stand-in for Arial
    EXPECT_EQ(QFontInfo(memo->font()).family(), "Liberation Sans");
    EXPECT_FALSE(memo->isReadOnly());
}

} // namespace
