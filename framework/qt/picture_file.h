#pragma once
// A view's picture written to a file: drawn on a PNG image, an SVG drawing or a one-page PDF of
// the window's size, then written whole through the file replacement, so that a failed write
// leaves the old file (or none).

#include "framework/qt/painter_surface.h"

#include <QSize>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

namespace framework {

enum class ImageFormat { Png, Svg, Pdf };

struct ExportResult {
    bool ok;
    std::string message; // empty on success; otherwise one line that says why
};

// Replaces the contents of `path` by `bytes` through the file replacement.
ExportResult WriteExportedFile(const std::string& path, std::string_view bytes);

// Fills `size` with `background`, lets `draw` paint the picture on the surface, encodes it in
// `format` (`title` names the SVG and PDF documents) and writes it to `path`.
ExportResult WritePicture(const std::function<void(PainterSurface&)>& draw, QSize size,
                          Color background, ImageFormat format, const QString& title,
                          const std::string& path);

} // namespace framework
