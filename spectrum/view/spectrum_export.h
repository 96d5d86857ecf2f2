#pragma once
// File > Export of a spectrum window: its spectrum as CSV (frequency and power in watts, as
// Copy Text gives them, every digit kept) and its whole picture, as a repaint draws it at the
// window's size, as PNG, SVG or PDF. Files are replaced whole or not at all.

#include "framework/qt/picture_file.h"

#include <string>

namespace spectrum {

class CWspecView;

framework::ExportResult ExportSpectrumCsv(const CWspecView& view, const std::string& path);

framework::ExportResult ExportSpectrumImage(const CWspecView& view, framework::ImageFormat format,
                                            const std::string& path);

} // namespace spectrum
