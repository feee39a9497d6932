#include "app/controls/MessageBoxes.h"

#include "app/controls/WrappedText.h"

#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// A QMessageBox that places itself in the middle of its screen once its
// size is known, rather than over its parent.
class TCentredMessageBox : public QMessageBox {
public:
    TCentredMessageBox(Icon icon, const QString& text, QWidget* parent, StandardButtons buttons = Ok,
                       StandardButton byDefault = Ok, StandardButton onEscape = Ok)
        : QMessageBox(icon, QString::fromLatin1(kApplicationTitle), text, buttons, parent)
    {
        // Paths may hold '<' and '&'; they are shown as they are.
        setTextFormat(Qt::PlainText);
        ShowWrapped(text);
        setDefaultButton(byDefault);
        setEscapeButton(onEscape);
        for (QAbstractButton* shown : this->buttons())
            shown->setIcon(QIcon());  // the caption and the text say it all
    }

private:
    // The box's own label breaks lines between words only, and lets a long
    // path run off the box's edge: the text is shown in its place by one
    // that breaks such a word anywhere. The label keeps the text.
    void ShowWrapped(const QString& text)
    {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        auto* grid = qobject_cast<QGridLayout*>(layout());
        const int at = grid != nullptr && label != nullptr ? grid->indexOf(label) : -1;
        if (at < 0)
            return;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(at, &row, &column, &rows, &columns);
        auto* wrapped = new TWrappedText(text, kMaxTextWidth, this);
        wrapped->setObjectName(QStringLiteral("MessageText"));
        grid->addWidget(wrapped, row, column, rows, columns);
        label->hide();
    }

    static constexpr int kMaxTextWidth = 500;

protected:
    void showEvent(QShowEvent* event) override
    {
        for (QAbstractButton* shown : buttons())
            shown->installEventFilter(this);
        QMessageBox::showEvent(event);  // settles the box's size
        const QScreen* shown = screen();
        if (shown == nullptr)
            return;
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }

    // The arrow keys move the focus between a box's buttons by default: a
    // key held down in a list, or pressed again, as the box came up would
    // then answer with another button than the default. They do nothing
    // here; Tab, the buttons' letters and the mouse choose.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right:
                return true;
            default:
                break;
            }
        }
        return QMessageBox::eventFilter(watched, event);
    }
};

void Show(QMessageBox::Icon icon, QWidget* parent, const QString& text)
{
    TCentredMessageBox box(icon, text, parent);
    box.exec();
}

}  // namespace

UnsavedAnswer AskToSaveEdits(QWidget* parent, const QString& text)
{
    TCentredMessageBox box(QMessageBox::NoIcon, text, parent, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                           QMessageBox::Save, QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    default:
        return UnsavedAnswer::Cancel;
    }
}

namespace {

// A question whose one answer does what the text asks, Cancel the other.
bool AskToGoOn(QWidget* parent, const QString& text, const QString& action)
{
    TCentredMessageBox box(QMessageBox::NoIcon, text, parent, QMessageBox::Cancel, QMessageBox::Cancel,
                           QMessageBox::Cancel);
    QPushButton* goOn = box.addButton(action, QMessageBox::DestructiveRole);
    goOn->setIcon(QIcon());
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == goOn;
}

}  // namespace

bool AskToRemove(QWidget* parent, const QString& text)
{
    return AskToGoOn(parent, text, QStringLiteral("Remove"));
}

bool AskToChangeReadOnly(QWidget* parent, const QString& text, const QString& action)
{
    return AskToGoOn(parent, text, action);
}

void ShowMessage(QWidget* parent, const QString& text)
{
    Show(QMessageBox::NoIcon, parent, text);
}

void ShowError(QWidget* parent, const QString& text)
{
    Show(QMessageBox::Critical, parent, text);
}
