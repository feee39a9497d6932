#include "app/FieldEdit.h"

#include <algorithm>

TFieldEdit::TFieldEdit(int maxTypedLength, QWidget* parent) : QLineEdit(parent), maxTypedLength_(maxTypedLength)
{
    setMaxLength(maxTypedLength_);
    connect(this, &QLineEdit::textChanged, this, &TFieldEdit::FollowLength);
}

void TFieldEdit::ShowText(const QString& text)
{
    // setText cuts a text to the maximum length.
    setMaxLength(std::max(maxTypedLength_, static_cast<int>(text.size())));
    setText(text);
    shown_ = this->text();
    setCursorPosition(0);
}

void TFieldEdit::clear()
{
    QLineEdit::clear();
    shown_.clear();
}

void TFieldEdit::FollowLength()
{
    // A longer text that was shown may be edited within its length; once it
    // is no longer than the limit (emptied, or replaced by what is typed),
    // the box takes typing up to the limit again.
    if (text().size() <= maxTypedLength_)
        setMaxLength(maxTypedLength_);
}
