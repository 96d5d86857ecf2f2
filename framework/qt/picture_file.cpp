/*
 * Draws a picture into memory in the chosen format and then puts the bytes on disk. WritePicture
 * hands the work to Encode, which picks a paint device and lets DrawOn paint the background and
 * the caller's picture on it. The finished bytes go to WriteExportedFile. The path is not touched
 * until encoding has succeeded, so a failed drawing leaves an existing file alone.
 */
#include "framework/qt/picture_file.h"

#include "framework/replace_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace framework {

namespace {

// The surface is local, so it is gone before Encode saves the image or lets the SVG or PDF device
// go out of scope.
bool DrawOn(QPaintDevice& device, QSize size, Color background,
            const std::function<void(PainterSurface&)>& draw) {
    PainterSurface surface(device);
    if (!surface.IsActive()) {
        return false;
    }
    // Must come before draw: a new QImage holds uninitialised pixels.
    surface.painter().fillRect(QRect(QPoint(0, 0), size),
                               QColor(background.r, background.g, background.b));
    draw(surface);
    return true;
}

const char* FormatName(ImageFormat format) {
    switch (format) {
    case ImageFormat::Png:
        return "PNG";
    case ImageFormat::Svg:
        return "SVG";
    case ImageFormat::Pdf:
        return "PDF";
    }
    return "an image";
}

// The encoded picture, or false when it could not be drawn or encoded.
bool Encode(const std::function<void(PainterSurface&)>& draw, QSize size, Color background,
            ImageFormat format, const QString& title, QByteArray& bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
    case ImageFormat::Png: {
        QImage image(size, QImage::Format_RGB32);
        return DrawOn(image, size, background, draw) && image.save(&buffer, "PNG");
    }
    case ImageFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        return DrawOn(svg, size, background, draw);
    }
    case ImageFormat::Pdf: {
        // One page of the window's size, one point per pixel, no margins.
        QPdfWriter pdf(&buffer);
        pdf.setResolution(72);
        // Portrait keeps width and height as given, even for a wide view; Landscape would swap
        // them.
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size), QPageSize::Point),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setTitle(title);
        return DrawOn(pdf, size, background, draw);
    }
    }
    return false;
}

} // namespace

ExportResult WritePicture(const std::function<void(PainterSurface&)>& draw, QSize size,
                          Color background, ImageFormat format, const QString& title,
                          const std::string& path) {
    QByteArray bytes;
    // A size of 300 by 0 becomes 300 by 1, because a QImage without pixels cannot be painted on.
    // Empty output counts as failure even when Encode returns true.
    if (!Encode(draw, size.expandedTo(QSize(1, 1)), background, format, title, bytes) ||
        bytes.isEmpty()) {
        return {false,
                "cannot export " + path + ": the view could not be drawn as " + FormatName(format)};
    }
    return WriteExportedFile(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

ExportResult WriteExportedFile(const std::string& path, std::string_view bytes) {
    std::string failure;
    ReplaceOptions options;
    // Keeps the last failure reported; a failed replacement that reported none gets the general
    // message below.
    options.report = [&failure](const ReplaceReport& report) {
        if (report.kind == ReplaceReport::Kind::kFailure) {
            failure = report.Line();
        }
    };
    if (!ReplaceFileContents(path, bytes, options)) {
        return {false, failure.empty() ? "cannot write " + path : failure};
    }
    return {true, {}};
}

} // namespace framework
