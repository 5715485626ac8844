/*
 * Answers permission questions from the local database and turns two compact texts, a banknote
 * list and a taxpayer number, into structs. The routines do not call one another: the permission
 * check repeats its query while the database is locked, and the two splitters work on text alone
 * through DividirTexto. A database error other than a lock, or a banknote part that is not an
 * integer, is raised to the caller.
 */
#include "sync/uparsers.h"

#include "data/globales.h"
#include "data/globales_enlace.h"
#include "settings/upermisos.h"

#include <QThread>

bool VerificarPermisoConexionPropia(const QString& Tabla, const QString& Operacion, const QString& Permiso,
                                    const QString& Usuario, QString& Error) {
  if (VersionParametros < 14 || Tabla.toUpper() == QLatin1String("REGISTRO")) return true;
  TQuerySQL query;
  TEnlace enlace(query);
  // The table right first, as the cloud connection asks; the named permission otherwise.
  query.SQL = Tabla.trimmed().isEmpty() ? SentenciaPermisoNombrado(Permiso, Usuario)
                                        : SentenciaPermisoTabla(Tabla, Operacion, Usuario);
  for (;;) {
    try {
      query.Open();
      bool resultado = true;
      query.First();
      // Granted is the default: no row, or a null in the first column, leaves it true. A value
      // grants only when it is exactly "T"; "F" or even "t" denies.
      if (!query.Eof() && query.FieldCount() > 0) {
        const QVariant valor = query.Valor(0);
        if (!valor.isNull()) resultado = valor.toString() == QLatin1String("T");
      }
      query.Close();
      return resultado;
    } catch (const std::exception& e) {
      const QString mensaje = MensajeDe(e);
      Error = mensaje;
      query.Close();
      QThread::msleep(kPausaReintentoMs);
      // A lock has no retry limit: the call holds its thread, pausing kPausaReintentoMs each
      // round, until the query gets through.
      if (EsErrorDeBloqueo(mensaje)) continue;
      EscribirLogError(UsuarioLogin + QStringLiteral(": VerificarPermiso/") + Tabla + QStringLiteral("/") + Operacion +
                       QStringLiteral("/") + Permiso + QStringLiteral(" ERROR: ") + mensaje);
      throw Excepcion(QStringLiteral("Error al verificar permiso desde FS: ") + mensaje);
    }
  }
}

void ParsearBilletes(const QString& Lista, QList<TBillete>& Billetes) {
  Billetes.clear();
  if (Lista.trimmed().isEmpty()) return;
  QString texto = Lista;
  // Brings the separators to one form: "1000:2;50000:1" becomes "1000=2,50000=1".
  texto.replace(QLatin1Char(':'), QLatin1Char('=')).replace(QLatin1Char(';'), QLatin1Char(','));
  QStringList lineas;
  DividirTexto(texto, QStringLiteral(","), lineas);
  auto entero = [](const QString& parte) {
    bool ok = false;
    const int n = parte.trimmed().toInt(&ok);
    if (!ok) throw Excepcion(QStringLiteral("\"") + parte + QStringLiteral("\" no es un valor entero válido"));
    return n;
  };
  for (const QString& linea : lineas) {
    const qsizetype igual = linea.indexOf(QLatin1Char('='));
    const QString nombre = igual < 0 ? linea : linea.left(igual);
    const QString valor = igual < 0 ? QString() : linea.mid(igual + 1);
    TBillete b;
    // Dividing by 100.0 rather than 100 keeps the cents: 25 gives 0.25, not 0.
    b.valor = entero(nombre) / 100.0;
    b.cantidad = entero(valor);
    Billetes << b;
  }
}

// Lower-casing comes first so that "DV", "Dv" and "dv" all split; letters left in RUC or DV
// therefore come back in lower case. Text after a second "dv" is dropped.
TRucDv SepararRUCyDV(const QString& Texto) {
  TRucDv par;
  const QString texto = Texto.toLower();
  QStringList partes;
  DividirTexto(texto, QStringLiteral("dv"), partes);
  if (partes.isEmpty()) {
    par.RUC = texto;
    return par;
  }
  par.RUC = partes.value(0);
  if (partes.size() > 1) par.DV = partes.value(1);
  return par;
}
