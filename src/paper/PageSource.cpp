// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/PageSource.h"

#include <dirent.h>
#include <poppler-qt6.h>

#include <QByteArrayView>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

enum class Kind { Missing, BrokenLink, Regular, Folder, Other };

// What is at path, links followed, without opening it: a FIFO or a device
// opened to be read would block or never end.
Kind kindOf(const QString& path, QString* what = nullptr) {
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        struct stat link {};
        return ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode) ? Kind::BrokenLink
                                                                              : Kind::Missing;
    }
    if (S_ISREG(st.st_mode)) return Kind::Regular;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    if (what) {
        *what = S_ISFIFO(st.st_mode)                          ? QStringLiteral("a FIFO")
                : S_ISSOCK(st.st_mode)                        ? QStringLiteral("a socket")
                : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? QStringLiteral("a device")
                                                              : QStringLiteral("not a file");
    }
    return Kind::Other;
#else
    const QFileInfo info(path);
    if (info.isSymLink() && !info.exists()) return Kind::BrokenLink;
    if (!info.exists()) return Kind::Missing;
    if (info.isDir()) return Kind::Folder;
    if (info.isFile()) return Kind::Regular;
    if (what) *what = QStringLiteral("not a file");
    return Kind::Other;
#endif
}

// Opens a regular file to read, and nothing else: what is there is checked
// again on the open file, so a FIFO put in its place in the meantime is
// refused without waiting for a writer.
bool openRegular(const QString& path, QFile* file, QString* error) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = QStringLiteral("cannot open: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = QStringLiteral("cannot open: not a regular file");
        return false;
    }
    // Reads block as usual from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = QStringLiteral("cannot open: %1").arg(file->errorString());
        return false;
    }
    return true;
#else
    file->setFileName(path);
    if (kindOf(path) != Kind::Regular) {
        *error = QStringLiteral("cannot open: not a regular file");
        return false;
    }
    if (!file->open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open: %1").arg(file->errorString());
        return false;
    }
    return true;
#endif
}

// The same file, by device and inode where there are such, else by its
// canonical path: a link or another spelling of an output is still the output.
QString identity(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
    return {};
#else
    return QFileInfo(path).canonicalFilePath();
#endif
}

bool isPdf(const QString& path) { return QFileInfo(path).suffix().toLower() == QLatin1String("pdf"); }

bool isTiff(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("tif") || suffix == QLatin1String("tiff");
}

bool isScan(const QString& path) {
    static const QStringList kinds{QStringLiteral("pdf"), QStringLiteral("png"),
                                   QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("tif"), QStringLiteral("tiff")};
    return kinds.contains(QFileInfo(path).suffix().toLower());
}

// Why a PDF gives no page to read, or empty when it opened.
QString pdfProblem(const Poppler::Document* document) {
    if (!document) return QStringLiteral("not a readable PDF");
    if (document->isLocked())
        return QStringLiteral("the PDF is protected by a password; save it without one to scan it");
    return {};
}

