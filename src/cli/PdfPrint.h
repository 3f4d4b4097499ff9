#pragma once

#include <QByteArray>
#include <QString>

#include "model/TestProgram.h"

// A printable PDF of records 1..count on A4: the title, the numbered questions
// with their options lettered A to D (A and B only for true/false; a blank
// option is left off), then an answer key on a page of its own. Needs a
// QGuiApplication for its fonts.
QByteArray testPdf(const TestProgram& data, int count, const QString& title);
