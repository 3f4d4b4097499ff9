// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/HtmlText.h"

#include <QRegularExpression>
#include <QSet>

#include <cmark.h>
#include <cstdlib>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <memory>

namespace {

// libxml2's HTML parser does the parsing: entities, unclosed tags and stray
// ends are read as browsers read them. It never loads what a page names (no
// network, no files), and it stops at markup nested deeper than its limit
// (256), so that no input makes the walk below slow or deep.
constexpr int kParseOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                              HTML_PARSE_NONET | HTML_PARSE_NODEFDTD;

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextFree {
    void operator()(htmlParserCtxt* ctxt) const { htmlFreeParserCtxt(ctxt); }
};

QString counted(int n, const char* one, const char* many) {
    return n == 1 ? QLatin1String(one) : QStringLiteral("%1 %2").arg(n).arg(QLatin1String(many));
}

bool named(const xmlNode* node, const char* name) {
    return node->name && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

bool namedAny(const xmlNode* node, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (named(node, name)) return true;
    }
    return false;
}

QString attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return QString();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// Elements that end the line before them and start a new one after.
bool isBlock(const xmlNode* node) {
    return namedAny(node, {"p",       "div",     "h1",     "h2",     "h3",        "h4",
                           "h5",      "h6",      "li",     "ul",     "ol",        "dl",
                           "dt",      "dd",      "table",  "tr",     "td",        "th",
                           "caption", "thead",   "tbody",  "tfoot",  "blockquote", "pre",
                           "hr",      "address", "center", "section", "article",  "header",
                           "footer",  "nav",     "aside",  "figure", "figcaption", "main",
                           "form",    "fieldset", "legend", "details", "summary",  "body",
                           "html"});
}

// Elements whose content a page never shows as text.
bool isHidden(const xmlNode* node) {
    return namedAny(node, {"script", "style", "head", "title", "template"});
}

// What a link or a media element leaves out, as a phrase of lost; empty for none.
QString mediaPhrase(const xmlNode* node) {
    if (named(node, "video")) return QStringLiteral("a video");
    if (named(node, "audio")) return QStringLiteral("a sound");
    if (named(node, "svg") || named(node, "canvas")) return QStringLiteral("a drawing");
    if (named(node, "math")) return QStringLiteral("a formula");
    if (namedAny(node, {"iframe", "object", "embed"})) return QStringLiteral("embedded content");
    // A link to a sound or a video is played where it stands on the platform;
    // the test keeps only the link's words.
    if (named(node, "a") || named(node, "source")) {
        const QString target = attribute(node, named(node, "a") ? "href" : "src");
        static const QRegularExpression sound(
            QStringLiteral("\\.(mp3|wav|ogg|oga|m4a|aac|flac|opus|wma)([?#].*)?$"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression video(
            QStringLiteral("\\.(mp4|m4v|webm|ogv|mov|avi|mkv|wmv|flv|mpe?g)([?#].*)?$"),
            QRegularExpression::CaseInsensitiveOption);
        if (target.contains(sound)) return QStringLiteral("a sound");
        if (target.contains(video)) return QStringLiteral("a video");
    }
    return QString();
}

// The marker of a list item: "- " under <ul>, "N. " (or the letter or numeral
// that type asks for) under <ol>.
QString olMarker(int n, const QString& type) {
    if ((type == QLatin1String("a") || type == QLatin1String("A")) && n >= 1) {
        QString letters;
        for (int k = n; k > 0; k = (k - 1) / 26) letters.prepend(QChar(char16_t(u'a' + (k - 1) % 26)));
        return (type == QLatin1String("A") ? letters.toUpper() : letters) + QLatin1Char('.');
    }
    if ((type == QLatin1String("i") || type == QLatin1String("I")) && n >= 1 && n < 4000) {
        static const int values[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
        static const char* digits[] = {"m",  "cm", "d",  "cd", "c",  "xc", "l",
                                       "xl", "x",  "ix", "v",  "iv", "i"};
        QString roman;
        int rest = n;
        for (int k = 0; k < 13; ++k) {
            while (rest >= values[k]) {
                roman += QLatin1String(digits[k]);
                rest -= values[k];
            }
        }
        return (type == QLatin1String("I") ? roman.toUpper() : roman) + QLatin1Char('.');
    }
    return QString::number(n) + QLatin1Char('.');
}

// Collects the lines of text as a browser lays them out.
class Lines {
  public:
    // Text of a text node: blanks collapse unless preformatted.
    void text(const QString& s, bool pre) {
        for (const QChar c : s) {
            if (pre) {
                if (c == QLatin1Char('\n')) {
                    breakLine();
                } else if (c != QLatin1Char('\r')) {
                    line_ += c;
                }
                continue;
            }
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
                c == QLatin1Char('\r') || c == QLatin1Char('\f')) {
                if (!line_.isEmpty() && !line_.endsWith(QLatin1Char(' '))) line_ += QLatin1Char(' ');
                continue;
            }
            line_ += c;
        }
        if (!line_.isEmpty()) filled_ = true;
    }
    // <br>: the line ends here even when it is empty.
    void breakLine() {
        finishLine();
        filled_ = true;
    }
    // A block begins or ends: the line so far ends, if there is one.
    void endBlock() {
        if (filled_) finishLine();
        filled_ = false;
    }
    // An empty block, such as <p></p>, still stands as an empty line.
    void emptyLine() { lines_ << QString(); }
    void setMarker(const QString& marker) { marker_ = marker; }

    QString joined() {
        endBlock();
        // A blank paragraph between two others stays as one empty line; blank
        // lines at either end go.
        QStringList kept;
        for (const QString& line : lines_) {
            if (line.isEmpty() && (kept.isEmpty() || kept.last().isEmpty())) continue;
            kept << line;
        }
        while (!kept.isEmpty() && kept.last().isEmpty()) kept.removeLast();
        return kept.join(QStringLiteral("\r\n"));
    }

  private:
    void finishLine() {
        QString line = line_;
        line.replace(QChar::Nbsp, QLatin1Char(' '));
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1).isSpace()) --end;
        line.truncate(end);
        if (!marker_.isEmpty() && !line.trimmed().isEmpty()) {
            line = marker_ + QLatin1Char(' ') + line.trimmed();
            marker_.clear();
        }
        lines_ << line;
        line_.clear();
    }

    QString line_;
    bool filled_ = false;  // text, or a <br>, since the block began
    QString marker_;       // the list item's marker, for its first line with text
    QStringList lines_;
};

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

}  // namespace

