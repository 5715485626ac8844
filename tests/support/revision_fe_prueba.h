#pragma once
// Sales to review over the e-invoicing charge fixture (tests/support/cobro_fe_prueba.h: point of
// sale 3 of kind 3, CAEA point of sale 7, the fake authority in process, the clock fixed at
// 2026-03-10 12:00 in Buenos Aires): Ventas rows stored with plain INSERTs, the documents the fake
// authority holds for their numbers, and a reader of a sale's authorisation columns.
//
// Header-only: a test program that includes it links what cobro_fe_prueba.h needs.

#include "data/globales_textos.h"
#include "tests/support/cobro_fe_prueba.h"

#include <QVariantMap>

// A seeded sale; the defaults are an FCB of the fixture's point of sale to customer "3", 1210.50
// in all, made yesterday (2026-03-09) at 10:00 local time, sent to the cloud (UpdatedOn set).
struct TVentaRevisionPrueba {
  QString TipoDoc = QStringLiteral("FCB");
  qint64 Numero = 1;
  QString CAE;         // a null text stores NULL, an empty one the empty text
  QString CAEFchVto;   // likewise
  int PVCAEA = 0;
  int PV = 0;          // 0: the fixture's point of sale
  double Total = 1210.5;
  QString Fecha;       // fDocumento as stored (ISO UTC); empty: yesterday at 10:00 local time
  QString CodigoCliente = QStringLiteral("3");
  bool Borrada = false;
};

class EntornoRevisionFE : public EntornoCobroFE {
protected:
  // The day of the seeded sales, the day before the fixed clock's.
  static QDate Ayer() { return QDate(2026, 3, 9); }
  // A local moment as Ventas stores it (ISO UTC).
  static QString FechaLocal(const QDate& Dia, int Hora) { return FechaAISOUTC(TFechaHora::Desde(Dia, QTime(Hora, 0))); }

  // Stores the sale; its id.
  QString VentaRevision(const TVentaRevisionPrueba& v) {
    const QString id =
        QStringLiteral("eeeeeeee-0000-0000-0000-%1").arg(QString::number(++m_ventas).rightJustified(12, QLatin1Char('0')));
    auto texto = [](const QString& t) { return t.isNull() ? QStringLiteral("NULL") : QuotedStr(t); };
    const QString fecha = v.Fecha.isEmpty() ? FechaLocal(Ayer(), 10) : v.Fecha;
    Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idempresa, idtipodoc, idpv, idnumdoc, idcliente, fdocumento, "
                            "fcarga, rtotneto, rtotimpuestos, rtotbruto, banulado, cae, caefchvto, idpvcaea, "
                            "iaplicstock, insertedon, updatedon, deletedon) VALUES (%1, %2, %3, %4, %5, %6, %7, %7, "
                            "%8, %9, %10, 'F', %11, %12, %13, -1, %7, %7, %14)")
                 .arg(QuotedStr(id), QuotedStr(kIdEmpresa), QuotedStr(v.TipoDoc))
                 .arg(v.PV ? v.PV : kPuntoVenta)
                 .arg(v.Numero)
                 .arg(QuotedStr(IdCliente(v.CodigoCliente)), QuotedStr(fecha), FormatearNumeroSQL(v.Total / 1.21),
                      FormatearNumeroSQL(v.Total - v.Total / 1.21), FormatearNumeroSQL(v.Total), texto(v.CAE),
                      texto(v.CAEFchVto), QString::number(v.PVCAEA), v.Borrada ? QuotedStr(fecha) : QStringLiteral("NULL")));
    return id;
  }

  // A document the fake authority holds for the fixture's point of sale: the authority's type
  // code, its number, CAE, total (a text with a point), the processing day and its result.
  void Autorizado(int CbteTipo, qint64 Numero, const QString& CAE, const QString& Total, const QDate& Proceso,
                  const QString& Resultado = QStringLiteral("A")) {
    TComprobanteAfip c;
    c.Cuit = CUITEmpresaNumero();
    c.PtoVta = kPuntoVenta;
    c.CbteTipo = CbteTipo;
    c.CbteNro = Numero;
    c.DocTipo = 80;
    c.DocNro = 30712345671;
    c.CbteFch = Proceso.toString(QStringLiteral("yyyyMMdd"));
    c.ImpTotal = Total;
    c.Resultado = Resultado;
    c.CodAutorizacion = CAE;
    c.FchVto = Proceso.addDays(10).toString(QStringLiteral("yyyyMMdd"));
    c.FchProceso = Proceso.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("103000");
    afip->Afip().AgregarComprobante(c);
  }

  // A sale's number and authorisation columns, and whether it is marked for upload.
  QVariantMap DeVenta(const QString& Id) {
    const QList<QVariantMap> f =
        Filas(QStringLiteral("SELECT idnumdoc, cae, caefchvto, idpvcaea, updatedon IS NULL AS subir FROM Ventas "
                             "WHERE id = %1")
                  .arg(QuotedStr(Id)));
    return f.isEmpty() ? QVariantMap() : f.first();
  }

  // The fake's code of the first fortnight of March 2026, as it issues it.
  QString CAEAMarzo1() {
    if (!IniciarSesionFE()) return {};
    QString codigo, vigencia, error;
    if (!TAFIPFEv1::ConsultarCAEA(TokenFE(), SignFE(), CUITEmpresaNumero(), 202603, 1, codigo, vigencia, error))
      return {};
    return codigo;
  }

  int Peticiones(const char* Operacion) const { return afip->Afip().Peticiones(QLatin1String(Operacion)); }

private:
  int m_ventas = 0;
};
