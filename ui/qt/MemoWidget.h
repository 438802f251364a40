// A box of several lines that gives the program the characters it shows as they are (Qt's
// plain text would turn a no-break space, code 160, into a space), and the clipboard, a drag
// and X11's selection the characters it holds, not the forms it shows control codes by.
#pragma once

#include "text/Codec.h"

#include <QPlainTextEdit>

namespace platform::qt {

class MemoWidget : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MemoWidget(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

    // What the box shows, its lines ended by "\n".
    QString shownText() const;
    // The forms a paste is shown by: those of the box's face.
    void set_forms(const ShownForms& forms) { forms_ = forms; }

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    ShownForms forms_;
};

} // namespace platform::qt
