#pragma once
// The waiters' table assignment file (ArchivoAsignarMesas): one JSON object whose members are
// waiters' ids in Vendedores, each an array of the table numbers given to that waiter in the order
// they were given. The assignment window edits it here; the main window and the HTTP server only
// read it.
//
// The whole object is kept as it was read and written back whole: members of waiters who are
// inactive today, tables outside the current range and any member the window does not show stay
// in the file untouched.

#include "platform/json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TAsignacionMesas {
public:
  TAsignacionMesas();
  TAsignacionMesas(const TAsignacionMesas&) = delete;
  TAsignacionMesas& operator=(const TAsignacionMesas&) = delete;

  // Reads the file; a file that does not exist is an empty assignment. A file that cannot be
  // read, does not parse or is not a JSON object raises Excepcion with the reason (the parser's
  // error for a damaged text) and leaves the assignment as it was.
  void Cargar(const QString& Archivo);
  // The same from a text already read; Origen names it in the error.
  void CargarTexto(const QByteArray& Texto, const QString& Origen = {});

  // Whether the waiter holds that table: an element of his array, cut to a whole number, equals
  // it. Elements that are not numbers count for nothing.
  bool TieneMesa(const QString& IdVendedor, int Mesa) const;
  // The tables of the range, ascending, that none of the given waiters holds.
  QList<int> Pendientes(const QStringList& IdsVendedores, int Desde, int Hasta) const;
  // The tables of the range, ascending, that the waiter holds.
  QList<int> Asignadas(const QString& IdVendedor, int Desde, int Hasta) const;

  // Appends each table to the waiter's array (the member is created empty first when missing).
  void Agregar(const QString& IdVendedor, const QList<int>& Mesas);
  // Deletes, for each table, the first element of the waiter's array that counts as it (the
  // member is created empty when missing).
  void Sacar(const QString& IdVendedor, const QList<int>& Mesas);

  // The whole object as compact JSON.
  QByteArray Texto() const;
  // Replaces the file with the whole object, atomically: a failed write leaves the old file and
  // raises Excepcion with the reason.
  void Grabar(const QString& Archivo) const;

private:
  const TJsonValor* Arreglo(const QString& IdVendedor) const;
  // The waiter's array for a change; a missing member is created with an empty array.
  TJsonValor& ArregloParaCambiar(const QString& IdVendedor);

  TJsonDocumento m_doc;
};
