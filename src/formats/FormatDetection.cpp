// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/FormatDetection.h"

#include <QList>
#include <QRegularExpression>

// Guesses a file's format from its raw bytes: an XML heading settles it at once, otherwise one
// pass over the lines counts answer lines and unescaped opening braces, and the counts decide.
std::optional<DetectedFormat> detectImportFormat(const QByteArray& bytes) {
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
    const QByteArray start = text.left(256).trimmed().toLower();
    if (start.startsWith("<?xml") || start.startsWith("<quiz"))
        return DetectedFormat{ImportFormat::MoodleXml, QStringLiteral("its XML heading")};

    // Lines are split at LF alone, so the closing \s* also takes the CR of a CR LF ending.
    static const QRegularExpression answerLine(QStringLiteral("^\\s*ANSWER\\s*:\\s*[A-Za-z]\\s*$"));
    qsizetype answers = 0;
    qsizetype braces = 0;
    for (const QByteArray& line : text.split('\n')) {
        if (answerLine.match(QString::fromUtf8(line)).hasMatch()) ++answers;
        // GIFT comments start with //; a brace written \{ is text.
        if (line.trimmed().startsWith("//")) continue;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line.at(i) == '\\') {
                // Steps over the escaped character too: "\{" counts no brace, "\\{" counts one.
                ++i;
                continue;
            }
            if (line.at(i) == '{') ++braces;
        }
    }
    if (answers == 0 && braces == 0) return std::nullopt;
    // A tie goes to Aiken.
    if (answers >= braces)
        return DetectedFormat{ImportFormat::Aiken, QStringLiteral("its ANSWER: lines")};
    return DetectedFormat{ImportFormat::Gift, QStringLiteral("its answers in braces")};
}
