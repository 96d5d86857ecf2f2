#pragma once
// The scope view's whole picture, as a full repaint draws it at the window's current size,
// written as a PNG image, an SVG drawing or a PDF page.

#include "framework/qt/picture_file.h"

#include <string>

namespace display {

class CQuivexView;

using ImageExportResult = framework::ExportResult;
using framework::ImageFormat;

ImageExportResult ExportViewImage(const CQuivexView& view, ImageFormat format,
                                  const std::string& path);

} // namespace display
