#include "MessageBoxCatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

MessageBoxCatcher::MessageBoxCatcher(Answer answer) : answer_(answer)
{
    qApp->installEventFilter(this);
}

MessageBoxCatcher::~MessageBoxCatcher()
{
    qApp->removeEventFilter(this);
}

QStringList MessageBoxCatcher::Texts() const
{
    QStringList texts;
    for (const CaughtBox& box : boxes_)
        texts << box.text;
    return texts;
}

bool MessageBoxCatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            // Answered once the box is up and its own event loop runs.
            QPointer<QMessageBox> shown(box);
            // With this as its context, the timer is dropped if the catcher is destroyed first;
            // the guarded pointer covers a box deleted before its turn.
            QTimer::singleShot(0, this, [this, shown] {
                if (shown)
                    Respond(shown);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void MessageBoxCatcher::Respond(QMessageBox* box)
{
    CaughtBox caught;
    caught.caption = box->windowTitle();
    caught.text = box->text();
    caught.icon = box->icon();
    for (const QAbstractButton* button : box->buttons())
        caught.buttons << button->text().remove(QLatin1Char('&'));
    if (const QAbstractButton* byDefault = box->defaultButton())
        caught.defaultButton = byDefault->text().remove(QLatin1Char('&'));
    if (const QAbstractButton* onEscape = box->escapeButton())
        caught.escapeButton = onEscape->text().remove(QLatin1Char('&'));
    caught.modal = box->isModal();
    caught.plainText = box->textFormat() == Qt::PlainText;
    // The text as the window lays it out: its own widget, in place of the
    // box's label.
    if (const auto* text = box->findChild<QWidget*>(QStringLiteral("MessageText")))
        caught.textLines = text->heightForWidth(100000) / text->fontMetrics().height();
    if (const QScreen* screen = box->screen()) {
        const QPoint offset = box->frameGeometry().center() - screen->availableGeometry().center();
        caught.centred = offset.manhattanLength() <= 2;
    }

    // On a desktop the box becomes the active window, so that a key given
    // to it reaches it alone; the offscreen platform leaves the window
    // under it active, whose own shortcuts (Escape closes the main window)
    // could then take the key as well.
    QPointer<QWidget> under = QApplication::activeWindow();
    QList<QPointer<QWidget>> others;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != box && window->isVisible())
            others << window;
    box->activateWindow();
    if (!QTest::qWaitForWindowActive(box))
        QTest::qFail("the message box did not become the active window", __FILE__, __LINE__);

    QPointer<QMessageBox> open(box);
    for (const Qt::Key key : keysFirst_)
        QTest::keyClick(box->focusWidget() != nullptr ? box->focusWidget() : box, key);
    if (whileUp_)
        whileUp_();
    QWidget* focused = box->focusWidget() != nullptr ? box->focusWidget() : box;
    if (const auto* button = qobject_cast<const QAbstractButton*>(focused))
        caught.focusedButton = button->text().remove(QLatin1Char('&'));
    QAbstractButton* chosen = nullptr;
    if (caught.buttons.size() > 1 && !questionAnswer_.isEmpty()) {
        for (QAbstractButton* button : box->buttons())
            if (button->text().remove(QLatin1Char('&')) == questionAnswer_)
                chosen = button;
    }
    if (chosen != nullptr) {
        QTest::mouseClick(chosen, Qt::LeftButton);
    } else {
        switch (answer_) {
        case Answer::Enter:
            QTest::keyClick(focused, Qt::Key_Return);
            break;
        case Answer::Escape:
            QTest::keyClick(focused, Qt::Key_Escape);
            break;
        case Answer::ClickOk:
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                QTest::mouseClick(ok, Qt::LeftButton);
            break;
        }
    }
    caught.closedByAnswer = !open || !open->isVisible();
    boxes_.push_back(caught);
    // A box that the answer did not close would hold the test for ever.
    if (open && open->isVisible())
        open->done(QMessageBox::Ok);
    // The answer was for the box: a window it closed besides would let a
    // test go on with less than it checks.
    for (const QPointer<QWidget>& window : others)
        if (window == nullptr || !window->isVisible())
            QTest::qFail("answering the message box closed another window too", __FILE__, __LINE__);
    // As a desktop does, the window under the box is active again.
    if (under != nullptr && under->isVisible()) {
        under->activateWindow();
        if (!QTest::qWaitForWindowActive(under))
            QTest::qFail("the window under the message box did not become active again", __FILE__, __LINE__);
    }
}

void VerifyQuestionBox(const CaughtBox& box, const QStringList& buttons, const QString& byDefault,
                       const QString& onEscape)
{
    QCOMPARE(box.defaultButton, byDefault);
    QCOMPARE(box.escapeButton, onEscape);
    QCOMPARE(box.caption, QStringLiteral("ID3v2 Lumbrel"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QStringList sorted = box.buttons;
    sorted.sort();
    QStringList wanted = buttons;
    wanted.sort();
    QCOMPARE(sorted, wanted);
    QVERIFY(box.modal);
    QVERIFY(box.centred);
    QVERIFY(box.plainText);
    QVERIFY(box.closedByAnswer);
}

void VerifyFileMessageBox(const CaughtBox& box)
{
    QCOMPARE(box.caption, QStringLiteral("ID3v2 Lumbrel"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(box.modal);
    QVERIFY(box.centred);
    QVERIFY(box.plainText);
    QVERIFY(box.closedByAnswer);
}
