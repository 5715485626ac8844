#pragma once
// How Qt's texts print in a failed check: as the text, quoted, instead of gtest's dump of the
// object's bytes. gtest finds these by argument-dependent lookup, so a test that includes this
// header compares QString and QStringList values and reads its failures as it would std::string's.

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& Texto, std::ostream* os) { *os << '"' << Texto.toStdString() << '"'; }

inline void PrintTo(const QStringList& Lista, std::ostream* os) {
  *os << '{';
  for (qsizetype i = 0; i < Lista.size(); ++i) {
    if (i > 0) *os << ", ";
    PrintTo(Lista[i], os);
  }
  *os << '}';
}
