#pragma once
// The Channel Setup dialog: one channel's V/div step, coupling, channel mode, probe factor,
// vertical position and offset. It only holds values: its members are the core's
// ChannelSetupValues, which the setup command fills before and applies after OK.

#include "core/setup_dialogs.h"
#include "framework/dialogs/template_dialog.h"

namespace core {
class SettingOperations;
}
namespace framework {
class ControlBars;
}

namespace app {

class CChannelSetupDlg : public framework::dialogs::TemplateDialog,
                         public core::ChannelSetupValues {
public:
    static constexpr int kPositionEdit = 110;
    static constexpr int kOffsetEdit = 111;
    static constexpr int kVdivList = 112;
    static constexpr int kChannelEdit = 117;
    static constexpr int kProbeList = 118;
    static constexpr int kAcRadio = 1002;
    static constexpr int kDcRadio = 1003;
    static constexpr int kOffRadio = 1004;
    static constexpr int kOnRadio = 1005;
    static constexpr int kInvertRadio = 1006;
    static constexpr int kAddRadio = 1007;

    // `operations` fills the V/div labels; Cancel refreshes the rate labels of the sweep bar
    // in `bars`, which may be null.
    CChannelSetupDlg(core::SettingOperations& operations, framework::ControlBars* bars,
                     QWidget* parent = nullptr);

protected:
    void Opening() override;
    void OnOk() override;
    void OnCancel() override;

private:
    core::SettingOperations& operations_;
    framework::ControlBars* bars_;
};

} // namespace app
