// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace Poppler {
class Document;
}

// One page to read: a page of a PDF or of a multi-page TIFF, or an image file.
// An input that gave no page at all (a PDF without pages, an unreadable file, a
// FIFO in a folder) is one entry too, with the reason in problem, so that the
// scan names it among the pages not graded.
struct ScanPage {
    ScanPage() = default;
    ScanPage(const QString& file, int page = 0, const QString& problem = {})
        : file(file), page(page), problem(problem) {}

    QString file;
    int page = 0;     // 1-based page of a PDF or a multi-page image; 0 for an image
    QString problem;  // why the input gave no page; empty for a page to read
};

// The pages of the inputs as listed, or why they cannot be.
struct ScanPagesResult {
    QList<ScanPage> pages;  // in order; when error is set, those listed before it
    QString error;          // a one-line reason; empty when every input was listed

    explicit operator bool() const { return error.isEmpty(); }
};

// The pages of the inputs, in order: a PDF gives each of its pages, an image
// (PNG, JPEG) itself, a TIFF each of its pages, a folder its PDFs and images
// sorted by name, and those of its sub-folders one level deep. What a folder
// holds that is no regular file (a FIFO, a device, a broken link), what cannot
// be opened and a folder with no scan in it are entries with their problem;
// none is ever opened. A folder's own files that are outputs of this scan
// (the review PDF a run before wrote there) are left out. Fails with a
// one-line reason only for an input given that does not exist or is no file
// nor folder.
ScanPagesResult listScanPages(const QStringList& inputs, const QStringList& outputs = {});

// One of n shares of the pages for scans run side by side (on cores or
// machines): share k (1..n) is the k-th run of pages of the listed order,
// the shares as even as they can be. Read one after another, the shares'
// answers are those of one scan of every page, row for row.
QList<ScanPage> pageShard(const QList<ScanPage>& pages, int k, int n);

// "K/N" as --shard gives it: 1 <= K <= N; false, saying why, otherwise.
bool parseShard(const QString& text, int* k, int* n, QString* error);

// The largest image read as a page: a 600 dpi scan of A3 (70 megapixels) or a
// 50 megapixel photo fits; the allocation bound covers it at 8 bytes a pixel.
constexpr qint64 kMaxImagePixels = 100'000'000;
constexpr int kMaxImageMegabytes = 800;

// A page's image, or why it cannot be read.
struct ScanPageImage {
    QImage image;   // null when the page cannot be read
    QString error;  // the reason, when image is null

    explicit operator bool() const { return !image.isNull(); }
};

// The image of a page, rendered at dpi for a PDF; a null image when it cannot
// be read, with the reason. Paper shown transparent is put on white.
ScanPageImage loadScanPage(const ScanPage& page, int dpi);

// The same for pages one after another: a PDF stays open while its pages
// follow each other, as listScanPages gives them. Opening a scanner's PDF again
// for each page cost some 7 ms a page on a pile of 200.
class ScanPageLoader {
  public:
    ScanPageLoader();
    ~ScanPageLoader();
    // stop, when given, is asked while a PDF's page is drawn: true abandons it.
    ScanPageImage load(const ScanPage& page, int dpi, const std::function<bool()>& stop = {});

  private:
    QString file_;  // the PDF that document_ is, empty when none is open
    std::unique_ptr<QFile> pdfFile_;
    std::unique_ptr<Poppler::Document> document_;
};