// An image a PDF holds that is too large to be drawn in a page's time (one of
// 100000 x 100000 pixels took Poppler most of a minute, and its drawing cannot
// be stopped partway), as "W x H"; empty when there is none. An image is a
// stream, and a stream's dictionary is never compressed, so it is found in the
// file's bytes: from its "obj" to its "stream", its names read with their #xx
// escapes undone, and a width or height given as another object ("6 0 R")
// read from that object.
QString hugeImage(QFile* file) {
    const qint64 size = file->size();
    if (size <= 0) return {};
    uchar* map = file->map(0, size);
    if (!map) return {};
    const QByteArrayView bytes(reinterpret_cast<const char*>(map), size);
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
    };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // A whole number at i (after blanks), and where it ends; -1 for none.
    const auto numberAt = [&](QByteArrayView text, qsizetype& i) -> qint64 {
        while (i < text.size() && isSpace(text[i])) ++i;
        qint64 value = 0;
        qsizetype digits = 0;
        while (i < text.size() && isDigit(text[i]) && digits < 12) {
            value = value * 10 + (text[i++] - '0');
            ++digits;
        }
        return digits > 0 ? value : -1;
    };
    // The number an object holds: "N G obj 100000 endobj".
    const auto objectNumber = [&](qint64 object, qint64 generation) -> qint64 {
        const QByteArray head = QByteArray::number(object) + ' ' + QByteArray::number(generation);
        for (qsizetype at = bytes.indexOf(head); at >= 0; at = bytes.indexOf(head, at + 1)) {
            if (at > 0 && isDigit(bytes[at - 1])) continue;
            qsizetype i = at + head.size();
            while (i < bytes.size() && isSpace(bytes[i])) ++i;
            if (!bytes.sliced(i).startsWith("obj")) continue;
            i += 3;
            return numberAt(bytes, i);
        }
        return -1;
    };
    // A key's whole-number value in a dictionary, direct or by reference.
    const auto value = [&](const QByteArray& dictionary, QByteArrayView key) -> qint64 {
        for (qsizetype at = dictionary.indexOf(key); at >= 0;
             at = dictionary.indexOf(key, at + 1)) {
            qsizetype i = at + key.size();
            if (i < dictionary.size() && !isSpace(dictionary[i]) && dictionary[i] != '/' &&
                !isDigit(dictionary[i]))
                continue;  // a longer name
            const qint64 first = numberAt(dictionary, i);
            if (first < 0) continue;
            qsizetype j = i;
            const qint64 generation = numberAt(dictionary, j);
            while (j < dictionary.size() && isSpace(dictionary[j])) ++j;
            if (generation >= 0 && j < dictionary.size() && dictionary[j] == 'R')
                return objectNumber(first, generation);
            return first;
        }
        return -1;
    };
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    QString found;
    qsizetype previous = 0;  // a dictionary begins after the stream before it
    for (qsizetype end = bytes.indexOf("stream"); end >= 0 && found.isEmpty();
         previous = end + 6, end = bytes.indexOf("stream", end + 6)) {
        if (end >= 3 && bytes.sliced(end - 3, 3) == "end") continue;  // "endstream"
        const qsizetype from = std::max<qsizetype>(previous, end - 4096);
        const qsizetype start = bytes.sliced(from, end - from).lastIndexOf("obj");
        if (start < 0) continue;
        // The dictionary with its names' escapes undone: "/#49mage" is "/Image".
        const QByteArrayView raw = bytes.sliced(from + start, end - from - start);
        QByteArray dictionary;
        dictionary.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] == '#' && i + 2 < raw.size() && hex(raw[i + 1]) >= 0 &&
                hex(raw[i + 2]) >= 0) {
                dictionary += char(hex(raw[i + 1]) * 16 + hex(raw[i + 2]));
                i += 2;
            } else {
                dictionary += raw[i];
            }
        }
        if (!dictionary.contains("/Image")) continue;
        const qint64 width = value(dictionary, "/Width");
        const qint64 height = value(dictionary, "/Height");
        if (width > 0 && height > 0 && double(width) * double(height) > double(kMaxImagePixels))
            found = QStringLiteral("%1 x %2").arg(width).arg(height);
    }
    file->unmap(map);
    return found;
}

// A scan review this program wrote: never a scan itself.
bool isScanReview(const QString& path) {
    QFile file;
    QString error;
    if (!isPdf(path) || !openRegular(path, &file, &error)) return false;
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(&file);
    return document && !document->isLocked() &&
           document->info(QStringLiteral("Title")) == QLatin1String("Scan review") &&
           document->info(QStringLiteral("Creator")) == QLatin1String("tsttool");
}

class Lister {
  public:
    Lister(QList<ScanPage>* pages, const QStringList& outputs) : pages_(pages) {
        for (const QString& output : outputs) {
            if (const QString id = identity(output); !id.isEmpty()) outputs_.insert(id);
        }
    }

    bool input(const QString& path, QString* error) {
        QString what;
        switch (kindOf(path, &what)) {
            case Kind::Folder:
                folder(path, 0);
                return true;
            case Kind::Regular:
                file(path);
                return true;
            case Kind::Other:
                *error = QStringLiteral("%1: cannot open: not a regular file (%2)").arg(path, what);
                return false;
            case Kind::Missing:
            case Kind::BrokenLink:
                break;
        }
        *error = QStringLiteral("%1: cannot open: No such file or directory").arg(path);
        return false;
    }

  private:
    void problem(const QString& path, const QString& why) { pages_->append({path, 0, why}); }

