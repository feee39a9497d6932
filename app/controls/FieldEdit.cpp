#include "app/controls/FieldEdit.h"

#include <QTimer>

#include <algorithm>

namespace {

// A frame of the highlight colour, shown for a moment.
constexpr char kCutStyle[] = "QLineEdit { border: 2px solid palette(highlight); }";
constexpr int kFlashMilliseconds = 800;

}  // namespace

int CodePoints(const QString& text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return count;
}

TFieldEdit::TFieldEdit(int maxTypedLength, QWidget* parent)
    : QLineEdit(parent), maxTypedLength_(maxTypedLength), allowed_(maxTypedLength)
{
    // QLineEdit's own maximum counts UTF-16 units, so an emoji would count
    // twice: the limit is kept here instead.
    connect(this, &QLineEdit::textEdited, this, &TFieldEdit::KeepWithinLimit);
    connect(this, &QLineEdit::textChanged, this, &TFieldEdit::FollowLength);
}

void TFieldEdit::ShowText(const QString& text)
{
    setToolTip({});
    // A line edit cuts a longer text itself, maybe between the two halves
    // of a pair; the cut is made before the pair instead.
    qsizetype shown = std::min<qsizetype>(text.size(), maxLength());
    if (shown < text.size() && shown > 0 && text.at(shown - 1).isHighSurrogate())
        --shown;
    setText(text.left(shown));
    shown_ = text;
    displayed_ = this->text();
    allowed_ = std::max(maxTypedLength_, CodePoints(displayed_));
    setCursorPosition(0);
}

void TFieldEdit::clear()
{
    QLineEdit::clear();
    shown_.clear();
    displayed_.clear();
}

void TFieldEdit::KeepWithinLimit()
{
    int excess = CodePoints(text()) - allowed_;
    if (excess > 0) {
        // The cursor stands behind what was just inserted: its last
        // characters go, its first ones and the rest of the text stay.
        const QString now = text();
        qsizetype from = cursorPosition();
        const qsizetype end = from;
        for (; excess > 0 && from > 0; --excess) {
            --from;
            if (from > 0 && now.at(from).isLowSurrogate() && now.at(from - 1).isHighSurrogate())
                --from;
        }
        setSelection(static_cast<int>(from), static_cast<int>(end - from));
        del();
        FlashCut();
    }
}

void TFieldEdit::FollowLength()
{
    // A longer text that was shown may be edited within its length; once it
    // is no longer than the limit (emptied, or replaced by what is typed),
    // the box takes typing up to the limit again.
    if (CodePoints(text()) <= maxTypedLength_)
        allowed_ = maxTypedLength_;
}

void TFieldEdit::FlashCut()
{
    setToolTip(QStringLiteral("Cut to %1 characters, the most a box takes.").arg(maxTypedLength_));
    emit InsertionCut();
    if (showingCut_)
        return;
    showingCut_ = true;
    const QString plain = styleSheet();
    // A style sheet puts the box back to the application's font, not the
    // window's: the font it had is given again each time.
    const QFont shown = font();
    setStyleSheet(QString::fromLatin1(kCutStyle));
    setFont(shown);
    QTimer::singleShot(kFlashMilliseconds, this, [this, plain, shown] {
        setStyleSheet(plain);
        setFont(shown);
        showingCut_ = false;
    });
}
