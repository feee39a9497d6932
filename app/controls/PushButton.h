// A push button that Enter (Return or the keypad's Enter) presses, as Space
// does, while it has the keyboard focus; it is never a default button, so
// Enter elsewhere presses nothing.
#pragma once

#include <QPushButton>

class TPushButton : public QPushButton {
    Q_OBJECT
public:
    TPushButton(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
