#include "app/MessageBoxes.h"

#include "app/WrappedText.h"

#include <QGridLayout>
#include <QIcon>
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
    TCentredMessageBox(Icon icon, const QString& text, QWidget* parent)
        : QMessageBox(icon, QString::fromLatin1(kApplicationTitle), text, Ok, parent)
    {
        // Paths may hold '<' and '&'; they are shown as they are.
        setTextFormat(Qt::PlainText);
        ShowWrapped(text);
        setDefaultButton(Ok);
        setEscapeButton(Ok);
        button(Ok)->setIcon(QIcon());  // the caption and the text say it all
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
