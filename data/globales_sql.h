#pragma once
// Texts bound for SQL that more than one subsystem builds the same way.

#include <QString>

// The LIKE pattern "contains Texto": the text between '%' signs, as a quoted literal (inner single
// quotes doubled). The text's own '%' and '_' stay wildcards, as every list search has them.
QString Parecido(const QString& Texto);