qsizetype crowdedTag(const QString& markup, Markup kind) {
    const qsizetype size = markup.size();
    auto skipPast = [&](qsizetype from, QLatin1String end) {
        const qsizetype at = markup.indexOf(end, from);
        return at < 0 ? size : at + end.size();
    };
    qsizetype i = 0;
    while (i < size) {
        i = markup.indexOf(QLatin1Char('<'), i);
        if (i < 0) return -1;
        const qsizetype open = i;
        const QStringView rest = QStringView(markup).mid(i);
        if (rest.startsWith(QLatin1String("<!--"))) {
            i = skipPast(i + 4, QLatin1String("-->"));
            continue;
        }
        if (kind == Markup::Xml && rest.startsWith(QLatin1String("<![CDATA["))) {
            i = skipPast(i + 9, QLatin1String("]]>"));
            continue;
        }
        if (kind == Markup::Xml && rest.startsWith(QLatin1String("<?"))) {
            i = skipPast(i + 2, QLatin1String("?>"));
            continue;
        }
        ++i;
        if (i >= size || !(markup.at(i).isLetter() || markup.at(i) == QLatin1Char('_') ||
                           markup.at(i) == QLatin1Char(':'))) {
            continue;  // not a start tag: an end tag, a declaration, or a bare "<"
        }
        // The tag's name, then its attributes up to ">".
        while (i < size && !isBlank(markup.at(i)) && markup.at(i) != QLatin1Char('>') &&
               markup.at(i) != QLatin1Char('/')) {
            ++i;
        }
        int attributes = 0;
        while (i < size && markup.at(i) != QLatin1Char('>')) {
            const QChar c = markup.at(i);
            if (isBlank(c) || c == QLatin1Char('/')) {
                ++i;
                continue;
            }
            if (c == QLatin1Char('<') && kind == Markup::Xml) break;  // no tag holds one
            // A name, up to a blank, "=", "/" or ">".
            if (++attributes > MaxTagAttributes) return open;
            while (i < size && !isBlank(markup.at(i)) && markup.at(i) != QLatin1Char('=') &&
                   markup.at(i) != QLatin1Char('>') && markup.at(i) != QLatin1Char('/')) {
                ++i;
            }
            while (i < size && isBlank(markup.at(i))) ++i;
            if (i >= size || markup.at(i) != QLatin1Char('=')) continue;
            // Its value.
            ++i;
            while (i < size && isBlank(markup.at(i))) ++i;
            if (i >= size) break;
            const QChar quote = markup.at(i);
            if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
                const qsizetype end = markup.indexOf(quote, i + 1);
                i = end < 0 ? size : end + 1;
            } else {
                while (i < size && !isBlank(markup.at(i)) && markup.at(i) != QLatin1Char('>')) ++i;
            }
        }
    }
    return -1;
}

