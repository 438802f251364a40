// A horizontal slider drawn and paged as a native track bar.
#include "ui/qt/TrackBarWidget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <qdrawutil.h>

namespace platform::qt {

TrackBarWidget::TrackBarWidget(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void TrackBarWidget::setSelStart(int value)
{
    sel_start_ = value;
    update();
}

void TrackBarWidget::setSelEnd(int value)
{
    sel_end_ = value;
    update();
}

QRect TrackBarWidget::part(QStyle::SubControl control) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, control, this);
}

// The groove and its marks first, then the selection inside the groove's channel, then the
// handle over both: the selection lies under the handle, as a native track bar draws it.
void TrackBarWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove;
    if (tickPosition() != NoTicks)
        option.subControls |= QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    if (sel_end_ > sel_start_) {
        const QRect groove = part(QStyle::SC_SliderGroove);
        const QRect handle = part(QStyle::SC_SliderHandle);
        const int span = groove.width() - handle.width();
        const int left = groove.left() + handle.width() / 2;
        const int from = left + QStyle::sliderPositionFromValue(minimum(), maximum(), sel_start_, span);
        const int to = left + QStyle::sliderPositionFromValue(minimum(), maximum(), sel_end_, span);
        const auto [top, bottom] = channel_rows();
        painter.fillRect(QRect(from, top + 1, to - from, std::max(1, bottom - top - 1)),
            palette().color(QPalette::Highlight));
    }
    option.subControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    qDrawShadePanel(&painter, rect(), palette(), true, 1);
}

// The first and last rows of the channel the style draws, found by drawing the groove alone:
// each style places its channel differently inside the groove's rectangle.
std::pair<int, int> TrackBarWidget::channel_rows() const
{
    QImage groove(size(), QImage::Format_ARGB32_Premultiplied);
    groove.fill(Qt::transparent);
    QPainter painter(&groove);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    painter.end();
    const int column = width() / 2;
    int top = -1, bottom = -1;
    for (int row = 0; row < height(); ++row) {
        if (qAlpha(groove.pixel(column, row)) == 0)
            continue;
        if (top < 0)
            top = row;
        bottom = row;
    }
    if (top < 0)
        return {height() / 2 - 2, height() / 2 + 2};
    return {top, bottom};
}

// A press anywhere off the handle, on the tick marks or the border too, pages toward it as a
// press on the groove does; the style's own groove is only a few pixels high.
void TrackBarWidget::mousePressEvent(QMouseEvent* event)
{
    const QRect groove = part(QStyle::SC_SliderGroove);
    const QPoint at = event->position().toPoint();
    if (part(QStyle::SC_SliderHandle).contains(at) || groove.contains(at) || groove.isEmpty()) {
        QSlider::mousePressEvent(event);
        return;
    }
    const QPointF on_groove(std::clamp(at.x(), groove.left(), groove.right()), groove.center().y());
    QMouseEvent moved(event->type(), on_groove, mapToGlobal(on_groove), event->button(), event->buttons(),
        event->modifiers(), event->pointingDevice());
    QSlider::mousePressEvent(&moved);
    event->setAccepted(moved.isAccepted());
}

} // namespace platform::qt
