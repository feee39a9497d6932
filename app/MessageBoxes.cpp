#include "app/MessageBoxes.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// A QMessageBox that places itself in the middle of its screen once its
// size is known, rather than over its parent.
class TCentredMessageBox : public QMessageBox {
public:
    TCentredMessageBox(Icon icon, const QString& text, QWidget* parent)
        : QMessageBox(icon, QString::fromLatin1(kApplicationTitle), text, Ok, parent)
    {
        // Paths may hold '<' and '&'; they are shown as they are.
        setTextFormat(Qt::PlainText);
        setDefaultButton(Ok);
        setEscapeButton(Ok);
        button(Ok)->setIcon(QIcon());  // the caption and the text say it all
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);  // settles the box's size
        const QScreen* shown = screen();
        if (shown == nullptr)
            return;
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
};

void Show(QMessageBox::Icon icon, QWidget* parent, const QString& text)
{
    TCentredMessageBox box(icon, text, parent);
    box.exec();
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& text)
{
    Show(QMessageBox::NoIcon, parent, text);
}

void ShowError(QWidget* parent, const QString& text)
{
    Show(QMessageBox::Critical, parent, text);
}
