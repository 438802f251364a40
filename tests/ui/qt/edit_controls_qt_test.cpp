// The edit controls on Qt: how often the widget is touched.
#include "platform/Controls.h"
#include "qt_widgets.h"
#include "support.h"
#include "test_form.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace std::chrono_literals;

namespace {

TEST(EditOnQt, ManyWritesAFrameRepaintOnce)
{
    auto form = std::make_unique<TTestForm>();
    form->Show();
    int changes = 0;
    form->Edit1->OnChange = [&](TObject*) { ++changes; };
    auto* widget = static_cast<QLineEdit*>(platform::qt::widget_of(form->Edit1));
    // Lets the events of showing the form run out before the counter below is connected, so they
    // are not counted.
    QTest::qWait(50);
    int widget_changes = 0;
    QObject::connect(widget, &QLineEdit::textChanged, [&] { ++widget_changes; });
    for (int i = 0; i < 1000; ++i)
        form->Edit1->Text = std::to_string(i);
    EXPECT_EQ(changes, 1000);
    // No events have run since the loop, so the widget has yet to hear of the writes, though
    // OnChange has already run for each.
    EXPECT_EQ(widget_changes, 0);
    // QTest::qWait runs the event loop, and with it the delayed update, which carries just the
    // last text.
    ASSERT_TRUE(test::eventually([&] { return widget->text() == "999"; }, 2s, [] { QTest::qWait(5); }));
    EXPECT_EQ(widget_changes, 1);
}

} // namespace
