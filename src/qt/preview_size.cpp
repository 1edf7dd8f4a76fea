#include "qt/preview_size.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace quarnel::qt {

namespace {
// Below this a preview shows too little of a page to read it by.
constexpr QSize kSmallest(480, 360);
}  // namespace

QSize previewOpeningSize(QSizeF page, int besidePage, QSize room, QSize remembered) {
    assert(besidePage >= 0);
    const QSize smallest = kSmallest.boundedTo(room);
    QSize wanted = remembered;
    if (wanted.isEmpty()) {
        const int across = static_cast<int>(std::ceil(page.width())) + besidePage;
        wanted = QSize(across, room.height());
    }
    return wanted.expandedTo(smallest).boundedTo(room);
}

}  // namespace quarnel::qt
