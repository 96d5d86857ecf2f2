#pragma once
// The colours of every dialog: a light grey background, RGB(192,192,192), with black text.
// Edit fields keep a white field so that typed text stands out.

class QWidget;

namespace framework::dialogs {

void ApplyDialogColours(QWidget& dialog);

} // namespace framework::dialogs
