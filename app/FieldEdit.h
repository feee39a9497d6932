// The edit box of one field. The user may type or paste any character, up
// to the box's limit of typed characters; a text that the program shows in
// it is shown whole, however long, and from its start.
#pragma once

#include <QLineEdit>

class TFieldEdit : public QLineEdit {
    Q_OBJECT
public:
    TFieldEdit(int maxTypedLength, QWidget* parent);

    // Shows the text whole, with the cursor at its start. The user may then
    // edit it, but typing makes it no longer than the typed limit or the
    // text as shown, whichever is longer; once the text is no longer than
    // the limit, the limit holds again.
    void ShowText(const QString& text);
    // Empties the box, as the program showing an empty text.
    void clear();

    // Whether the box holds another text than the program last showed in
    // it: the user's own, which a new reading of the file must not replace.
    bool Edited() const { return text() != shown_; }
    // The text the program last showed in the box.
    const QString& Shown() const { return shown_; }

private:
    void FollowLength();

    int maxTypedLength_;
    QString shown_;
};
