// The edit box of one field. The user may type, paste or drop any
// character, up to the box's limit of typed characters (code points, so an
// emoji counts as one); a text that the program shows in it is shown
// whole, however long, and from its start.
#pragma once

#include <QLineEdit>

class TFieldEdit : public QLineEdit {
    Q_OBJECT
public:
    TFieldEdit(int maxTypedLength, QWidget* parent);

    int MaxTypedLength() const { return maxTypedLength_; }

    // Shows the text from its start, with the cursor there: whole, or as
    // much of it as a line edit holds (its maxLength, 32,767 UTF-16 units).
    // The user may then edit it, but typing makes it no longer than the
    // typed limit or the text as shown, whichever is longer; once the text
    // is no longer than the limit, the limit holds again.
    void ShowText(const QString& text);
    // Empties the box, as the program showing an empty text.
    void clear();

    // Whether the box holds another text than the program last showed in
    // it: the user's own, which a new reading of the file must not replace.
    bool Edited() const { return text() != displayed_; }
    // The field's text as the box stands: the user's own where edited, or
    // else the whole text shown, so that a text longer than the box can
    // hold is saved as it was read.
    QString FieldText() const { return Edited() ? text() : shown_; }

    // Whether the box's frame is showing, for a moment, that an insertion
    // was cut to the limit.
    bool ShowingCut() const { return showingCut_; }

signals:
    // What the user typed, pasted or dropped was cut to the limit.
    void InsertionCut();

private:
    void KeepWithinLimit();
    void FollowLength();
    void FlashCut();

    int maxTypedLength_;
    int allowed_;  // the limit, or the length of a longer text shown
    bool showingCut_ = false;
    QString shown_;
    QString displayed_;  // what the box showed of it
};

// The number of characters (code points) in the text; a pair of surrogates
// counts as one.
int CodePoints(const QString& text);
