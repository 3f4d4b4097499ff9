// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/MoodleXmlImport.h"

#include <QXmlStreamReader>
#include <cmath>

#include "formats/HtmlText.h"

namespace {

struct XmlText {
    QString text;    // trimmed, as the platform trims it
    QString format;  // the format attribute; empty when absent
};

struct XmlAnswer {
    XmlText text;
    QString fraction;  // the attribute as written; empty when absent
    QString feedback;
};

struct XmlQuestion {
    int line = 0;
    QString type;
    QString name;
    XmlText questionText;
    QString single;
    QString generalFeedback;
    QList<XmlAnswer> answers;
};

// Elements nested inside one text deeper than this make the file refused: no
// platform writes them, and a reader that followed them would only spend time.
constexpr int kMaxTextDepth = 256;

// The text of the element the reader stands on, child elements' text included,
// to its end. Reads in a loop, never by recursion, so that no nesting exhausts
// the stack; past kMaxTextDepth it raises an error on the reader instead.
QString readElementText(QXmlStreamReader& xml) {
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxTextDepth) {
                xml.raiseError(QStringLiteral("a text nests its elements more than %1 deep")
                                   .arg(kMaxTextDepth));
                return QString();
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += xml.text();
            break;
        default:
            break;
        }
    }
    return text;
}

// Reads the <text> child of the element the reader stands on, to its end.
QString readTextChild(QXmlStreamReader& xml) {
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("text")) {
            text = readElementText(xml).trimmed();
        } else {
            xml.skipCurrentElement();
        }
    }
    return text;
}

XmlText readFormattedText(QXmlStreamReader& xml) {
    XmlText t;
    t.format = xml.attributes().value(QLatin1String("format")).toString().trimmed();
    t.text = readTextChild(xml);
    return t;
}

XmlAnswer readAnswer(QXmlStreamReader& xml) {
    XmlAnswer a;
    a.text.format = xml.attributes().value(QLatin1String("format")).toString().trimmed();
    a.fraction = xml.attributes().value(QLatin1String("fraction")).toString().trimmed();
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("text")) {
            a.text.text = readElementText(xml).trimmed();
        } else if (xml.name() == QLatin1String("feedback")) {
            a.feedback = readTextChild(xml);
        } else {
            xml.skipCurrentElement();
        }
    }
    return a;
}

XmlQuestion readQuestion(QXmlStreamReader& xml) {
    XmlQuestion q;
    q.line = static_cast<int>(xml.lineNumber());
    q.type = xml.attributes().value(QLatin1String("type")).toString().trimmed();
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            q.name = readTextChild(xml);
        } else if (name == QLatin1String("questiontext")) {
            q.questionText = readFormattedText(xml);
        } else if (name == QLatin1String("generalfeedback")) {
            q.generalFeedback = readTextChild(xml);
        } else if (name == QLatin1String("single")) {
            q.single = readElementText(xml).trimmed();
        } else if (name == QLatin1String("answer")) {
            q.answers << readAnswer(xml);
        } else {
            xml.skipCurrentElement();
        }
    }
    return q;
}

// The platform reads an absent or unknown format as HTML; answers take their
// question's format unless they name their own.
enum class Format { Html, Auto, Plain, Markdown };

Format formatOf(const QString& name, Format otherwise) {
    if (name.isEmpty()) return otherwise;
    if (name == QLatin1String("plain_text") || name == QLatin1String("wiki_like")) {
        return Format::Plain;
    }
    if (name == QLatin1String("markdown")) return Format::Markdown;
    if (name == QLatin1String("moodle_auto_format")) return Format::Auto;
    return Format::Html;
}

