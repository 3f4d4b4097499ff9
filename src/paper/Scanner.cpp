// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/Scanner.h"

#include <ZXing/ReadBarcode.h>
#include <poppler-qt6.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <array>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <optional>

#include "paper/AnswerSheet.h"
#include "paper/SheetLayout.h"
#include "paper/Versions.h"

namespace {

using namespace sheet;

// The frame is straightened to this many pixels a millimetre before it is read.
constexpr double kCanon = 8.0;

// A bubble's darkness against the paper around it: 0 white, 1 black. Below
// kEmpty it is empty (the grey letter alone gives about 0.1); from kFilled on it
// is filled; anything between is a mark that cannot be decided.
constexpr double kEmpty = kAnyMark;
constexpr double kFilled = kFilledMark;

cv::Mat grayMat(const QImage& image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    return cv::Mat(gray.height(), gray.width(), CV_8UC1, const_cast<uchar*>(gray.constBits()),
                   size_t(gray.bytesPerLine()))
        .clone();
}

struct Code {
    SheetCode code;
    std::array<cv::Point2f, 4> corners;  // top-left, top-right, bottom-right, bottom-left
};

std::optional<Code> findCode(const cv::Mat& gray) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::Result result = ZXing::ReadBarcode(
        ZXing::ImageView(gray.data, gray.cols, gray.rows, ZXing::ImageFormat::Lum, int(gray.step)),
        hints);
    if (!result.isValid()) return std::nullopt;
    const ZXing::ByteArray& bytes = result.bytes();
    const std::optional<SheetCode> code = SheetCode::decode(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    if (!code) return std::nullopt;
    const auto& p = result.position();
    return Code{
        *code,
        {cv::Point2f(p.topLeft().x, p.topLeft().y), cv::Point2f(p.topRight().x, p.topRight().y),
         cv::Point2f(p.bottomRight().x, p.bottomRight().y),
         cv::Point2f(p.bottomLeft().x, p.bottomLeft().y)}};
}

cv::Point2f apply(const cv::Mat& h, cv::Point2f mm) {
    std::vector<cv::Point2f> in{mm};
    std::vector<cv::Point2f> out;
    cv::perspectiveTransform(in, out, h);
    return out.front();
}

// The solid squares of about a corner mark's size anywhere on the page. A QR
// code's finder patterns are squares of that size too, but hollow; filled
// bubbles are round and smaller.
std::vector<cv::Point2f> markCandidates(const cv::Mat& gray, double pxPerMm) {
    // Dark against the paper: below half the brightness of the brightest tenth
    // of the page. A fixed share, not Otsu's split, which a grey scanner lid
    // around the sheet would pull towards the paper.
    cv::Mat small;
    cv::resize(gray, small, cv::Size(), 0.25, 0.25, cv::INTER_AREA);
    cv::Mat sorted = small.reshape(1, 1).clone();
    cv::sort(sorted, sorted, cv::SORT_EVERY_ROW | cv::SORT_ASCENDING);
    const double paper = sorted.at<uchar>(0, int(sorted.cols * 0.9));
    cv::Mat dark;
    cv::threshold(gray, dark, paper * 0.5, 255, cv::THRESH_BINARY_INV);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(dark, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    const double expected = kMark * kMark * pxPerMm * pxPerMm;
    std::vector<cv::Point2f> found;
    for (const auto& contour : contours) {
        const double area = cv::contourArea(contour);
        // A filled bubble is a third of a mark, but blurred and cut at the
        // threshold it grows to nearly half; the mark itself, shrunk by a
        // phone's perspective, stays above four fifths.
        if (area < expected * 0.7 || area > expected * 2.5) continue;
        const cv::RotatedRect box = cv::minAreaRect(contour);
        const double aspect = std::max(box.size.width, box.size.height) /
                              std::max(1.0f, std::min(box.size.width, box.size.height));
        if (aspect > 1.4 || area / (double(box.size.width) * box.size.height) < 0.8) continue;
        // Solid, not a ring: the dark pixels within the outline fill it.
        const cv::Rect bounds = cv::boundingRect(contour);
        cv::Mat mask = cv::Mat::zeros(bounds.size(), CV_8UC1);
        cv::drawContours(mask, std::vector<std::vector<cv::Point>>{contour}, 0, 255, cv::FILLED,
                         cv::LINE_8, cv::noArray(), 0, -bounds.tl());
        cv::Mat inside;
        cv::bitwise_and(dark(bounds), mask, inside);
        if (cv::countNonZero(inside) < 0.9 * cv::countNonZero(mask)) continue;
        const cv::Moments m = cv::moments(contour);
        found.emplace_back(float(m.m10 / m.m00), float(m.m01 / m.m00));
    }
    return found;
}

// Darkness of a bubble in the straightened frame (kCanon pixels a millimetre).
double darkness(const cv::Mat& canon, QPointF centreMm, double diameterMm) {
    const double inner = (diameterMm / 2 - 0.6) * kCanon;
    const double outer = (diameterMm / 2 + 1.6) * kCanon;
    const double cx = centreMm.x() * kCanon;
    const double cy = centreMm.y() * kCanon;
    double inside = 0;
    int n = 0;
    std::vector<uchar> around;
    const int reach = int(outer) + 1;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const int x = int(cx) + dx;
            const int y = int(cy) + dy;
            if (x < 0 || y < 0 || x >= canon.cols || y >= canon.rows) continue;
            const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            const uchar v = canon.at<uchar>(y, x);
            if (r <= inner) {
                inside += v;
                ++n;
            } else if (r >= (diameterMm / 2 + 0.5) * kCanon && r <= outer) {
                around.push_back(v);
            }
        }
    }
    if (n == 0 || around.empty()) return 0;
    // The paper's own brightness here: a bright share of the ring around, which
    // uneven light and shadows change from place to place.
    const auto at = around.begin() + qsizetype(around.size() * 0.8);
    std::nth_element(around.begin(), at, around.end());
    const double paper = std::max(1.0, double(*at));
    return std::clamp(1.0 - (inside / n) / paper, 0.0, 1.0);
}

