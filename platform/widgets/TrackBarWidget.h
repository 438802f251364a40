// A horizontal slider that also draws a selection range on its track (display only) and a
// sunken 3-D border, as the speed slider's layout asks.
#pragma once

#include <QSlider>

class TrackBarWidget : public QSlider {
    Q_OBJECT
    Q_PROPERTY(int selStart READ selStart WRITE setSelStart)
    Q_PROPERTY(int selEnd READ selEnd WRITE setSelEnd)

public:
    explicit TrackBarWidget(QWidget* parent = nullptr);

    int selStart() const { return sel_start_; }
    int selEnd() const { return sel_end_; }
    void setSelStart(int value);
    void setSelEnd(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int sel_start_ = 0;
    int sel_end_ = 0;
};
