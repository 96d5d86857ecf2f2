#include "display/scope/scope_image_export.h"

#include "display/scope/quivex_view.h"
#include "framework/qt/painter_surface.h"
#include "framework/replace_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <functional>

namespace display {

namespace {

// Draws the whole picture on `device` as a repaint with background erase draws the window:
// the background, then the picture with the scroll position applied. Everything the picture
// keeps about what is on screen is put back afterwards, so that the window's own incremental
// drawing carries on as if nothing had been drawn.
bool DrawWholeView(CQuivexView& view, QPaintDevice& device, QSize size) {
    ScopePicture& picture = view.Picture();
    const ScopeFields screen = picture.fields;
    const framework::Point scroll = view.ScrollPosition();
    bool active = false;
    {
        framework::PainterSurface surface(device);
        active = surface.IsActive();
        if (active) {
            const framework::Color bg = view.Background();
            surface.painter().fillRect(QRect(QPoint(0, 0), size), QColor(bg.r, bg.g, bg.b));
            surface.painter().translate(-scroll.x, -scroll.y);
            picture.PrepareSurface(scroll);
            picture.Paint(surface);
        }
    }
    picture.fields = screen;
    return active;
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

// The encoded picture, or nothing when it could not be drawn or encoded.
bool Encode(CQuivexView& view, ImageFormat format, QSize size, QByteArray& bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
    case ImageFormat::Png: {
        QImage image(size, QImage::Format_RGB32);
        return DrawWholeView(view, image, size) && image.save(&buffer, "PNG");
    }
    case ImageFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("Scope"));
        return DrawWholeView(view, svg, size);
    }
    case ImageFormat::Pdf: {
        // One page of the window's size, one point per pixel, no margins.
        QPdfWriter pdf(&buffer);
        pdf.setResolution(72);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size), QPageSize::Point),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setTitle(QStringLiteral("Scope"));
        return DrawWholeView(view, pdf, size);
    }
    }
    return false;
}

} // namespace

ImageExportResult ExportViewImage(const CQuivexView& view, ImageFormat format,
                                  const std::string& path) {
    // The picture is drawn as the window draws it and left as it was.
    CQuivexView& drawn = const_cast<CQuivexView&>(view);
    const QSize size = view.WindowImage().size().expandedTo(QSize(1, 1));
    QByteArray bytes;
    if (!Encode(drawn, format, size, bytes) || bytes.isEmpty()) {
        return {false,
                "cannot export " + path + ": the view could not be drawn as " + FormatName(format)};
    }
    std::string failure;
    framework::ReplaceOptions options;
    options.report = [&failure](const framework::ReplaceReport& report) {
        if (report.kind == framework::ReplaceReport::Kind::kFailure) {
            failure = report.Line();
        }
    };
    if (!framework::ReplaceFileContents(
            path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
            options)) {
        return {false, failure.empty() ? "cannot write " + path : failure};
    }
    return {true, {}};
}

} // namespace display
