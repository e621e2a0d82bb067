#include "TabuWindow.h"

#include <algorithm>

TabuWindow TabuWindow::of(int p, int count) {
    TabuWindow w;
    if (p <= 2) {
        w.first = 1;
        w.last = 7;
    } else if (p > count - 2) {
        w.first = count - 7;
        w.last = count - 1;
    } else {
        w.first = p - 3;
        w.last = p + 2;
    }
    // Positions outside the sequence are not part of any arrangement.
    w.first = std::max(w.first, 0);
    w.last = std::min(w.last, count - 1);
    return w;
}