QString shownText(const QString& text, Format format, const QString& what, QStringList* changes) {
    if (format == Format::Plain)
        return toRecordLineBreaks(
            QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (format == Format::Markdown) return markdownFieldText(text, what, changes);
    QString html = text;
    if (format == Format::Auto) {
        // The auto-format keeps the writer's line breaks and takes HTML as well.
        html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    }
    return htmlFieldText(html, what, changes);
}

// A fraction in percent, as the platform reads the attribute: absent is 0.
bool percent(const QString& fraction, double* value) {
    if (fraction.isEmpty()) {
        *value = 0;
        return true;
    }
    bool ok = false;
    *value = fraction.toDouble(&ok);
    return ok && std::isfinite(*value);
}

bool near(double a, double b) { return std::fabs(a - b) < 1e-6; }

QChar letter(qsizetype index) { return QChar(char16_t(u'A' + index)); }

// Fills in and returns an empty string, or returns why the question is skipped.
QString readMultichoice(const XmlQuestion& x, Format format, IncomingQuestion* q) {
    struct Kept {
        const XmlAnswer* answer;
        double credit;
        int number;  // 1-based place among the file's answers
    };
    QList<Kept> kept;
    int number = 0;
    for (const XmlAnswer& a : x.answers) {
        ++number;
        double credit = 0;
        if (!percent(a.fraction, &credit)) {
            return QStringLiteral("answer %1 has the fraction \"%2\", which is not a number")
                .arg(number)
                .arg(a.fraction);
        }
        if (a.text.text.isEmpty()) {
            // The platform keeps no blank answer.
            if (!near(credit, 0))
                return QStringLiteral("answer %1 gives credit but is blank").arg(number);
            continue;
        }
        kept << Kept{&a, credit, number};
    }
    const bool several = x.single == QLatin1String("false") || x.single == QLatin1String("0");
    int full = 0;
    for (const Kept& k : kept) {
        if (near(k.credit, 100)) {
            ++full;
        } else if (!near(k.credit, 0)) {
            return several ? QStringLiteral(
                                 "several of its answers share the credit (%1% for "
                                 "answer %2); a test question has one right answer")
                                 .arg(k.answer->fraction)
                                 .arg(k.number)
                           : QStringLiteral(
                                 "its answers carry partial or negative credit (%1% "
                                 "for answer %2)")
                                 .arg(k.answer->fraction)
                                 .arg(k.number);
        }
    }
    if (full == 0) return QStringLiteral("none of its answers gives full credit");
    if (full > 1) {
        return QStringLiteral("%1 answers give full credit; a test question has one").arg(full);
    }
    if (kept.size() < 2) return QStringLiteral("it has fewer than two answers");
    if (kept.size() > 4) {
        return QStringLiteral("it has %1 answers; a test question has at most four")
            .arg(kept.size());
    }
    q->type = QStringLiteral("M");
    for (qsizetype k = 0; k < kept.size(); ++k) {
        const XmlAnswer& a = *kept.at(k).answer;
        const QString what = QStringLiteral("option %1").arg(letter(k));
        QStringList lost;
        const QString text = shownText(a.text.text, formatOf(a.text.format, format), what, &lost);
        if (text.trimmed().isEmpty()) {
            return QStringLiteral("answer %1 shows nothing a test can hold (%2)")
                .arg(kept.at(k).number)
                .arg(lost.isEmpty() ? QStringLiteral("only markup")
                                    : lost.join(QStringLiteral("; ")));
        }
        q->changes << lost;
        q->options[k] = text;
        if (near(kept.at(k).credit, 100)) q->answer = letter(k);
    }
    if (several) {
        q->changes << QStringLiteral(
            "the platform let students tick several answers; in the "
            "test one is chosen, and its one right answer is kept");
    }
    return QString();
}

QString readTrueFalse(const XmlQuestion& x, IncomingQuestion* q) {
    if (x.answers.isEmpty()) return QStringLiteral("it has no answers");
    // As the platform reads it: the answers named "true" and "false" say which
    // is right (full credit on "true", or anything but full credit on "false");
    // unnamed answers count as true, then false, in their order.
    bool truth = false;
    bool guessed = false;
    for (qsizetype k = 0; k < x.answers.size(); ++k) {
        const XmlAnswer& a = x.answers.at(k);
        QString name = a.text.text;
        if (name != QLatin1String("true") && name != QLatin1String("false")) {
            guessed = true;
            name = k == 0 ? QStringLiteral("true") : QStringLiteral("false");
        }
        double credit = 0;
        if (!percent(a.fraction, &credit)) {
            return QStringLiteral("answer %1 has the fraction \"%2\", which is not a number")
                .arg(k + 1)
                .arg(a.fraction);
        }
        truth = name == QLatin1String("true") ? near(credit, 100) : !near(credit, 100);
    }
    q->type = QStringLiteral("T");
    q->options[0] = QStringLiteral("True");
    q->options[1] = QStringLiteral("False");
    q->answer = truth ? QStringLiteral("A") : QStringLiteral("B");
    if (guessed) {
        q->changes << QStringLiteral(
            "its answers are not named \"true\" and \"false\"; the "
            "first is read as true, as the platform reads it");
    }
    return QString();
}

}  // namespace