    // A folder's scans, sorted by name, and its sub-folders' one level deep.
    void folder(const QString& path, int depth) {
        const qsizetype before = pages_->size();
        // A folder that cannot be read lists as empty: say why instead.
        if (DIR* opened = ::opendir(QFile::encodeName(path).constData())) {
            ::closedir(opened);
        } else {
            return problem(path, QStringLiteral("cannot open: %1")
                                     .arg(QString::fromLocal8Bit(std::strerror(errno))));
        }
        const QDir dir(path);
        const QStringList names =
            dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : names) {
            const QString entry = dir.filePath(name);
            QString what;
            switch (kindOf(entry, &what)) {
                case Kind::Folder:
                    if (depth == 0) {
                        folder(entry, 1);
                    } else {
                        problem(entry, QStringLiteral("passed over: a folder two levels down "
                                                      "(folders are read one level deep)"));
                    }
                    break;
                case Kind::Regular:
                    // Other files (the answers, notes) are no scans; this run's own
                    // review from a run before is not one either, and goes unsaid
                    // (another review is named as passed over).
                    if (!isScan(entry)) break;
                    if (!outputs_.isEmpty() && outputs_.contains(identity(entry)) &&
                        isScanReview(entry))
                        break;
                    file(entry);
                    break;
                case Kind::BrokenLink:
                    problem(entry, QStringLiteral("passed over: a link to nothing"));
                    break;
                case Kind::Other:
                    problem(entry, QStringLiteral("passed over: not a regular file (%1)").arg(what));
                    break;
                case Kind::Missing:  // gone since the folder was read
                    problem(entry, QStringLiteral("passed over: gone while the folder was read"));
                    break;
            }
        }
        if (pages_->size() == before) problem(path, QStringLiteral("no PDF or image in this folder"));
    }

    void file(const QString& path) {
        if (isPdf(path)) {
            QFile file;
            QString error;
            if (!openRegular(path, &file, &error)) return problem(path, error);
            const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(&file);
            if (const QString why = pdfProblem(document.get()); !why.isEmpty())
                return problem(path, why);
            const int count = document->numPages();
            if (count < 1) return problem(path, QStringLiteral("no page in this PDF"));
            // A review of an earlier scan shows the sheets as they were read:
            // read again, its old answers would stand for the students'.
            if (document->info(QStringLiteral("Title")) == QLatin1String("Scan review") &&
                document->info(QStringLiteral("Creator")) == QLatin1String("tsttool")) {
                return problem(path, QStringLiteral("passed over: the review of an earlier scan, "
                                                    "not a scan"));
            }
            if (const QString huge = hugeImage(&file); !huge.isEmpty()) {
                return problem(path, QStringLiteral("the PDF holds an image too large to read (%1 "
                                                    "pixels; at most %2 megapixels are read)")
                                         .arg(huge)
                                         .arg(kMaxImagePixels / 1000000));
            }
            for (int p = 1; p <= count; ++p) pages_->append({path, p, {}});
            return;
        }
        if (isTiff(path)) {
            // Every page of a multi-page TIFF, as a PDF's; one alone is the file.
            QFile file;
            QString error;
            if (!openRegular(path, &file, &error)) return problem(path, error);
            QImageReader reader(&file);
            const int count = reader.imageCount();
            if (count > 1) {
                for (int p = 1; p <= count; ++p) pages_->append({path, p, {}});
                return;
            }
        }
        pages_->append({path, 0, {}});
    }

    QList<ScanPage>* pages_;
    QSet<QString> outputs_;
};

// Paper that an image shows transparent is white paper, not black.
QImage onWhite(QImage image) {
    if (!image.hasAlphaChannel()) return image;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = in[x];
            const int white = 255 - qAlpha(p);
            row[x] = qRgb(qRed(p) + white, qGreen(p) + white, qBlue(p) + white);
        }
    }
    return out;
}

bool askStop(const QVariant& closure) {
    const auto* stop = static_cast<const std::function<bool()>*>(closure.value<void*>());
    return stop && *stop && (*stop)();
}

}  // namespace

ScanPagesResult listScanPages(const QStringList& inputs, const QStringList& outputs) {
    ScanPagesResult result;
    Lister lister(&result.pages, outputs);
    for (const QString& input : inputs) {
        if (!lister.input(input, &result.error)) break;
    }
    return result;
}

ScanPageImage loadScanPage(const ScanPage& page, int dpi) {
    return ScanPageLoader().load(page, dpi);
}

ScanPageLoader::ScanPageLoader() = default;
ScanPageLoader::~ScanPageLoader() = default;