// The one option marked among some bubbles: its index, -1 when none is, -2
// when it cannot be decided.
int chosen(const QList<double>& darknesses) {
    int filled = -1;
    for (int i = 0; i < darknesses.size(); ++i) {
        const double d = darknesses.at(i);
        if (d >= kFilled) {
            if (filled != -1) return -2;
            filled = i;
        } else if (d >= kEmpty) {
            return -2;
        }
    }
    return filled;
}

}  // namespace

SheetReader::SheetReader(const TestProgram& data, int count, const QString& fingerprint)
    : data_(data), count_(count), fingerprint_(fingerprint) {}

ReadSheet SheetReader::read(const QImage& page) const {
    ReadSheet sheet;
    const cv::Mat gray = grayMat(page);
    const std::optional<Code> found = findCode(gray);
    if (!found) {
        sheet.problem = QStringLiteral("no answer sheet found (no sheet code could be read)");
        return sheet;
    }
    sheet.code = found->code;
    if (sheet.code.fingerprint != fingerprint_) {
        sheet.status = ReadSheet::OtherTest;
        sheet.problem = QStringLiteral("a sheet of another test (test %1, not %2)")
                            .arg(sheet.code.fingerprint, fingerprint_);
        return sheet;
    }
    if (sheet.code.page != 1) {
        sheet.status = ReadSheet::OtherTest;
        sheet.problem = QStringLiteral("page %1 of a sheet; this test's sheets have one page")
                            .arg(sheet.code.page);
        return sheet;
    }

    // A first guess of the frame from the code's corners, then the corner marks.
    const std::vector<cv::Point2f> codeMm{{float(kCode.left()), float(kCode.top())},
                                          {float(kCode.right()), float(kCode.top())},
                                          {float(kCode.right()), float(kCode.bottom())},
                                          {float(kCode.left()), float(kCode.bottom())}};
    const std::vector<cv::Point2f> codePx(found->corners.begin(), found->corners.end());
    const cv::Mat guess = cv::getPerspectiveTransform(codeMm, codePx);
    const double pxPerMm = cv::norm(codePx[1] - codePx[0]) / kCode.width();
    const double half = kMark / 2;
    const std::vector<cv::Point2f> marksMm{
        {float(half), float(half)},
        {float(kFrame.width() - half), float(half)},
        {float(kFrame.width() - half), float(kFrame.height() - half)},
        {float(half), float(kFrame.height() - half)}};
    // Each corner mark is the candidate nearest to where the code puts it; the
    // code is small, so that guess may be some millimetres out far from it.
    const std::vector<cv::Point2f> candidates = markCandidates(gray, pxPerMm);
    std::vector<cv::Point2f> marksPx;
    for (const cv::Point2f& mm : marksMm) {
        const cv::Point2f guessPx = apply(guess, mm);
        const cv::Point2f* best = nullptr;
        for (const cv::Point2f& candidate : candidates) {
            if (!best || cv::norm(candidate - guessPx) < cv::norm(*best - guessPx))
                best = &candidate;
        }
        // Farther than a quarter of the frame's width from the guess is no longer this corner.
        if (!best || cv::norm(*best - guessPx) > kFrame.width() / 4 * pxPerMm ||
            std::find(marksPx.begin(), marksPx.end(), *best) != marksPx.end()) {
            sheet.status = ReadSheet::NoFrame;
            sheet.problem = QStringLiteral("the corner marks of the sheet were not all found");
            return sheet;
        }
        marksPx.push_back(*best);
    }
    std::vector<cv::Point2f> marksCanon;
    for (const cv::Point2f& mm : marksMm) marksCanon.push_back(mm * float(kCanon));
    const cv::Mat canonToImage = cv::getPerspectiveTransform(marksCanon, marksPx);
    cv::Mat canon;
    cv::warpPerspective(gray, canon, canonToImage,
                        cv::Size(int(kFrame.width() * kCanon), int(kFrame.height() * kCanon)),
                        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);

    const Version version =
        sheet.code.version == 0
            ? Version::original(count_)
            : Version::scrambled(data_, count_, sheet.code.seed, sheet.code.version);
    for (int p = 1; p <= count_; ++p) {
        const QuestionRecord printed = version.printedRecord(data_, p);
        QList<double> marks;
        QList<int> options;
        std::array<double, 4> all{-1, -1, -1, -1};
        for (int option = 1; option <= 4; ++option) {
            if (!sheetOffers(printed, option)) continue;
            options << option;
            marks << darkness(canon, answerBubbleCentre(p, option), kBubble);
            all[option - 1] = marks.last();
        }
        sheet.darkness << all;
        const int pick = chosen(marks);
        sheet.printed += pick == -1   ? QLatin1Char('-')
                         : pick == -2 ? QLatin1Char('*')
                                      : QChar(u'A' + options.at(pick) - 1);
    }
    sheet.answers = version.toOriginalOrder(sheet.printed);

    if (!sheet.code.studentId.isEmpty()) {
        sheet.studentId = sheet.code.studentId;
    } else {
        bool ended = false;
        for (int c = 0; c < kIdDigits; ++c) {
            QList<double> marks;
            for (int d = 0; d <= 9; ++d) marks << darkness(canon, idBubbleCentre(c, d), kIdBubble);
            const int digit = chosen(marks);
            if (digit == -2 || (digit >= 0 && ended)) {
                sheet.idUndecided = true;
                break;
            }
            if (digit == -1) {
                ended = true;
            } else {
                sheet.studentId += QChar(u'0' + digit);
            }
        }
        if (sheet.idUndecided) sheet.studentId.clear();
    }
    cv::Mat small;
    cv::resize(canon, small, cv::Size(), kReviewScale / kCanon, kReviewScale / kCanon,
               cv::INTER_AREA);
    sheet.straightened = QImage(small.cols, small.rows, QImage::Format_Grayscale8);
    for (int y = 0; y < small.rows; ++y) {
        memcpy(sheet.straightened.scanLine(y), small.ptr(y), size_t(small.cols));
    }
    sheet.status = ReadSheet::Read;
    return sheet;
}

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
    if (page.page == 0) {
        // Qt's readers (TIFF from qt6-image-formats-plugins); a phone's photo is
        // turned upright as its EXIF orientation says.
        QImageReader reader(page.file);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (image.isNull())
            *error = QStringLiteral("not an image that can be read: %1").arg(reader.errorString());
        return image;
    }
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(page.file);
    if (!document) {
        *error = QStringLiteral("not a readable PDF");
        return {};
    }
    const std::unique_ptr<Poppler::Page> pdfPage = document->page(page.page - 1);
    const QImage image = pdfPage ? pdfPage->renderToImage(dpi, dpi) : QImage();
    if (image.isNull()) *error = QStringLiteral("the page cannot be rendered");
    return image;
}
