// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/PageSource.h"

#include <poppler-qt6.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <functional>

bool listScanPages(const QStringList& inputs, QList<ScanPage>* pages, QString* error) {
    pages->clear();
    static const QStringList images{QStringLiteral("png"), QStringLiteral("jpg"),
                                    QStringLiteral("jpeg"), QStringLiteral("tif"),
                                    QStringLiteral("tiff")};
    std::function<bool(const QString&, bool)> add = [&](const QString& path, bool inFolder) {
        const QFileInfo info(path);
        if (info.isDir() && !inFolder) {
            const QStringList names = QDir(path).entryList(QDir::Files, QDir::Name);
            for (const QString& name : names) {
                const QString suffix = QFileInfo(name).suffix().toLower();
                if (suffix == QLatin1String("pdf") || images.contains(suffix)) {
                    if (!add(QDir(path).filePath(name), true)) return false;
                }
            }
            return true;
        }
        if (!info.isFile() || !info.isReadable()) {
            *error = QStringLiteral("%1: cannot open: %2")
                         .arg(path, info.exists() ? QStringLiteral("not a readable file")
                                                  : QStringLiteral("No such file or directory"));
            return false;
        }
        if (info.suffix().toLower() == QLatin1String("pdf")) {
            const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
            if (!document || document->isLocked()) {
                *error = QStringLiteral("%1: cannot open: not a readable PDF").arg(path);
                return false;
            }
            for (int p = 1; p <= document->numPages(); ++p) pages->append({path, p});
            return true;
        }
        pages->append({path, 0});
        return true;
    };
    for (const QString& input : inputs) {
        if (!add(input, false)) return false;
    }
    return true;
}

QImage loadScanPage(const ScanPage& page, int dpi, QString* error) {
    return ScanPageLoader().load(page, dpi, error);
}

ScanPageLoader::ScanPageLoader() = default;
ScanPageLoader::~ScanPageLoader() = default;

QImage ScanPageLoader::load(const ScanPage& page, int dpi, QString* error) {
    if (page.page == 0) {
        // Qt's readers (TIFF from qt6-image-formats-plugins); a phone's photo is
        // turned upright as its EXIF orientation says.
        QImageReader reader(page.file);
        reader.setAutoTransform(true);
        // Qt refuses images above 128 MB, less than a 600 dpi scan of A4 or a
        // 50 megapixel photo takes in colour; our own bound is what a page can
        // need, and still refuses a file that claims a giant size (a few bytes
        // that would allocate gigabytes).
        reader.setAllocationLimit(kMaxImageMegabytes);
        const QSize size = reader.size();
        if (size.isValid() && qint64(size.width()) * size.height() > kMaxImagePixels) {
            *error = QStringLiteral(
                         "the image is too large to read (%1 x %2 pixels; at most %3 "
                         "megapixels are read)")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(kMaxImagePixels / 1000000);
            return {};
        }
        const QImage image = reader.read();
        if (image.isNull())
            *error = QStringLiteral("not an image that can be read: %1").arg(reader.errorString());
        return image;
    }
    if (!document_ || file_ != page.file) {
        document_ = Poppler::Document::load(page.file);
        file_ = document_ ? page.file : QString();
    }
    if (!document_) {
        *error = QStringLiteral("not a readable PDF");
        return {};
    }
    const std::unique_ptr<Poppler::Page> pdfPage = document_->page(page.page - 1);
    const QImage image = pdfPage ? pdfPage->renderToImage(dpi, dpi) : QImage();
    if (image.isNull()) *error = QStringLiteral("the page cannot be rendered");
    return image;
}
