// The edit box of one field: it takes what TLatin1Validator lets through
// when typed, and text pasted or dropped from elsewhere as PastableText
// makes it, so that a text with a few characters beyond one byte still
// comes in.
#pragma once

#include <QClipboard>
#include <QLineEdit>

class TFieldEdit : public QLineEdit {
    Q_OBJECT
public:
    TFieldEdit(int maxLength, QWidget* parent);

    // Inserts the clipboard's text, made pastable, at the cursor in place of
    // the selection.
    void PasteFrom(QClipboard::Mode mode);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
