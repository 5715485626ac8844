// The document of a closed sale: its payment condition, point of sale, type and number.
#include "checkout/ucobrarventa.h"

#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"

namespace {

// The customer's VAT condition on the current row of Clientes (the column is found without
// regard to letter case); empty without a customer or without the column.
QString CondicionCliente(TMemTable* Clientes) {
  if (!Clientes || !Clientes->Active() || Clientes->Eof()) return {};
  const auto campo = Clientes->FindField(QStringLiteral("sCondicionIva"));
  return campo ? campo->AsString() : QString();
}

bool EsResponsableOJuridico(const QString& Condicion) {
  return Condicion == QLatin1String("Responsable Inscripto") || Condicion == QLatin1String("Juridico");
}

}  // namespace

int SiguienteNumeroComprobante(int PuntoVenta, const QString& TipoComprobante) {
  return ObtenerMaxValorTablaDesdeFS(QStringLiteral("idNumDoc"), QStringLiteral("Ventas"),
                                     QStringLiteral("idPV=") + QString::number(PuntoVenta) +
                                         QStringLiteral(" AND idTipoDoc=") + QuotedStr(TipoComprobante)) +
         1;
}

QStringList SentenciasNumeroLocal(const QString& IdVenta, int PuntoVenta, const QString& TipoComprobante) {
  const QString id = QuotedStr(IdVenta);
  return {QStringLiteral("UPDATE Ventas SET idNumDoc = (SELECT IFNULL(MAX(idNumDoc), 0) + 1 FROM Ventas WHERE idPV = ") +
              QString::number(PuntoVenta) + QStringLiteral(" AND idTipoDoc = ") + QuotedStr(TipoComprobante) +
              QStringLiteral(" AND id <> ") + id + QStringLiteral(") WHERE id = ") + id,
          QStringLiteral("UPDATE VentasItems SET idNumDoc = (SELECT idNumDoc FROM Ventas WHERE id = ") + id +
              QStringLiteral(") WHERE idVenta = ") + id};
}

int SiguienteNumeroComprobanteCAEA(int PuntoVentaCAEA, const QString& TipoComprobante) {
  return ObtenerMaxValorTablaDesdeFS(QStringLiteral("idNumDoc"), QStringLiteral("Ventas"),
                                     QStringLiteral("idPVCAEA=") + QString::number(PuntoVentaCAEA) +
                                         QStringLiteral(" AND idTipoDoc=") + QuotedStr(TipoComprobante)) +
         1;
}

void TCobrarVenta::InicializarComprobante() {
  if (CondicionPago.isEmpty()) CondicionPago = QStringLiteral("EFE");
  PuntoVenta = QString::number(idPV);
  DeterminarTipoComprobante();
  // The highest stored number would repeat the last document's; the authority and the printers
  // replace this one with their own.
  NumeroComprobante = SiguienteNumeroComprobante(idPV, TipoComprobante);
}

void TCobrarVenta::DeterminarTipoComprobante() {
  const QString cliente = CondicionCliente(Clientes);
  const bool notaDeCredito = TipoOperacion == 1 || TipoOperacion == 2;
  const QString prefijo = notaDeCredito ? QStringLiteral("NC") : QStringLiteral("FC");
  QString letra;
  if (EsResponsableOJuridico(sCondicionIVA)) {
    letra = QStringLiteral("B");
    if (EsResponsableOJuridico(cliente) || cliente == QLatin1String("Monotributista")) letra = QStringLiteral("A");
    if (letra == QLatin1String("A") && bEmitirTipoM) letra = QStringLiteral("M");
  } else {
    letra = QStringLiteral("C");
  }
  TipoComprobante = prefijo + letra;
  AplicaStock = notaDeCredito ? 1 : -1;
  if (cliente == QLatin1String("Eventual") || EsPSP)
    TipoComprobante = TipoOperacion == 0 ? QStringLiteral("PSP") : QStringLiteral("NCP");
}
