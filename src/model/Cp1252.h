// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/CodePage.h"

// Windows-1252 by name, whatever page is in force: the page of Western systems
// and of the C locale.
namespace cp1252 {

inline QByteArray encode(QStringView text) { return codepage::encode(1252, text); }
inline QString decode(const char* data, qsizetype size) { return codepage::decode(1252, data, size); }
inline QString decode(const QByteArray& bytes) { return codepage::decode(1252, bytes); }

}  // namespace cp1252
