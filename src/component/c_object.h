#pragma once
// What a quarnel_cls handle of the C interface is: one clsQuarnel, with the
// session it owns.
#include "entry/cls_quarnel.h"

struct quarnel_cls {
    quarnel::clsQuarnel object;
};
