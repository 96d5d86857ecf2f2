#pragma once
// The About box: the program icon, its fixed name and version line, and a notice line with the
// package's version. OK closes it.

#include "framework/dialogs/template_dialog.h"

namespace app {

class CAboutDlg : public framework::dialogs::TemplateDialog {
public:
    static const char* const kTitleText;
    static const char* const kNoticeText;

    explicit CAboutDlg(QWidget* parent = nullptr);
};

} // namespace app