namespace {

// Reads the quiz the reader stands before, handing each question that can be
// imported to take; sets the test's error when the file does not read.
void readQuiz(QXmlStreamReader& xml, ImportedTest& test, const QuestionSink& take) {
    if (xml.readNextStartElement() && xml.name() != QLatin1String("quiz")) {
        test.error = QStringLiteral("not a Moodle XML quiz: the first element is <%1>, not <quiz>")
                         .arg(xml.name());
        return;
    }
    int number = 0;
    while (!xml.hasError() && xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("question")) {
            xml.skipCurrentElement();
            continue;
        }
        const XmlQuestion x = readQuestion(xml);
        if (xml.hasError()) break;
        if (x.type == QLatin1String("category")) continue;
        ++number;
        IncomingQuestion q;
        q.line = x.line;
        q.label = QStringLiteral("question %1 \"%2\": ").arg(number).arg(x.name);
        auto skip = [&](const QString& reason) {
            test.skipped << ImportNote{x.line, QStringLiteral("skipped: ") + q.label + reason};
        };
        const Format format = formatOf(x.questionText.format, Format::Html);
        QString reason;
        if (x.type == QLatin1String("multichoice")) {
            reason = readMultichoice(x, format, &q);
        } else if (x.type == QLatin1String("truefalse")) {
            reason = readTrueFalse(x, &q);
        } else if (x.type == QLatin1String("description")) {
            reason = QStringLiteral("it is a description, not a question");
        } else if (x.type.isEmpty()) {
            reason = QStringLiteral("it names no type");
        } else {
            reason = QStringLiteral(
                         "type \"%1\" is neither multiple choice (multichoice) nor "
                         "true/false (truefalse)")
                         .arg(x.type);
        }
        if (!reason.isEmpty()) {
            skip(reason);
            continue;
        }
        QStringList textChanges;
        q.question =
            shownText(x.questionText.text, format, QStringLiteral("question text"), &textChanges);
        q.changes = textChanges + q.changes;
        q.blankOnceRead = !blankText(x.questionText.text) && blankText(q.question);
        bool feedback = !x.generalFeedback.isEmpty();
        for (const XmlAnswer& a : x.answers) feedback = feedback || !a.feedback.isEmpty();
        if (feedback) {
            q.changes << QStringLiteral("its feedback is dropped; a test has no place for it");
        }
        take(std::move(q));
    }
    if (xml.error() == QXmlStreamReader::CustomError) {
        test.error = xml.errorString();
        test.errorLine = int(xml.lineNumber());
        return;
    }
    if (xml.hasError()) {
        test.error = QStringLiteral("not well-formed XML: line %1, column %2: %3")
                         .arg(xml.lineNumber())
                         .arg(xml.columnNumber())
                         .arg(xml.errorString());
        return;
    }
}

}  // namespace

ImportedTest moodleXmlImport(const QString& text, const QuestionRange& range,
                          const QuestionSink* sink) {
    ImportedTest test;
    QList<IncomingQuestion> incoming;
    // The XML reader checks each attribute against the others of its element:
    // an element with many thousands would keep it busy for seconds.
    if (const qsizetype crowded = crowdedTag(text, Markup::Xml); crowded >= 0) {
        test.error = QStringLiteral("an element has more than %1 attributes, more than any quiz "
                                    "has")
                         .arg(MaxTagAttributes);
        test.errorLine = int(importLines(text.left(crowded)).size());
        return test;
    }
    QXmlStreamReader xml(text);
    readQuiz(xml, test, sink ? *sink : QuestionSink([&](IncomingQuestion&& q) { incoming << q; }));
    if (!test.error.isEmpty()) return test;
    if (!sink) fitQuestions(incoming, test, range);
    return test;
}

void moodleXmlRead(QXmlStreamReader& xml, ImportedTest& test, const QuestionSink& take) {
    readQuiz(xml, test, take);
}
