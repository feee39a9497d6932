/*
 * Measures and paints the text through one routine, Layout, so the height reported to Qt and the
 * lines drawn come from the same line breaking. The sizing methods pass no painter, while
 * paintEvent passes one with the widget's present width. No layout is kept: each call works it out
 * afresh from the current font.
 */
#include "app/controls/WrappedText.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

TWrappedText::TWrappedText(const QString& text, int maxWidth, QWidget* parent)
    : QWidget(parent), text_(text), maxWidth_(maxWidth)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(text);
}

namespace {

// A layout breaks lines at U+2028 alone: each "\n" of a message is one.
QString WithLineBreaks(QString text)
{
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

}  // namespace

int TWrappedText::Layout(int width, QPainter* painter) const
{
    QTextLayout layout(WithLineBreaks(text_), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    if (painter != nullptr)
        layout.draw(painter, QPointF(0, 0));
    // Rounded up, so that a height of 30.2 gives 31 and the last line is not cut.
    return static_cast<int>(std::ceil(height));
}

int TWrappedText::heightForWidth(int width) const
{
    return Layout(width, nullptr);
}

QSize TWrappedText::sizeHint() const
{
    int natural = 1;
    // The widest line sets the width, with a pixel to spare for rounding: 320 gives 321, while 900
    // under a maximum of 500 gives 500 and wraps.
    for (const QString& line : text_.split(QLatin1Char('\n')))
        natural = std::max(natural, fontMetrics().horizontalAdvance(line) + 1);
    const int width = std::min(natural, maxWidth_);
    return QSize(width, heightForWidth(width));
}

QSize TWrappedText::minimumSizeHint() const
{
    return sizeHint();
}

void TWrappedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    Layout(width(), &painter);
}
