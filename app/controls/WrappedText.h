// A text shown as a label shows it, but broken into lines anywhere when a
// word (a long path) is wider than the line, not only between words; a
// QLabel lets such a word run off its edge.
#pragma once

#include <QString>
#include <QWidget>

class TWrappedText : public QWidget {
    Q_OBJECT
public:
    // No line is wider than maxWidth pixels.
    TWrappedText(const QString& text, int maxWidth, QWidget* parent);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out in lines of the width; gives the height they take,
    // and draws them when a painter is given.
    int Layout(int width, QPainter* painter) const;

    QString text_;
    int maxWidth_;
};
