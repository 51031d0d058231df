#include "page_export.h"

#include "page_view.h"
#include "text_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <memory>
#include <string_view>

namespace vexa {

namespace {

// Device pixels per inch of both generators: the size of a pixel on screen, so that the fonts,
// which the painter adapter sizes in pixels, keep their proportions to the blocks.
constexpr int kResolution = 96;

enum class Format { Svg, Pdf, Unknown };

Format FormatOf(const std::filesystem::path& file) {
    const QString extension = QString::fromStdU16String(file.extension().u16string()).toLower();
    if (extension == ".svg") {
        return Format::Svg;
    }
    if (extension == ".pdf") {
        return Format::Pdf;
    }
    return Format::Unknown;
}

// The page's zoom for as long as the export draws.
class ZoomOverride {
public:
    ZoomOverride(TatDiagram& page, int zoom) : page_(page), saved_(page.Zoom) { page.Zoom = zoom; }
    ~ZoomOverride() { page_.Zoom = saved_; }
    ZoomOverride(const ZoomOverride&) = delete;
    ZoomOverride& operator=(const ZoomOverride&) = delete;

private:
    TatDiagram& page_;
    int saved_;
};

std::unique_ptr<QPaintDevice> MakeGenerator(Format format, QIODevice& output, QSize size) {
    if (format == Format::Svg) {
        auto svg = std::make_unique<QSvgGenerator>();
        svg->setOutputDevice(&output);
        svg->setResolution(kResolution);
        svg->setSize(size);
        svg->setViewBox(QRect(QPoint(0, 0), size));
        svg->setTitle("VexaPLC function diagram");
        return svg;
    }
    auto pdf = std::make_unique<QPdfWriter>(&output);
    pdf->setResolution(kResolution);
    pdf->setCreator("VexaPLC Designer");
    const QSizeF points(size.width() * 72.0 / kResolution, size.height() * 72.0 / kResolution);
    pdf->setPageLayout(
        QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
    return pdf;
}

} // namespace

bool ExportPage(TatDiagram& page, const std::filesystem::path& file, int zoom, bool symbolSwitch,
                QString* problem) {
    const QString name = QString::fromStdU16String(file.u16string());
    const auto refuse = [problem](const QString& why) {
        if (problem != nullptr) {
            *problem = why;
        }
        return false;
    };
    const Format format = FormatOf(file);
    if (format == Format::Unknown) {
        return refuse(
            QString("Cannot export to %1: only .svg and .pdf files can be written.").arg(name));
    }
    if (!ExportZoomAllowed(zoom)) {
        return refuse(QString("Cannot export at zoom %1: the zoom must be %2 to %3.")
                          .arg(zoom)
                          .arg(kMinExportZoom)
                          .arg(kMaxExportZoom));
    }

    const ZoomOverride zoomed(page, zoom);
    PageView view(page);
    view.SetSymbolSwitch(symbolSwitch);
    view.Settle();
    const QSize size = view.sizeHint();

    // Drawn into memory first, then written as every other file is: the PDF writer tells
    // nothing of a disk that fills, and the old file must stay whole when the new one fails.
    QByteArray bytes;
    QBuffer output(&bytes);
    output.open(QIODevice::WriteOnly);
    {
        const std::unique_ptr<QPaintDevice> device = MakeGenerator(format, output, size);
        QPainter painter;
        if (!painter.begin(device.get())) {
            return refuse(QString("Cannot write %1: the drawing could not start.").arg(name));
        }
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        view.Paint(painter);
        // The generators write their output as the painter ends.
        if (!painter.end()) {
            return refuse(QString("Cannot write %1: the drawing could not be finished.").arg(name));
        }
    }
    try {
        WriteFileAtomic(file, std::string_view(bytes.constData(), bytes.size()));
    } catch (const FileError& error) {
        return refuse(QString("Cannot write %1").arg(QString::fromStdString(error.what())));
    }
    return true;
}

} // namespace vexa
