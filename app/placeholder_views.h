#pragma once
// Stand-in views until the scope and spectrum views exist. The scope stand-in draws the
// graticule frame, the traces of the last sweep, the status text and the sample count; the
// spectrum stand-in names its document.

#include "framework/qt/scrolling_view.h"

namespace core {
class CQuivexDoc;
struct ProgramState;
} // namespace core

namespace app {

class ScopePlaceholderView : public framework::ScrollingView {
    Q_OBJECT

public:
    ScopePlaceholderView(core::CQuivexDoc& document, core::ProgramState& state,
                         QWidget* parent = nullptr);

    void OnUpdate(framework::Document& document, int hint) override;

    static constexpr framework::Rect kGraticule{60, 60, 560, 300};

protected:
    void OnDraw(framework::Surface& surface) override;

private:
    void DrawSampleCount(framework::Surface& surface);

    core::CQuivexDoc& doc_;
    core::ProgramState& state_;
};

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
