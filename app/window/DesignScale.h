// The window is laid out at 120 pixels per inch. On a screen of another
// logical resolution every position and size is multiplied once by the
// ratio of the two, so the window looks as designed.
#pragma once

#include <QRect>

class TDesignScale {
public:
    // The ratio for the primary screen.
    static TDesignScale ForScreen();

    explicit TDesignScale(double factor) : factor_(factor) {}

    int Length(int designLength) const;
    QRect Rect(int left, int top, int width, int height) const;

private:
    double factor_;
};
