// Answers the modal message boxes that the code under test shows, and keeps
// what each one looked like while it was on the screen.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct CaughtBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;        // the texts of the box's buttons
    QString defaultButton;      // what Enter presses
    QString escapeButton;       // what Escape presses
    QString focusedButton;      // where the focus was when the box was answered
    bool modal = false;
    bool centred = false;       // its middle on the middle of its screen
    bool plainText = false;
    bool closedByAnswer = false; // the key or click given closed it
    int textLines = 0;          // the lines its text takes, however wide the box
};

class MessageBoxCatcher : public QObject {
public:
    // How a box is answered.
    enum class Answer { Enter, Escape, ClickOk };

    explicit MessageBoxCatcher(Answer answer = Answer::Enter);
    ~MessageBoxCatcher() override;

    // A box of more than one button (a question) is answered from now on by
    // a click on the button of that text; until then, by the answer given.
    void AnswerQuestionsWith(const QString& button) { questionAnswer_ = button; }

    // Keys pressed on every box, where its focus is, before it is answered:
    // a key held down, or pressed again, as the box came up.
    void PressFirst(const QList<Qt::Key>& keys) { keysFirst_ = keys; }

    // Called with every box up, before it is answered.
    void WhileUp(std::function<void()> look) { whileUp_ = std::move(look); }

    const std::vector<CaughtBox>& Boxes() const { return boxes_; }
    QStringList Texts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Respond(QMessageBox* box);

    Answer answer_;
    QString questionAnswer_;
    QList<Qt::Key> keysFirst_;
    std::function<void()> whileUp_;
    std::vector<CaughtBox> boxes_;
};

// Checks what every question of the window must be: the program's caption,
// no symbol, these buttons, the default and Escape's, modal, centred, plain
// text, closed by the answer.
void VerifyQuestionBox(const CaughtBox& box, const QStringList& buttons, const QString& byDefault,
                       const QString& onEscape);

// Checks what every message box of the window must be: the program's
// caption, no symbol, one "OK" button that the answer pressed, modal,
// centred on the screen, shown as plain text.
void VerifyFileMessageBox(const CaughtBox& box);