ScanPageImage ScanPageLoader::load(const ScanPage& page, int dpi,
                                   const std::function<bool()>& stop) {
    ScanPageImage result;
    QString& error = result.error;
    if (!page.problem.isEmpty()) {
        error = page.problem;
        return result;
    }
    if (!isPdf(page.file)) {
        // Qt's readers (TIFF from qt6-image-formats-plugins); a phone's photo is
        // turned upright as its EXIF orientation says.
        QFile file;
        if (!openRegular(page.file, &file, &error)) return result;
        QImageReader reader(&file);
        reader.setAutoTransform(true);
        // Qt refuses images above 128 MB, less than a 600 dpi scan of A4 or a
        // 50 megapixel photo takes in colour; our own bound is what a page can
        // need, and still refuses a file that claims a giant size (a few bytes
        // that would allocate gigabytes).
        reader.setAllocationLimit(kMaxImageMegabytes);
        if (page.page > 1 && !reader.jumpToImage(page.page - 1)) {
            error = QStringLiteral("the page cannot be read");
            return result;
        }
        const QSize size = reader.size();
        if (size.isValid() && qint64(size.width()) * size.height() > kMaxImagePixels) {
            error = QStringLiteral(
                        "the image is too large to read (%1 x %2 pixels; at most %3 "
                        "megapixels are read)")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(kMaxImagePixels / 1000000);
            return result;
        }
        const QImage image = reader.read();
        if (image.isNull()) {
            error = QStringLiteral("not an image that can be read: %1").arg(reader.errorString());
            return result;
        }
        result.image = onWhite(image);
        return result;
    }
    if (!document_ || file_ != page.file) {
        document_.reset();
        file_.clear();
        pdfFile_ = std::make_unique<QFile>();
        if (!openRegular(page.file, pdfFile_.get(), &error)) return result;
        document_ = Poppler::Document::load(pdfFile_.get());
        if (const QString why = pdfProblem(document_.get()); !why.isEmpty()) {
            document_.reset();
            error = why;
            return result;
        }
        file_ = page.file;
    }
    const std::unique_ptr<Poppler::Page> pdfPage = document_->page(page.page - 1);
    if (!pdfPage) {
        error = QStringLiteral("the page cannot be rendered");
        return result;
    }
    // A page's size is known before it is drawn: one that would make a giant
    // image (a page 200 inches wide) is refused, not drawn.
    const QSizeF points = pdfPage->pageSizeF();
    const double width = points.width() / 72.0 * dpi;
    const double height = points.height() / 72.0 * dpi;
    if (!(width * height <= double(kMaxImagePixels))) {
        error = QStringLiteral("the page is too large to read (%1 x %2 inches)")
                    .arg(points.width() / 72.0, 0, 'f', 0)
                    .arg(points.height() / 72.0, 0, 'f', 0);
        return result;
    }
    QImage& image = result.image;
    if (stop) {
        const std::function<bool()>* closure = &stop;
        image = pdfPage->renderToImage(dpi, dpi, -1, -1, -1, -1, Poppler::Page::Rotate0, nullptr,
                                       nullptr, askStop,
                                       QVariant::fromValue(const_cast<void*>(
                                           static_cast<const void*>(closure))));
    } else {
        image = pdfPage->renderToImage(dpi, dpi);
    }
    if (image.isNull()) {
        error = stop && stop() ? QStringLiteral("stopped while the page was drawn")
                               : QStringLiteral("the page cannot be rendered");
    }
    return result;
}

QList<ScanPage> pageShard(const QList<ScanPage>& pages, int k, int n) {
    const qint64 total = pages.size();
    const qsizetype first = qsizetype(total * (k - 1) / n);
    const qsizetype end = qsizetype(total * k / n);
    return pages.mid(first, end - first);
}

bool parseShard(const QString& text, int* k, int* n, QString* error) {
    const QStringList parts = text.split(QLatin1Char('/'));
    bool kOk = false, nOk = false;
    if (parts.size() == 2) {
        *k = parts.at(0).toInt(&kOk);
        *n = parts.at(1).toInt(&nOk);
    }
    if (!kOk || !nOk || *n < 1 || *k < 1 || *k > *n || *n > 100000) {
        *error = QStringLiteral("--shard takes K/N, share K of N (1 <= K <= N), not \"%1\"").arg(text);
        return false;
    }
    return true;
}
