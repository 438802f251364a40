/*
 * Paints the stock slider, then a selection band and a sunken border over it; the setters store a
 * bound and request a repaint.
 */
#include "platform/widgets/TrackBarWidget.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <qdrawutil.h>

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

void TrackBarWidget::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    QPainter painter(this);
    // Equal or reversed bounds draw no band.
    if (sel_end_ > sel_start_) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        // The handle's centre starts half a handle in and travels the groove's width less the
        // handle's: groove 200 wide at 0, handle 10, range 0 to 100, value 50 gives 5 + 95 = 100.
        int span = groove.width() - handle.width();
        int left = groove.left() + handle.width() / 2;
        int from = left + QStyle::sliderPositionFromValue(minimum(), maximum(), sel_start_, span);
        int to = left + QStyle::sliderPositionFromValue(minimum(), maximum(), sel_end_, span);
        // Drawn after the base slider, the band covers the handle where they overlap.
        QRect selection(from, groove.center().y() - 1, to - from, 3);
        painter.fillRect(selection, palette().color(QPalette::Highlight));
    }
    qDrawShadePanel(&painter, rect(), palette(), true, 1);
}
