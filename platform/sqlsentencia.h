#pragma once
// One statement prepared once on a connection and run many times with other values bound, for
// the writers that store thousands of rows of the same shape (the cloud's table downloads). The
// statements it runs count for the write-failure seam and for GeneracionEscrituras as those of
// TQuerySQL do.

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

class TSentenciaPreparada {
public:
  // Prepares the one statement of Sql on the handle; raises SQLite's message.
  TSentenciaPreparada(sqlite3* Db, const QByteArray& Sql);
  ~TSentenciaPreparada();
  TSentenciaPreparada(const TSentenciaPreparada&) = delete;
  TSentenciaPreparada& operator=(const TSentenciaPreparada&) = delete;

  sqlite3* Db() const { return m_db; }
  // Parameters count from 1. A text is copied by SQLite, so the caller's buffer may go.
  void LigarTexto(int Indice, const char* Utf8, int Largo);
  void LigarEntero(int Indice, qint64 Valor);
  void LigarReal(int Indice, double Valor);
  void LigarNulo(int Indice);
  // Runs the statement to its end and makes it ready for the next values; raises SQLite's message
  // (the statement is reset all the same).
  void Ejecutar();

private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_st = nullptr;
};
