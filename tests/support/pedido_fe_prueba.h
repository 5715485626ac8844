#pragma once
// The fixture of the tests of one e-invoicing request against the fake authority in process
// (EntornoSesionAfip): the company's maximum amount lifted out of the way, and the operation's
// requests counted and read back from the wire, each well formed for xmllint.
//
//   class UcaeWsfe : public EntornoPedidoFE {
//   protected:
//     UcaeWsfe() : EntornoPedidoFE(QStringLiteral("FECAESolicitar")) {}
//   };
//   ... Enviados(); Ivas(Pedido()); Existente(5, 6, 7, "20250302");
//
// Header-only, as sesion_afip_prueba.h is.

#include "tests/support/renglones_fe_prueba.h"
#include "tests/support/servidor_soap_prueba.h"
#include "tests/support/sesion_afip_prueba.h"

class EntornoPedidoFE : public EntornoSesionAfip {
protected:
  explicit EntornoPedidoFE(QString operacion = QString()) : m_operacion(std::move(operacion)) {}

  void SetUp() override {
    EntornoSesionAfip::SetUp();
    m_maximo = rMontoMaximoTicket;
    rMontoMaximoTicket = 99999999;
  }
  void TearDown() override {
    rMontoMaximoTicket = m_maximo;
    EntornoSesionAfip::TearDown();
  }

  // How many requests of the operation reached the fake.
  int Enviados() const { return Afip->Peticiones(m_operacion); }
  // The operation's last request as it went over the wire; xmllint must find it well formed.
  TSobreFE Pedido() const {
    TSobreFE s(Afip->UltimoPedido(m_operacion));
    EXPECT_EQ(FallaXmllintPrueba(s.Xml()), QString());
    EXPECT_TRUE(s.Legible());
    return s;
  }
  // The envelope's AlicIva entries as "Id:BaseImp:Importe", its Tributo entries as "Id:Importe".
  static QStringList Ivas(const TSobreFE& s) {
    QStringList r;
    for (const QDomElement& e : s.Todos(QStringLiteral("AlicIva")))
      r << TSobreFE::Hijo(e, QStringLiteral("Id")) + QLatin1Char(':') + TSobreFE::Hijo(e, QStringLiteral("BaseImp")) +
               QLatin1Char(':') + TSobreFE::Hijo(e, QStringLiteral("Importe"));
    return r;
  }
  static QStringList Tributos(const TSobreFE& s) {
    QStringList r;
    for (const QDomElement& e : s.Todos(QStringLiteral("Tributo")))
      r << TSobreFE::Hijo(e, QStringLiteral("Id")) + QLatin1Char(':') + TSobreFE::Hijo(e, QStringLiteral("Importe"));
    return r;
  }
  // A document the fake already holds for the company, so the next number is numero + 1.
  void Existente(int ptoVta, int tipo, qint64 numero, const QString& fecha) {
    TComprobanteAfip c;
    c.Cuit = CUITEmpresaNumero();
    c.PtoVta = ptoVta;
    c.CbteTipo = tipo;
    c.CbteNro = numero;
    c.CbteFch = fecha;
    Afip->AgregarComprobante(c);
  }

private:
  QString m_operacion;
  double m_maximo = 0;
};
