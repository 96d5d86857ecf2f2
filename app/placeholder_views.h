#pragma once
// The stand-in for the spectrum view until it exists: it names its document.

#include "framework/qt/scrolling_view.h"

namespace core {
class CQuivexDoc;
} // namespace core

namespace app {

class SpectrumPlaceholderView : public framework::ScrollingView {
    Q_OBJECT

public:
    SpectrumPlaceholderView(core::CQuivexDoc& document, QWidget* parent = nullptr);
    void OnUpdate(framework::Document& document, int hint) override;

protected:
    void OnDraw(framework::Surface& surface) override;

private:
    core::CQuivexDoc& doc_;
};

} // namespace app
