// The statements of one piece of work, built first and stored in one transaction.
#include "data/globales.h"
#include "data/globales_filas.h"
#include "platform/memtable.h"

// The key value keeps its letter case, so "ab1" and "AB1" are two entries although table and
// column ignore case.
QString TLoteSentencias::Llave(const QString& Tabla, const QString& CampoClave, const QString& Clave) {
  return Tabla.toLower() + QLatin1Char('\n') + CampoClave.toLower() + QLatin1Char('\n') + Clave;
}

void TLoteSentencias::AgregarRegistro(const QString& Tabla, const QString& CampoClave, TMemTable& Datos,
                                      const QString& Prefijo) {
  if (CampoClave.isEmpty()) {
    // Without a key the row can only be inserted, as the writer would.
    Agregar(SentenciaAgregarRegistroLocal(Tabla, CampoClave, Datos), Prefijo, 1);
    return;
  }
  const int indice = Datos.IndiceCampo(CampoClave);
  const QString clave = indice >= 0 ? Datos.Fields(indice).AsString() : QString();
  // What the batch remembers goes before the database, since none of its statements has run yet:
  // after a queued DELETE of row 7 the database still reports the row, but the entry says false
  // and the INSERT is chosen. An empty key skips both lookups and leads to the INSERT.
  const auto conocida = clave.isEmpty() ? m_claves.constEnd() : m_claves.constFind(Llave(Tabla, CampoClave, clave));
  bool existe;
  if (conocida != m_claves.constEnd()) existe = *conocida;
  else existe = !clave.isEmpty() && ExisteRegistroLocal(Tabla, CampoClave, clave);
  const QString sql = existe ? SentenciaActualizarRegistroLocal(Tabla, CampoClave, Datos)
                             : SentenciaAgregarRegistroLocal(Tabla, CampoClave, Datos);
  Agregar(sql, Prefijo, 1);
  // The insert may have given the record its key.
  if (indice >= 0) m_claves.insert(Llave(Tabla, CampoClave, Datos.Fields(indice).AsString()), true);
}

void TLoteSentencias::AgregarBorrado(const QString& Tabla, const QString& CampoClave, TDataSet& Datos,
                                     const QString& Prefijo) {
  const QString sql = SentenciaBorrarRegistroLocal(Tabla, CampoClave, Datos);  // raises without the key
  // No row count is required, so deleting a row that is already gone does not fail the batch.
  Agregar(sql, Prefijo);
  // Stored as false rather than removed: without an entry, the next upsert of this key would ask
  // the database, which still holds the row.
  m_claves.insert(Llave(Tabla, CampoClave, Datos.FieldByName(CampoClave).AsString()), false);
}

void TLoteSentencias::Agregar(const QString& Sql, const QString& Prefijo, qint64 FilasEsperadas) {
  // The three lists grow together; Ejecutar relies on one index meaning the same statement in all
  // of them.
  m_sentencias << Sql;
  m_prefijos << Prefijo;
  m_filas << FilasEsperadas;
}

bool TLoteSentencias::Ejecutar(const QString& Tabla, QString& Error, int* IndiceFallido) const {
  Error.clear();
  if (IndiceFallido) *IndiceFallido = -1;
  if (m_sentencias.isEmpty()) return true;
  int indice = -1;
  QString fallo;
  if (EjecutarQueriesEnTransaccion(Tabla, m_sentencias, fallo, &indice, &m_filas)) return true;
  if (indice >= 0 && indice < m_sentencias.size()) {
    const QString& sql = m_sentencias.at(indice);
    // When the error text quotes the statement, that copy is replaced by its redacted form.
    fallo.replace(sql, RedactarSQL(sql));
    Error = m_prefijos.at(indice) + fallo;
  } else {
    Error = fallo.isEmpty() ? QStringLiteral("Error al Ejecutar Query: no se pudo confirmar la transacción") : fallo;
  }
  if (IndiceFallido) *IndiceFallido = indice;
  return false;
}
