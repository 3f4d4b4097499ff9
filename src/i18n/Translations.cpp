// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace translations {

namespace {

// Loads the translations for the system locale once, installs them into the application that is
// running, and looks up texts and counted phrases. install() and translate() share one record,
// reached through loaded(), so the first call that needs it does the loading. Once an application
// exists, lookups go through it; before that they ask the program's own translation directly and
// fall back on the source text.
struct Loaded {
    QTranslator own;
    QTranslator qt;
    bool ownLoaded = false;
    bool qtLoaded = false;
    // Compared by address only, so that a repeated install() does not add the same translators to
    // one application twice.
    QCoreApplication* installedIn = nullptr;
};

Loaded& loaded() {
    static Loaded* once = [] {
        auto* l = new Loaded;  // lives as long as the program
        const QLocale locale = QLocale::system();
        l->ownLoaded = l->own.load(locale, QStringLiteral("brevox"), QStringLiteral("_"),
                                   QStringLiteral(":/i18n"));
        // Qt's own texts (OK, Cancel, the file dialog) only where ours exist, so
        // that a window is never half in one language and half in another.
        if (l->ownLoaded) {
            l->qtLoaded = l->qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                                     QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        }
        return l;
    }();
    return *once;
}

// The counted words of the tools' messages, for lupdate: each translation
// gives every plural form of its language.
[[maybe_unused]] const char* const kCounted[] = {
    QT_TRANSLATE_N_NOOP("Counted", "%n answer sheets"),
    QT_TRANSLATE_N_NOOP("Counted", "%n attempts"),
    QT_TRANSLATE_N_NOOP("Counted", "%n faults"),
    QT_TRANSLATE_N_NOOP("Counted", "%n faults."),
    QT_TRANSLATE_N_NOOP("Counted", "%n files"),
    QT_TRANSLATE_N_NOOP("Counted", "%n more students"),
    QT_TRANSLATE_N_NOOP("Counted", "%n names"),
    QT_TRANSLATE_N_NOOP("Counted", "%n pages"),
    QT_TRANSLATE_N_NOOP("Counted", "%n questions"),
    QT_TRANSLATE_N_NOOP("Counted", "%n result sheets"),
    QT_TRANSLATE_N_NOOP("Counted", "%n rows"),
    QT_TRANSLATE_N_NOOP("Counted", "%n sheets"),
    QT_TRANSLATE_N_NOOP("Counted", "%n students"),
    QT_TRANSLATE_N_NOOP("Counted", "%n undecided answers"),
    QT_TRANSLATE_N_NOOP("Counted", "%n versions"),
};

}  // namespace

bool install() {
    Loaded& l = loaded();
    QCoreApplication* app = QCoreApplication::instance();
    if (app && l.installedIn != app) {
        // Qt asks the translator installed last first, so the program's own texts go in second and
        // win over Qt's.
        if (l.qtLoaded) QCoreApplication::installTranslator(&l.qt);
        if (l.ownLoaded) QCoreApplication::installTranslator(&l.own);
        l.installedIn = app;
    }
    return l.ownLoaded;
}

QString translate(const char* context, const char* source, const char* disambiguation, int n) {
    if (QCoreApplication::instance())
        return QCoreApplication::translate(context, source, disambiguation, n);
    Loaded& l = loaded();
    QString text = l.ownLoaded ? l.own.translate(context, source, disambiguation, n) : QString();
    if (text.isEmpty()) text = QString::fromUtf8(source);
    // QTranslator hands back the text with its %n still in it; with an application,
    // QCoreApplication fills it in. The default n of -1 leaves %n alone.
    if (n >= 0) text.replace(QStringLiteral("%n"), QString::number(n));
    return text;
}

QString counted(qint64 n, const char* one, const char* many) {
    const QByteArray source = QByteArray("%n ") + many;
    // What translate() gives when nothing matches. For 1, "student" and "students" that is "1
    // students"; getting it back means no translation was found, and the last line builds "1
    // student" instead.
    const QString english = QString::fromUtf8(source).replace(QStringLiteral("%n"), QString::number(n));
    const QString text = translate("Counted", source.constData(), nullptr, int(n));
    if (text != english) return text;
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

}  // namespace translations
