#pragma once
// Every dialog of the program, message and file boxes included, gets a light grey
// background, RGB(192,192,192), with black text.

class QApplication;

namespace app {

void InstallDialogColours(QApplication& application);

} // namespace app
