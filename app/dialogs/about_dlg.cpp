#include "app/dialogs/about_dlg.h"

namespace app {

const char* const CAboutDlg::kTitleText = "QUIVEX Application Version 1.0";
// The package's version, from the build, so that the box and the installed package agree.
const char* const CAboutDlg::kNoticeText = "quivex " QUIVEX_VERSION " (C) the QUIVEX developers";

namespace {
using namespace framework::dialogs;
using K = ControlKind;

DialogTemplate AboutTemplate() {
    return {
        QStringLiteral("About QUIVEX"),
        {217, 55},
        {
            {kNoId, K::Icon, {}, {11, 17, 20, 20}},
            {kNoId, K::Label, CAboutDlg::kTitleText, {40, 10, 119, 8}},
            {kNoId, K::Label, CAboutDlg::kNoticeText, {40, 25, 119, 8}},
            {kOkId, K::DefaultPushButton, "OK", {176, 6, 32, 14}},
        },
    };
}
} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : TemplateDialog(AboutTemplate(), parent) {}

} // namespace app
