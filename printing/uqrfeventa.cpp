/*
 * Turns a stored sale row into the record behind the fiscal QR, and then into its address.
 * URLQRDeVenta checks the authorisation code and calls QRFEDeVenta, which has to run
 * InicializarQRFE first, since that clears the record, before setting the type, the receiver and
 * the row's own values. A receiver that fits no rule raises an error, which passes through to the
 * caller.
 */
#include "printing/uqrfeventa.h"

#include "checkout/uimpresioncobro.h"
#include "data/globales_fiscal.h"
#include "platform/dataset.h"
#include "settings/udatosempresa.h"

#include <QHash>
#include <QStringList>
#include <cstdint>

namespace {
QString Texto(TDataSet& ds, const char* campo) {
  const auto f = ds.FindField(QString::fromLatin1(campo));
  return f ? f->AsString() : QString();
}

// The CUIT texts that stand for no particular buyer.
bool EsCUITGenerico(const QString& CUIT) {
  static const QStringList genericos = {QStringLiteral("2000000001"), QStringLiteral("20111111112"),
                                        QStringLiteral("99999999"),   QStringLiteral("20222222223"),
                                        QStringLiteral("0"),          QStringLiteral("23232323")};
  return genericos.contains(CUIT);
}

// A document number, 0 when the text is not one.
int64_t NumeroDocumento(const QString& Documento) {
  const QString t = Documento.trimmed();
  if (t.isEmpty()) return 0;
  // Separators count as non-digits, so "12.345.678" gives 0, and so does a number too long for 64
  // bits.
  for (QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
  bool ok = false;
  const qint64 n = t.toLongLong(&ok);
  return ok ? n : 0;
}
}  // namespace

void InicializarQRFE(TQRFE& Datos, bool EsCAEA) {
  Datos = TQRFE{};
  Datos.cuit = CUITEmpresaNumero();
  Datos.moneda = QStringLiteral("PES");
  Datos.ctz = 1.0;
  Datos.tipoCodAut = EsCAEA ? QStringLiteral("A") : QStringLiteral("E");
  Datos.ptoVta = EsCAEA ? idPVCAEA : idPV;
}

void AsignarTipoComprobanteQRFE(TQRFE& Datos, const QString& TipoComprobante) {
  // The same table as the CAE request's, exact codes only, so that the QR names the type the
  // authority authorised.
  static const QHash<QString, int> tipos = {{QStringLiteral("FCA"), 1},  {QStringLiteral("FCB"), 6},
                                            {QStringLiteral("FCC"), 11}, {QStringLiteral("FCM"), 51},
                                            {QStringLiteral("NCA"), 3},  {QStringLiteral("NCB"), 8},
                                            {QStringLiteral("NCC"), 13}, {QStringLiteral("NCM"), 53}};
  Datos.tipoCmp = tipos.value(TipoComprobante, 1);
}

void AsignarReceptorQRFE(TQRFE& Datos, const QString& CUIT, const QString& Documento) {
  // Tested first because "20111111112" has 11 characters and could otherwise be taken for a
  // particular buyer's CUIT by the next rule.
  if (EsCUITGenerico(CUIT)) {
    Datos.tipoDocRec = UsarWSMTXCA ? 80 : 99;
    Datos.nroDocRec = UsarWSMTXCA ? int64_t(20111111112) : 0;
  } else if (CUIT.size() > 10 && ValidarCUIT(CUIT)) {
    Datos.tipoDocRec = 80;
    Datos.nroDocRec = CUITANumero(CUIT);
  } else if (Documento.size() >= 4) {
    Datos.tipoDocRec = 96;
    Datos.nroDocRec = NumeroDocumento(Documento);
  } else if (CUIT.trimmed().isEmpty() && Documento.trimmed().isEmpty()) {
    // A final consumer with nothing on file keeps the sale's QR.
    Datos.tipoDocRec = 99;
    Datos.nroDocRec = 0;
  } else {
    throw EErrorCliente(QStringLiteral("El cliente no tiene configurado CUIT / DNI."));
  }
}

TQRFE QRFEDeVenta(TDataSet& Venta) {
  TQRFE q;
  // A point of sale that is blank or "0" in the row selects CAE; any other text selects CAEA.
  InicializarQRFE(q, Texto(Venta, "idPVCAEA").trimmed() != QLatin1String("0") && !Texto(Venta, "idPVCAEA").trimmed().isEmpty());
  AsignarTipoComprobanteQRFE(q, Texto(Venta, "idTipoDoc"));
  AsignarReceptorQRFE(q, Texto(Venta, "sCuit"), Texto(Venta, "sDNI"));
  q.fecha = Texto(Venta, "fQR");
  q.nroCmp = int(Texto(Venta, "idNumDoc").toLongLong());
  bool ok = false;
  q.importe = Texto(Venta, "rTotBruto").toDouble(&ok);
  if (!ok) q.importe = 0;
  const double cae = Texto(Venta, "CAE").trimmed().toDouble(&ok);
  // Text that is not a number leaves 0. A double holds whole numbers exactly up to 2^53, about
  // 9.0e15, so a 14-digit code keeps all its digits.
  q.codAut = ok ? cae : 0;
  return q;
}

QString URLQRDeVenta(TDataSet& Venta) {
  // Checked before the record is built, so a sale without a code returns empty and does not raise
  // for its receiver.
  if (Texto(Venta, "CAE").size() <= 5) return QString();
  return GenerarURLQRAfip(QRFEDeVenta(Venta));
}
