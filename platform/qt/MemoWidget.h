// A box of several lines that gives the program the characters it shows as they are (Qt's
// plain text would turn a no-break space, code 160, into a space), and the clipboard, a drag
// and X11's selection the characters it holds, not the forms it shows control codes by.
#pragma once

#include <QPlainTextEdit>

namespace platform::qt {

class MemoWidget : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MemoWidget(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

    // What the box shows, its lines ended by "\n".
    QString shownText() const;

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace platform::qt
