#include "spectrum/view/spectrum_export.h"

#include "spectrum/view/spectrum_text.h"
#include "spectrum/view/wspec_view.h"

namespace spectrum {

framework::ExportResult ExportSpectrumCsv(const CWspecView& view, const std::string& path) {
    const SpectrumComputation& c = view.Computation();
    return framework::WriteExportedFile(
        path, BuildSpectrumText(c.analyzer(), c.nyquist(), SpectrumTextStyle::Csv));
}

framework::ExportResult ExportSpectrumImage(const CWspecView& view, framework::ImageFormat format,
                                            const std::string& path) {
    // Drawn as the window draws it, and left as it was.
    SpectrumPicture& picture = const_cast<CWspecView&>(view).Picture();
    const framework::Point scroll = view.ScrollPosition();
    return framework::WritePicture(
        [&](framework::PainterSurface& surface) {
            surface.painter().translate(-scroll.x, -scroll.y);
            picture.PaintOffScreen(surface, scroll);
        },
        // The window's size in its own pixels: its image is in the screen's device pixels.
        view.CanvasWidget().size(), view.Background(), format, QStringLiteral("Spectrum"), path);
}

} // namespace spectrum
