#pragma once
// The fixture of the table charge, sale creation and fiscal closing routes: the upload routes'
// fixture (the real server over an encrypted database, a main window recording every hand-over)
// with the tables a charged sale is stored in, an open cash box, a movement type of kind 1, a
// company that issues B invoices, and table orders built on demand.

#include "data/globales_esquema.h"
#include "data/globales_impresion.h"
#include "data/globales_textos.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/udatosempresa.h"
#include "sync/umodelo.h"
#include "tests/support/terminales_http_prueba.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>
#include <string>

// Texts compared as std::string, so a failed check prints them as texts.
inline std::string TextoPrueba(const QString& t) { return t.toStdString(); }
inline std::string TextoPrueba(const QByteArray& t) { return t.toStdString(); }
inline std::string TextoPrueba(const char* t) { return t; }
inline std::string TextoPrueba(const QStringList& t) { return t.join(QStringLiteral(" | ")).toStdString(); }
template <typename T>
T TextoPrueba(const T& v) { return v; }
#define EXPECT_TXT(a, b) EXPECT_EQ(TextoPrueba(a), TextoPrueba(b))

class EntornoCobrosHTTP : public EntornoTerminalesHTTP {
protected:
  void SetUp() override {
    EntornoTerminalesHTTP::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"Ventasstock", "Cajas", "Tiposmovcaja"}) {
      const QString tabla = QLatin1String(t);
      QString error;
      ASSERT_TRUE(EjecutarQuery(tabla, Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla))), error))
          << t << ": " << error.toStdString();
    }
    sCondicionIVA = QStringLiteral("Responsable Inscripto");
    idSucursal = 1;
    idDeposito = 1;
    UsuarioLogin = QStringLiteral("cajero@tienda");
    Ejecutar(QStringLiteral("INSERT INTO Cajas (id, idpv, finicio, rsaldoinicial) VALUES ('caja-1', 3, "
                            "'2026-03-10T08:00:00.000Z', 0)"));
    Ejecutar(QStringLiteral("INSERT INTO Tiposmovcaja (id, idempresa, stipomovcaja, isumaresta, itipo, bactivo) VALUES "
                            "('tm-1', %1, 'Venta', 1, 1, 'T'), ('tm-2', %1, 'Retiro', -1, 2, 'T')")
                 .arg(QuotedStr(kEmpresa)));
  }
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    ImpresionEnCurso = false;
    sCondicionIVA.clear();
    UsuarioLogin.clear();
    RestablecerSeparadoresRegionales();
    EntornoTerminalesHTTP::TearDown();
  }

  // An open order of the table with two items: 2 coffees of 30 (24.79 net, 5.21 tax) and one tea
  // of 40 (36.20 net, 3.80 tax); 100 in all.
  void AbrirMesa(int Mesa, const QString& IdPedido, int Estado = 4, const QString& IdVenta = {}) {
    Ejecutar(QStringLiteral("INSERT INTO Pedidos (id, imesa, idcliente, scodvendedor, iestado, rtotbruto, idventa) VALUES "
                            "(%1, %2, %3, '7', %4, 100, %5)")
                 .arg(QuotedStr(IdPedido), QString::number(Mesa), QuotedStr(kGenerico), QString::number(Estado),
                      IdVenta.isEmpty() ? QStringLiteral("NULL") : QuotedStr(IdVenta)));
    Ejecutar(QStringLiteral("INSERT INTO PedidosItems (id, idpedido, idnumlinea, idproducto, snombre, rcantidad, rpreciou, "
                            "rneto, rdescuentos, rimpuestos, rporciva, rporcdgr, rtotal) VALUES "
                            "(%1, %2, 1, 'p-cafe', 'Café', 2, 30, 49.58, 0, 10.42, 21, 0, 60), "
                            "(%3, %2, 2, 'p-te', 'Té', 1, 40, 36.20, 0, 3.80, 10.5, 0, 40)")
                 .arg(QuotedStr(IdPedido + QStringLiteral("-1")), QuotedStr(IdPedido),
                      QuotedStr(IdPedido + QStringLiteral("-2"))));
  }

  // The payments as "pagos_detalle" members: "efectivo:60", "tarjeta:40:R-1:VISA".
  static QByteArray Pagos(const QStringList& Pagos) {
    QStringList p;
    for (const QString& s : Pagos) {
      const QStringList c = s.split(QLatin1Char(':'));
      QString o = QStringLiteral("{\"metodo\":\"%1\",\"monto\":%2").arg(c[0], c[1]);
      if (c.size() > 2) o += QStringLiteral(",\"referencia\":\"%1\"").arg(c[2]);
      if (c.size() > 3) o += QStringLiteral(",\"tarjeta_nombre\":\"%1\"").arg(c[3]);
      p << o + QLatin1Char('}');
    }
    return ("[" + p.join(QLatin1Char(',')) + "]").toUtf8();
  }
  QByteArray CuerpoCobro(int Mesa, const QByteArray& Total, const QStringList& ListaPagos, bool ConPar = true) {
    return "{" + (ConPar ? kPar + "," : QByteArray()) + "\"mesa\":" + QByteArray::number(Mesa) + ",\"total\":" + Total +
           ",\"pagos_detalle\":" + Pagos(ListaPagos) + "}";
  }
  // The reply without the line end the server puts after every body.
  static TRespuestaHttp SinFinDeLinea(TRespuestaHttp r) {
    if (r.Cuerpo.endsWith("\r\n")) r.Cuerpo.chop(2);
    return r;
  }
  TRespuestaHttp Cobrar(const QByteArray& Cuerpo) { return SinFinDeLinea(Enviar(QStringLiteral("/api/cobrar-mesa"), Cuerpo)); }
};
