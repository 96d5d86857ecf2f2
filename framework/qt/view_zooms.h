#pragma once
// The zoom of each kind of view, kept in the program's settings so that a new window of a
// kind opens as the last one of that kind was shown.

#include "framework/qt/scrolling_view.h"

#include <QString>

class QSettings;

namespace framework {

// The kind of a view: its class, the same for every window of that kind.
QString ViewKind(const ScrollingView& view);

// The zoom kept for `kind`; 100 % when none is kept, or when `settings` is nullptr.
Zoom KeptZoom(const QSettings* settings, const QString& kind);
void KeepZoom(QSettings* settings, const QString& kind, Zoom zoom);

} // namespace framework
