#include "printing/uqrfeventa.h"

#include "checkout/uimpresioncobro.h"
#include "data/globales_fiscal.h"
#include "platform/dataset.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"

#include <QHash>

namespace {
QString Digitos(const QString& t) {
  QString r;
  for (QChar c : t)
    if (c.isDigit()) r += c;
  return r;
}
QString Texto(TDataSet& ds, const char* campo) {
  const auto f = ds.FindField(QString::fromLatin1(campo));
  return f ? f->AsString() : QString();
}
}  // namespace

void InicializarQRFE(TQRFE& Datos, bool EsCAEA) {
  Datos = TQRFE{};
  Datos.cuit = Digitos(sCUIT).toLongLong();
  Datos.moneda = QStringLiteral("PES");
  Datos.ctz = 1.0;
  Datos.tipoCodAut = EsCAEA ? QStringLiteral("A") : QStringLiteral("E");
  Datos.ptoVta = EsCAEA ? idPVCAEA : idPV;
}

void AsignarTipoComprobanteQRFE(TQRFE& Datos, const QString& TipoComprobante) {
  static const QHash<QString, int> tipos = {{QStringLiteral("FCA"), 1},  {QStringLiteral("FCB"), 6},
                                            {QStringLiteral("FCC"), 11}, {QStringLiteral("FCM"), 51},
                                            {QStringLiteral("NCA"), 3},  {QStringLiteral("NCB"), 8},
                                            {QStringLiteral("NCC"), 13}, {QStringLiteral("NCM"), 53}};
  Datos.tipoCmp = tipos.value(TipoComprobante.trimmed().toUpper(), 1);
}

void AsignarReceptorQRFE(TQRFE& Datos, const QString& CUIT, const QString& Documento) {
  const QString cuit = Digitos(CUIT), doc = Digitos(Documento);
  if (cuit.size() == 11) {
    Datos.tipoDocRec = 80;
    Datos.nroDocRec = cuit.toLongLong();
  } else if (!doc.isEmpty() && doc.size() <= 11) {
    Datos.tipoDocRec = 96;
    Datos.nroDocRec = doc.toLongLong();
  } else if (CUIT.trimmed().isEmpty() && Documento.trimmed().isEmpty()) {
    Datos.tipoDocRec = 99;
    Datos.nroDocRec = 0;
  } else {
    throw Excepcion(QStringLiteral("El cliente no tiene configurado CUIT / DNI."));
  }
}

TQRFE QRFEDeVenta(TDataSet& Venta) {
  TQRFE q;
  InicializarQRFE(q, Texto(Venta, "idPVCAEA").trimmed() != QLatin1String("0") && !Texto(Venta, "idPVCAEA").trimmed().isEmpty());
  AsignarTipoComprobanteQRFE(q, Texto(Venta, "idTipoDoc"));
  AsignarReceptorQRFE(q, Texto(Venta, "sCuit"), Texto(Venta, "sDNI"));
  q.fecha = Texto(Venta, "fQR");
  q.nroCmp = int(Texto(Venta, "idNumDoc").toLongLong());
  bool ok = false;
  q.importe = Texto(Venta, "rTotBruto").toDouble(&ok);
  if (!ok) q.importe = 0;
  const double cae = Texto(Venta, "CAE").trimmed().toDouble(&ok);
  q.codAut = ok ? cae : 0;
  return q;
}

QString URLQRDeVenta(TDataSet& Venta) {
  if (Texto(Venta, "CAE").size() <= 5) return QString();
  return GenerarURLQRAfip(QRFEDeVenta(Venta));
}
