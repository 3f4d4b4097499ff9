// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/HtmlText.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QVariant>

namespace {

// Qt's HTML reader does the parsing: entities, unclosed tags, blanks, <script>
// and <style> dropped. It would load an image named by a file path when the
// document is laid out; an import file must never make the tool read other
// files, so no resource is ever loaded.
class InertDocument : public QTextDocument {
  public:
    using QTextDocument::QTextDocument;

  protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

QString counted(int n, const char* one, const char* many) {
    return n == 1 ? QLatin1String(one) : QStringLiteral("%1 %2").arg(n).arg(QLatin1String(many));
}

// Elements that Qt's reader passes over without a trace, although a browser shows them.
QStringList unreadElements(const QString& html) {
    static const QRegularExpression element(
        QStringLiteral("<\\s*(video|audio|iframe|object|embed|svg|math|canvas)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> seen;
    QStringList lost;
    for (auto it = element.globalMatch(html); it.hasNext();) {
        const QString name = it.next().captured(1).toLower();
        QString phrase;
        if (name == QLatin1String("video")) {
            phrase = QStringLiteral("a video");
        } else if (name == QLatin1String("audio")) {
            phrase = QStringLiteral("a sound");
        } else if (name == QLatin1String("svg") || name == QLatin1String("canvas")) {
            phrase = QStringLiteral("a drawing");
        } else if (name == QLatin1String("math")) {
            phrase = QStringLiteral("a formula");
        } else {
            phrase = QStringLiteral("embedded content");
        }
        if (!seen.contains(phrase)) lost << phrase;
        seen.insert(phrase);
    }
    return lost;
}

}  // namespace

PlainText htmlToText(const QString& html) {
    InertDocument doc;
    doc.setHtml(html);

    int images = 0;
    bool raised = false;
    bool rule = false;
    QSet<const QTextTable*> tables;
    QStringList lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) ++images;
            const auto align = format.verticalAlignment();
            if (align == QTextCharFormat::AlignSuperScript ||
                align == QTextCharFormat::AlignSubScript) {
                raised = raised || !it.fragment().text().trimmed().isEmpty();
            }
        }
        if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            rule = true;
        }
        if (const QTextTable* table = QTextCursor(block).currentTable()) tables.insert(table);

        QString text = block.text();
        // Where an image stood between two words, one blank is enough.
        static const QRegularExpression image(QStringLiteral(" \uFFFC+(?= )"));
        text.remove(image);
        text.remove(QChar::ObjectReplacementCharacter);
        text.replace(QChar::Nbsp, QLatin1Char(' '));
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));  // <br>
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        if (QTextList* list = block.textList(); list && !text.trimmed().isEmpty()) {
            const auto style = list->format().style();
            const bool bullet = style == QTextListFormat::ListDisc ||
                                style == QTextListFormat::ListCircle ||
                                style == QTextListFormat::ListSquare;
            text.prepend((bullet ? QStringLiteral("-") : list->itemText(block).trimmed()) +
                         QLatin1Char(' '));
        }
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            qsizetype end = line.size();
            while (end > 0 && line.at(end - 1).isSpace()) --end;
            lines << line.left(end);
        }
    }

    // A blank paragraph between two others stays as one empty line; blank
    // lines at either end go.
    QStringList kept;
    for (const QString& line : lines) {
        if (line.isEmpty() && (kept.isEmpty() || kept.last().isEmpty())) continue;
        kept << line;
    }
    while (!kept.isEmpty() && kept.last().isEmpty()) kept.removeLast();

    PlainText result;
    result.text = kept.join(QStringLiteral("\r\n"));
    if (images > 0) result.lost << counted(images, "an image", "images");
    if (!tables.isEmpty()) {
        result.lost
            << (tables.size() == 1
                    ? QStringLiteral("a table (its cells became lines)")
                    : QStringLiteral("%1 tables (their cells became lines)").arg(tables.size()));
    }
    if (raised) result.lost << QStringLiteral("superscript or subscript (x\u00b2 reads x2)");
    if (rule) result.lost << QStringLiteral("a horizontal line");
    result.lost << unreadElements(html);
    return result;
}

QString lostParts(const QStringList& lost) {
    if (lost.size() <= 1) return lost.value(0);
    return lost.mid(0, lost.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           lost.last();
}

QString htmlFieldText(const QString& html, const QString& what, QStringList* changes) {
    const PlainText plain = htmlToText(html);
    if (!plain.lost.isEmpty()) {
        changes->append(QStringLiteral("the %1 had %2, which a test cannot show")
                            .arg(what, lostParts(plain.lost)));
    }
    return plain.text;
}
