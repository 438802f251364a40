// A box of several lines that gives the characters it shows as they are, to the program, the
// clipboard, a drag and X11's selection: Qt's plain text would turn a no-break space (code
// 160) into a space.
#pragma once

#include <QPlainTextEdit>

class MemoWidget : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MemoWidget(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

    // What the box shows, its lines ended by "\n".
    QString shownText() const;

protected:
    QMimeData* createMimeDataFromSelection() const override;
};
