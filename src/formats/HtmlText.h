// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The text that an HTML fragment shows, as a record holds text: tags dropped,
// entities decoded, blanks collapsed as a browser collapses them, and a line
// break (CR LF) for each <br>, paragraph, list item, heading and table cell.
// Numbered and bulleted list items keep their number or a "- " in front.
struct PlainText {
    QString text;
    // What the fragment showed that plain text cannot, one phrase each, such as
    // "an image" or "a table (its cells became lines)"; empty when nothing was lost.
    QStringList lost;
};

// Needs no GUI: tsttool reads HTML without a QGuiApplication. Markup nested
// deeper than 256 levels is cut there, and so is markup from a tag with more
// than MaxTagAttributes attributes on; either is said in lost.
PlainText htmlToText(const QString& html);

// No question has more than a handful of attributes on one tag. Parsers check
// each attribute of a tag against all the others before it, so that many
// thousands of them on one tag take seconds: a tag with more than this many is
// not handed to a parser.
constexpr int MaxTagAttributes = 256;

// Where the first tag with more than MaxTagAttributes attributes begins in
// markup; -1 when none has. One pass, reading tags as HTML and XML write them:
// a name after "<", then attributes, a value quoted with " or ' or (in HTML)
// bare up to a blank or ">". Comments are passed over, and in XML also CDATA
// sections, which hold text, and processing instructions.
enum class Markup { Html, Xml };
qsizetype crowdedTag(const QString& markup, Markup kind);

// The text that Markdown shows: its marks dropped (emphasis, headings, links
// keep their words), its paragraphs and list items lines as in htmlToText.
PlainText markdownToText(const QString& markdown);

// Joins the lost parts into one phrase for a warning: "an image and a table".
QString lostParts(const QStringList& lost);

// htmlToText for one text of a question; what it lost is added to changes as
// "the WHAT had LOST, which a test cannot show".
QString htmlFieldText(const QString& html, const QString& what, QStringList* changes);
// The same for a text in Markdown.
QString markdownFieldText(const QString& markdown, const QString& what, QStringList* changes);
