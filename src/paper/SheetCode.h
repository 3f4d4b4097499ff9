// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What the code on an answer sheet carries, so that a scanned sheet needs no
// other file to be read: which test (its fingerprint), which version of it
// (and the seed the version was made from), which page, and for a sheet made
// from a roster the student's ID and name.
//
// Written as bytes: "BVX1;t=FINGERPRINT;s=SEED;v=VERSION;p=PAGE[;id=ID;n=NAME]",
// each value UTF-8 with '%', ';', '=' and control bytes percent-encoded;
// version 0 means the test's own order.
struct SheetCode {
    QString fingerprint;
    quint32 seed = 0;
    int version = 0;
    int page = 1;
    QString studentId;  // empty on a blank sheet
    QString name;

    QByteArray encoded() const;
    // Nothing for a text that is not a sheet code of this form, or whose ID or
    // name holds a control character (our sheets never carry one).
    static std::optional<SheetCode> decode(const QByteArray& text);

    bool operator==(const SheetCode& o) const {
        return fingerprint == o.fingerprint && seed == o.seed && version == o.version &&
               page == o.page && studentId == o.studentId && name == o.name;
    }
};
