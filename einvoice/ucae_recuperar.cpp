// An authorised document that no sale carries: whether the last number the authority gave is
// missing from Ventas, and that document as the authority holds it.

#include "einvoice/ucae.h"

#include "data/globales.h"
#include "data/globales_enlace.h"
#include "data/globales_fiscal.h"
#include "einvoice/uafip.h"

#include <sqlite3.h>
#include <QTimeZone>

namespace {

// The authority's processing time: "yyyymmddhhnnss" (WSFEv1) or an xsd:dateTime (WSMTXCA). A time
// without an offset is Argentina's, whatever the zone of this computer.
QDateTime InstanteProceso(const QString& texto) {
  const QString t = texto.trimmed();
  const QTimeZone argentina(-3 * 3600);
  if (t.size() == 14) {
    const QDate fecha = QDate::fromString(t.left(8), QStringLiteral("yyyyMMdd"));
    const QTime hora = QTime::fromString(t.mid(8), QStringLiteral("HHmmss"));
    return fecha.isValid() && hora.isValid() ? QDateTime(fecha, hora, argentina) : QDateTime();
  }
  QDateTime instante = QDateTime::fromString(t, Qt::ISODateWithMs);
  if (!instante.isValid()) instante = QDateTime::fromString(t, Qt::ISODate);
  if (instante.isValid() && instante.timeSpec() == Qt::LocalTime)
    instante = QDateTime(instante.date(), instante.time(), argentina);
  return instante;
}

// A due date as a sale keeps it, "yyyymmdd": WSMTXCA answers an xsd:date ("2024-05-20").
QString FechaAfip(const QString& texto) {
  const QString t = texto.trimmed();
  const QDate iso = QDate::fromString(t, Qt::ISODate);
  return t.size() == 10 && iso.isValid() ? iso.toString(QStringLiteral("yyyyMMdd")) : t;
}

}  // namespace

bool DocumentoAutorizadoSinGuardar(int32_t PuntoVenta, const QString& TipoComprobante, int32_t Ultimo) {
  if (Ultimo <= 0) return false;
  TQuerySQL consulta;
  TEnlace enlace(consulta);
  sqlite3* db = enlace.Conexion()->Handle();
  sqlite3_stmt* st = nullptr;
  // A CAEA sale numbered the same belongs to the CAEA point of sale's series, not to this one.
  const char* sql =
      "SELECT 1 FROM Ventas WHERE idPV = ?1 AND idTipoDoc = ?2 AND idNumDoc = ?3"
      " AND COALESCE(idPVCAEA, 0) = 0 AND TRIM(COALESCE(CAE, '')) <> '' LIMIT 1";
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    throw Excepcion(QStringLiteral("Error al buscar el comprobante autorizado en Ventas: ") + error);
  }
  const QByteArray tipo = TipoComprobante.toUtf8();
  sqlite3_bind_int64(st, 1, PuntoVenta);
  sqlite3_bind_text(st, 2, tipo.constData(), int(tipo.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(st, 3, Ultimo);
  const int rc = sqlite3_step(st);
  const QString error = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
  sqlite3_finalize(st);
  if (!error.isEmpty())
    throw Excepcion(QStringLiteral("Error al buscar el comprobante autorizado en Ventas: ") + error);
  return rc == SQLITE_DONE;
}

bool RecuperarDocumentoAutorizado(int32_t PuntoVenta, const QString& TipoComprobante, int32_t Numero,
                                  TDocumentoAutorizadoFE& Documento) {
  Documento = TDocumentoAutorizadoFE();
  const QString prefijo = QStringLiteral("FE Recuperar %1-%2-%3: ").arg(TipoComprobante).arg(PuntoVenta).arg(Numero);
  TFEConsultarComprobanteResult c;
  TAFIPFEv1::ConsultarComprobante(TokenFE(), SignFE(), CUITEmpresaNumero(), PuntoVenta, CbteTipoAFIP(TipoComprobante),
                                  Numero, c);
  if (!c.Exito) {
    EscribirLog(prefijo + QStringLiteral("la autoridad no respondió el comprobante"));
    return false;
  }
  // WSMTXCA answers no result letter: its documents are authorised ones.
  if (c.CodAutorizacion.trimmed().isEmpty() || (!c.Resultado.isEmpty() && c.Resultado != QLatin1String("A"))) {
    EscribirLog(prefijo + QStringLiteral("el comprobante no está autorizado (") + c.Resultado + QLatin1Char(')'));
    return false;
  }
  bool numero = false;
  const double total = c.ImpTotal.trimmed().toDouble(&numero);
  if (!numero) {
    EscribirLog(prefijo + QStringLiteral("el total no es un número: ") + c.ImpTotal);
    return false;
  }
  InicializarFEResult(Documento.Resultado);
  Documento.Resultado.Aprobado = true;
  Documento.Resultado.CAE = c.CodAutorizacion.trimmed();
  Documento.Resultado.CAEFchVto = FechaAfip(c.FchVto);
  Documento.Resultado.Numero = Numero;
  Documento.ImpTotal = c.ImpTotal;
  Documento.Total = total;
  Documento.FchProceso = c.FchProceso;
  Documento.Procesado = InstanteProceso(c.FchProceso);
  Documento.DocTipo = c.DocTipo;
  Documento.DocNro = c.DocNro;
  EscribirLog(prefijo + QStringLiteral("CAE ") + Documento.Resultado.CAE);
  return true;
}
