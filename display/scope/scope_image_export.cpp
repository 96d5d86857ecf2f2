#include "display/scope/scope_image_export.h"

#include "display/scope/quivex_view.h"

namespace display {

ImageExportResult ExportViewImage(const CQuivexView& view, ImageFormat format,
                                  const std::string& path) {
    // The picture is drawn as a repaint with background erase draws the window: the picture
    // with the scroll position applied. Everything the picture keeps about what is on screen
    // is put back afterwards, so that the window's own incremental drawing carries on as if
    // nothing had been drawn.
    CQuivexView& drawn = const_cast<CQuivexView&>(view);
    ScopePicture& picture = drawn.Picture();
    const ScopeFields screen = picture.fields;
    const framework::Point scroll = view.ScrollPosition();
    const ImageExportResult result = framework::WritePicture(
        [&](framework::PainterSurface& surface) {
            surface.painter().translate(-scroll.x, -scroll.y);
            picture.PrepareSurface(scroll);
            picture.Paint(surface);
        },
        // The window's size in its own pixels: its image is in the screen's device pixels.
        view.CanvasWidget().size(), view.Background(), format, QStringLiteral("Scope"), path);
    picture.fields = screen;
    return result;
}

} // namespace display
