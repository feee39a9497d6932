/*
 * Scales design lengths to the screen by one factor, which is 1 when there is no primary screen.
 */
#include "app/window/DesignScale.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {
constexpr double kDesignDotsPerInch = 120.0;
}

TDesignScale TDesignScale::ForScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : kDesignDotsPerInch;
    return TDesignScale(dpi / kDesignDotsPerInch);
}

int TDesignScale::Length(int designLength) const
{
    // Rounded to the nearest pixel: at 96 dots per inch the factor is 0.8, and 101 becomes 80.8,
    // then 81.
    return static_cast<int>(std::lround(designLength * factor_));
}

QRect TDesignScale::Rect(int left, int top, int width, int height) const
{
    return QRect(Length(left), Length(top), Length(width), Length(height));
}