PlainText htmlToText(const QString& html) {
    PlainText result;
    // A tag with too many attributes would keep the parser busy for seconds:
    // the text is cut where it begins, as the parser cuts markup nested too deep.
    const qsizetype crowded = crowdedTag(html, Markup::Html);
    const QByteArray bytes = (crowded < 0 ? html : html.left(crowded)).toUtf8();
    std::unique_ptr<htmlParserCtxt, ContextFree> ctxt(htmlNewParserCtxt());
    if (!ctxt) {
        result.lost << QStringLiteral("all of its text (out of memory)");
        return result;
    }
    std::unique_ptr<xmlDoc, DocFree> doc(htmlCtxtReadMemory(
        ctxt.get(), bytes.constData(), int(qMin<qsizetype>(bytes.size(), INT_MAX)), nullptr,
        "UTF-8", kParseOptions));
    // The parser stops at markup nested past its limit: what came after is lost.
    const bool tooDeep = ctxt->errNo == XML_ERR_INTERNAL_ERROR;

    int images = 0;
    int tables = 0;
    bool raised = false;
    bool rule = false;
    QStringList media;
    Lines lines;
    int preDepth = 0;
    int raisedDepth = 0;
    // Each list open around the walk: its kind, type and the next number.
    struct List {
        bool ordered;
        QString type;
        int next;
    };
    QList<List> lists;

    // The walk goes down and back up by the tree's own links: no recursion, so
    // no depth of nesting can exhaust the stack.
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    xmlNode* node = root;
    while (node) {
        bool enter = false;
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            const QString text =
                QString::fromUtf8(reinterpret_cast<const char*>(node->content));
            lines.text(text, preDepth > 0);
            if (raisedDepth > 0 && !text.trimmed().isEmpty()) raised = true;
        } else if (node->type == XML_ELEMENT_NODE && !isHidden(node)) {
            enter = node->children != nullptr;
            if (const QString phrase = mediaPhrase(node); !phrase.isEmpty()) {
                if (!media.contains(phrase)) media << phrase;
            }
            if (named(node, "img")) ++images;
            if (named(node, "br")) lines.breakLine();
            if (named(node, "hr")) rule = true;
            if (named(node, "table")) ++tables;
            if (isBlock(node)) lines.endBlock();
            if (named(node, "li")) {
                QString marker = QStringLiteral("-");
                if (!lists.isEmpty() && lists.last().ordered) {
                    const QString value = attribute(node, "value");
                    bool ok = false;
                    const int n = value.trimmed().toInt(&ok);
                    if (ok) lists.last().next = n;
                    marker = olMarker(lists.last().next++, lists.last().type);
                }
                lines.setMarker(marker);
            }
            if (enter && (named(node, "ul") || named(node, "ol"))) {
                bool ok = false;
                const int start = attribute(node, "start").trimmed().toInt(&ok);
                lists << List{named(node, "ol"), attribute(node, "type").trimmed(), ok ? start : 1};
            }
            if (enter) {
                if (named(node, "pre")) ++preDepth;
                if (named(node, "sup") || named(node, "sub")) ++raisedDepth;
            } else if (isBlock(node) && !namedAny(node, {"hr", "ul", "ol", "table", "tr"})) {
                lines.emptyLine();
            }
        }
        if (enter) {
            node = node->children;
            continue;
        }
        // Leave every element that ends here, then go on to the next sibling.
        while (node && node != root && !node->next) {
            node = node->parent;
            if (named(node, "pre")) --preDepth;
            if (named(node, "sup") || named(node, "sub")) --raisedDepth;
            if (named(node, "ul") || named(node, "ol")) {
                if (!lists.isEmpty()) lists.removeLast();
            }
            if (isBlock(node)) lines.endBlock();
        }
        node = (node && node != root) ? node->next : nullptr;
    }

    result.text = lines.joined();
    // A leading blank (a non-breaking space, say) shows as nothing once exported
    // and read back: it goes at once.
    qsizetype start = 0;
    while (start < result.text.size() && result.text.at(start).isSpace()) ++start;
    result.text.remove(0, start);

    if (images > 0) result.lost << counted(images, "an image", "images");
    if (tables > 0) {
        result.lost << (tables == 1 ? QStringLiteral("a table (its cells became lines)")
                                    : QStringLiteral("%1 tables (their cells became lines)")
                                          .arg(tables));
    }
    if (raised) result.lost << QStringLiteral("superscript or subscript (x\u00b2 reads x2)");
    if (rule) result.lost << QStringLiteral("a horizontal line");
    result.lost << media;
    if (tooDeep) {
        result.lost << QStringLiteral(
            "markup nested over 256 levels deep (the text from there on was dropped)");
    }
    if (crowded >= 0) {
        result.lost << QStringLiteral(
                           "a tag with over %1 attributes (the text from there on was dropped)")
                           .arg(MaxTagAttributes);
    }
    return result;
}

