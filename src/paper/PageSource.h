// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace Poppler {
class Document;
}

// One page to read: a page of a PDF or an image file.
struct ScanPage {
    QString file;
    int page = 0;  // 1-based page of a PDF; 0 for an image
};

// The pages of the inputs, in order: a PDF gives each of its pages, an image
// (PNG, JPEG, TIFF) itself, a folder its PDFs and images sorted by name. Fails
// with a one-line reason naming the input that cannot be opened.
bool listScanPages(const QStringList& inputs, QList<ScanPage>* pages, QString* error);

// The largest image read as a page: a 600 dpi scan of A3 (70 megapixels) or a
// 50 megapixel photo fits; the allocation bound covers it at 8 bytes a pixel.
constexpr qint64 kMaxImagePixels = 100'000'000;
constexpr int kMaxImageMegabytes = 800;

// The image of a page, rendered at dpi for a PDF; a null image when it cannot
// be read, with the reason.
QImage loadScanPage(const ScanPage& page, int dpi, QString* error);

// The same for pages one after another: a PDF stays open while its pages
// follow each other, as listScanPages gives them. Opening a scanner's PDF again
// for each page cost some 7 ms a page on a pile of 200.
class ScanPageLoader {
  public:
    ScanPageLoader();
    ~ScanPageLoader();
    QImage load(const ScanPage& page, int dpi, QString* error);

  private:
    QString file_;  // the PDF that document_ is, empty when none is open
    std::unique_ptr<Poppler::Document> document_;
};
