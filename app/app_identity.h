#pragma once
// The program's name for the settings, the desktop, and its window icon.

#include <QIcon>

namespace app {

// The icon from the program's resources: the scalable picture when the SVG icon engine is
// there, otherwise the same picture rendered at 16, 32, 48 and 64 pixels.
QIcon QuivexIcon();
// The icon rendered at those sizes, without the icon engine.
QIcon RenderedQuivexIcon();

// Organisation and application name, the desktop file name "quivex" (the menu entry the
// window system matches the windows to) and the window icon of every window.
void SetApplicationIdentity();

} // namespace app
