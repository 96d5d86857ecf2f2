#pragma once
// The scope view's whole picture, as a full repaint draws it at the window's current size,
// written as a PNG image, an SVG drawing or a PDF page.

#include <string>

namespace display {

class CQuivexView;

enum class ImageFormat { Png, Svg, Pdf };

struct ImageExportResult {
    bool ok;
    std::string message; // empty on success; otherwise one line that says why
};

ImageExportResult ExportViewImage(const CQuivexView& view, ImageFormat format,
                                  const std::string& path);

} // namespace display