PlainText markdownToText(const QString& markdown) {
    const QByteArray bytes = markdown.toUtf8();
    // Raw HTML in the text is kept, so that it becomes the text it shows.
    char* html = cmark_markdown_to_html(bytes.constData(), size_t(bytes.size()),
                                        CMARK_OPT_UNSAFE);
    if (!html) {
        PlainText failed;
        failed.lost << QStringLiteral("all of its text (out of memory)");
        return failed;
    }
    const QString text = QString::fromUtf8(html);
    std::free(html);
    return htmlToText(text);
}

QString lostParts(const QStringList& lost) {
    if (lost.size() <= 1) return lost.value(0);
    return lost.mid(0, lost.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           lost.last();
}

namespace {

QString fieldText(const PlainText& plain, const QString& what, QStringList* changes) {
    if (!plain.lost.isEmpty()) {
        changes->append(QStringLiteral("the %1 had %2, which a test cannot show")
                            .arg(what, lostParts(plain.lost)));
    }
    return plain.text;
}

}  // namespace

QString htmlFieldText(const QString& html, const QString& what, QStringList* changes) {
    return fieldText(htmlToText(html), what, changes);
}

QString markdownFieldText(const QString& markdown, const QString& what, QStringList* changes) {
    return fieldText(markdownToText(markdown), what, changes);
}
