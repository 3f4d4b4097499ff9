// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/MoodleXml.h"

#include <QXmlStreamWriter>

namespace {

// XML 1.0 has no place for most control characters nor for U+FFFE and U+FFFF,
// not even as references.
bool xmlCanHold(QChar c) {
    if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) return false;
    return c.unicode() >= 0x20 || c == QLatin1Char('\n') || c == QLatin1Char('\t');
}

// The exporter writes only what moodleXmlObstacle lets through; should a control
// character come anyway, it is dropped so that the quiz stays well-formed.
QString xmlSafe(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (xmlCanHold(c)) out += c;
    }
    return out;
}

void writeText(QXmlStreamWriter& xml, const QString& element, const QString& text,
               const QString& format = QString()) {
    xml.writeStartElement(element);
    if (!format.isEmpty()) xml.writeAttribute(QStringLiteral("format"), format);
    xml.writeTextElement(QStringLiteral("text"), xmlSafe(text));
    xml.writeEndElement();
}

void writeAnswer(QXmlStreamWriter& xml, bool right, const QString& text, bool plain) {
    xml.writeStartElement(QStringLiteral("answer"));
    xml.writeAttribute(QStringLiteral("fraction"),
                       right ? QStringLiteral("100") : QStringLiteral("0"));
    if (plain) xml.writeAttribute(QStringLiteral("format"), QStringLiteral("plain_text"));
    xml.writeTextElement(QStringLiteral("text"), xmlSafe(text));
    xml.writeEndElement();
}

}  // namespace

QString moodleXmlObstacle(const PortableQuestion& q) {
    if (const QString blank = blankOptionObstacle(q); !blank.isEmpty()) return blank;
    for (int k = -1; k < q.options.size(); ++k) {
        const QString& text = k < 0 ? q.text : q.options.at(k);
        for (const QChar c : text) {
            if (xmlCanHold(c)) continue;
            const QString code =
                QStringLiteral("%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
            return QStringLiteral("%1 holds the character U+%2, which XML cannot hold")
                .arg(portablePart(k), code);
        }
    }
    return QString();
}

QByteArray moodleXmlExport(const QList<PortableQuestion>& questions) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("quiz"));
    const QString plain = QStringLiteral("plain_text");
    for (const PortableQuestion& q : questions) {
        const bool trueFalse = q.kind == PortableQuestion::TrueFalse;
        xml.writeStartElement(QStringLiteral("question"));
        xml.writeAttribute(QStringLiteral("type"),
                           trueFalse ? QStringLiteral("truefalse") : QStringLiteral("multichoice"));
        writeText(xml, QStringLiteral("name"), QStringLiteral("Question %1").arg(q.number));
        writeText(xml, QStringLiteral("questiontext"), q.text, plain);
        xml.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1"));
        if (trueFalse) {
            writeAnswer(xml, q.truth, QStringLiteral("true"), false);
            writeAnswer(xml, !q.truth, QStringLiteral("false"), false);
        } else {
            xml.writeTextElement(QStringLiteral("single"), QStringLiteral("true"));
            // The letters are part of the test: a paper copy and the key name them.
            xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
            xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("ABCD"));
            // Every option in its place: the platform letters them in this order.
            for (qsizetype k = 0; k < q.options.size(); ++k)
                writeAnswer(xml, k == q.right, q.options.at(k), true);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}
