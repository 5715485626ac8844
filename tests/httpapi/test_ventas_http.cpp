// A sale handed over by another device, through the real server over an encrypted database and
// the sale-closing engine on the main thread: stored whole and numbered in its transaction, its
// cash movements, the table released, a re-send answered from the stored sale, and the failures
// that delete the sale or keep it.
#include "checkout/ucobrarventa.h"
#include "checkout/uimpresioncobro.h"
#include "checkout/upasoscobro.h"
#include "data/globales_impresion.h"
#include "httpapi/uhttpcandadoventas.h"
#include "httpapi/uhttpterminales.h"
#include "httpapi/uhttpventas.h"
#include "platform/sqlbd_pruebas.h"
#include "printing/uinstalarimpresion.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "tests/support/impresoras_prueba.h"
#include "tests/support/terminales_http_prueba.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <thread>
#include <vector>

namespace {

class VentasHTTP : public EntornoTerminalesHTTP {
protected:
  void SetUp() override {
    EntornoTerminalesHTTP::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"Ventasstock", "Cajas", "Tiposmovcaja", "Tiposcondventa", "Tiposcondpago", "Empresas", "Renglones"}) {
      const QString tabla = QLatin1String(t);
      const QString sql = Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla)));
      QString error;
      ASSERT_TRUE(EjecutarQuery(tabla, sql, error)) << t << ": " << error.toStdString();
    }
    const QString empresa = QuotedStr(kEmpresa);
    Ejecutar(QStringLiteral("INSERT INTO Empresas (id, srazonsocial, scuit, scondicioniva) VALUES (%1, 'COMERCIO SA', "
                            "'30-71234567-3', 'Responsable Inscripto')").arg(empresa));
    Ejecutar(QStringLiteral("INSERT INTO Tiposcondventa (id, idempresa, scondventa, sdescripcion, bcontado, bactivo) VALUES "
                            "('cv-1', %1, 'CDO', 'Contado', 'T', 'T'), ('cv-2', %1, 'CRE', 'Cuenta corriente', 'F', 'T')")
                 .arg(empresa));
    Ejecutar(QStringLiteral("INSERT INTO Tiposmovcaja (id, idempresa, stipomovcaja, isumaresta, itipo, bactivo) VALUES "
                            "('tm-1', %1, 'Venta', 1, 1, 'T'), ('tm-2', %1, 'Retiro', -1, 2, 'T')").arg(empresa));
    Ejecutar(QStringLiteral("INSERT INTO Tiposcondpago (id, idempresa, scondpago, sdescripcion) VALUES "
                            "('cp-1', %1, 'VIS', 'VISA CREDITO')").arg(empresa));
    iTipo = 1;
    TipoImpresion = 0;
    UsarImpresoraPOS = false;
    UsarImpresoraPOSComanda = false;
    ImprimirComandaAlCerrarTicket = false;
    PermitirCobrarTicket = true;
    ImpresionEnCurso = false;
    InstalarRutinasVentasHTTP();
    RegistrarAuthToken(QStringLiteral("tok-venta"), 1, 600000);
    CabecerasEnvio = {qMakePair(QByteArray("Authorization"), QByteArray("Bearer tok-venta"))};
  }
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    ImpresionEnCurso = false;
    InstalarImprimirEnMain({});
    InstalarImpresionVentasEnMain({});
    EntornoTerminalesHTTP::TearDown();
  }

  struct TVenta {
    QString Id = QStringLiteral("vh-1");
    double Total = 100, Tarjeta = 0, MercadoPago = 0;
    QString CondVenta = QStringLiteral("CDO");
    QString Tipo = QStringLiteral("FCB");
    int Mesa = 0;
    bool Imprimir = false;
    bool Grabar = true;
    QByteArray Par = kPar;
    QByteArray ExtraVenta;  // more members of "venta", each with its leading comma
  };
  static QByteArray Cuerpo(const TVenta& v) {
    const QString id = v.Id;
    QString s = QStringLiteral(
                    "{%1,\"bgrabarventa\":%2,\"bimprimir\":%3,\"bnotadecredito\":false,\"bventacredito\":false,"
                    "\"imesa\":%4,\"icomensales\":null,\"idvendedor\":\"v-1\",\"idpedido\":null,\"refectivo\":%5,"
                    "\"rmercadopago\":%6,\"rcredito\":%7,\"scondpago\":\"VIS\",\"rtotal\":%5,")
                    .arg(QString::fromUtf8(v.Par), v.Grabar ? QStringLiteral("true") : QStringLiteral("false"),
                         v.Imprimir ? QStringLiteral("true") : QStringLiteral("false"), QString::number(v.Mesa),
                         QString::number(v.Total), QString::number(v.MercadoPago), QString::number(v.Tarjeta));
    s += QStringLiteral(
             "\"venta\":{\"id\":\"%1\",\"idTipoDoc\":\"%2\",\"scondventa\":\"%3\",\"iaplicstock\":-1,\"scondpago\":\"VIS\","
             "\"rtotneto\":82.64,\"rtotdescuento\":0,\"rtotpromociones\":0,\"rtotimpuestos\":17.36,\"rtotbruto\":%4,"
             "\"idcliente\":\"%5\"%6},")
             .arg(id, v.Tipo, v.CondVenta, QString::number(v.Total), kGenerico, QString::fromUtf8(v.ExtraVenta));
    s += QStringLiteral(
             "\"ventaitems\":[{\"id\":\"%1-a\",\"idventa\":\"%1\",\"idproducto\":\"p-cafe\",\"rcantidad\":1,\"rpreciou\":%2,"
             "\"rtotal\":%2,\"rneto\":82.64,\"rporciva\":21,\"rdescuentos\":0,\"rpromociones\":0,\"rvalorimpinterno\":0,"
             "\"rporcdgr\":0,\"opcionales\":[{\"id\":\"%1-s\",\"idventa\":\"%1\",\"idproducto\":\"x-azucar\",\"rcantidad\":2}]},"
             "{\"id\":\"%1-b\",\"idventa\":\"%1\",\"idproducto\":\"p-te\",\"rcantidad\":0,\"rpreciou\":0,\"rtotal\":0,"
             "\"rneto\":0,\"rporciva\":10.5,\"rdescuentos\":0,\"rpromociones\":0,\"rvalorimpinterno\":0,\"rporcdgr\":0}],"
             "\"detalle\":[{\"snombre\":\"Café\",\"sleyendaticket\":\"\",\"bpromocionconimpuestos\":\"F\"},"
             "{\"snombre\":\"Té\",\"sleyendaticket\":\"\",\"bpromocionconimpuestos\":\"F\"}]}")
             .arg(id, QString::number(v.Total));
    return s.toUtf8();
  }
  TRespuestaHttp Vender(const TVenta& v, const char* Ruta = "impresionventas") {
    return Enviar(QStringLiteral("/api/") + QLatin1String(Ruta), Cuerpo(v));
  }
  // Every stored row of the sale, for "whole or absent".
  QString Filas(const QString& Id) {
    const QString q = QuotedStr(Id);
    return QStringLiteral("%1/%2/%3/%4")
        .arg(Contar(QStringLiteral("Ventas"), QStringLiteral("id=") + q))
        .arg(Contar(QStringLiteral("VentasItems"), QStringLiteral("idventa=") + q))
        .arg(Contar(QStringLiteral("Ventasstock"), QStringLiteral("idventa=") + q))
        .arg(Contar(QStringLiteral("MovCaja"), QStringLiteral("idventa=") + q));
  }
  static QByteArray Error(const QString& Mensaje) {
    return (QStringLiteral("{\"error\": \"") + Mensaje + QStringLiteral("\", \"error_code\":\"EXCEPTION\"}")).toUtf8();
  }
  void PedidoDeMesa(int Mesa, const QString& Id) {
    Ejecutar(QStringLiteral("INSERT INTO Pedidos (id, imesa, iestado) VALUES ('%1', %2, 1)").arg(Id).arg(Mesa));
    Ejecutar(QStringLiteral("INSERT INTO Pedidositems (id, idpedido, idproducto, rcantidad) VALUES ('%1-i', '%1', 'p-cafe', 1)")
                 .arg(Id));
    Ejecutar(QStringLiteral("INSERT INTO Pedidosstock (id, idpedido, idproducto, rcantidad) VALUES ('%1-s', '%1', 'x-azucar', 1)")
                 .arg(Id));
  }
};

TEST_F(VentasHTTP, LaVentaSeGuardaEnteraConSuNumeroYSeRespondeElPedido) {
  TVenta v;
  const TRespuestaHttp r = Vender(v);
  ASSERT_EQ(r.Codigo, 200);
  EXPECT_EQ(r.Cuerpo.trimmed(), SinCodigo(Cuerpo(v)));
  EXPECT_EQ(Filas(v.Id), QStringLiteral("1/2/1/1"));
  EXPECT_EQ(Valor(QStringLiteral("Ventas"), QStringLiteral("idpv || '/' || idnumdoc || '/' || idtipodoc || '/' || idcliente"),
                  QStringLiteral("id='vh-1'")),
            QStringLiteral("3/1/FCB/") + kGenerico);
  // The items carry their sale's number and point of sale.
  EXPECT_EQ(Contar(QStringLiteral("VentasItems"), QStringLiteral("idventa='vh-1' AND idnumdoc=1 AND idpv=3")), 2);

  // The next sale of the type takes the next number; another type starts its own series.
  v.Id = QStringLiteral("vh-2");
  ASSERT_EQ(Vender(v).Codigo, 200);
  v.Id = QStringLiteral("vh-3");
  v.Tipo = QStringLiteral("FCA");
  ASSERT_EQ(Vender(v).Codigo, 200);
  EXPECT_EQ(Valor(QStringLiteral("Ventas"), QStringLiteral("group_concat(id || ':' || idnumdoc, ' ')"), QStringLiteral("1=1 ORDER BY id")),
            QStringLiteral("vh-1:1 vh-2:2 vh-3:1"));
}

TEST_F(VentasHTTP, ConImpresoraDeTicketsLaVentaSeImprimeUnaVezYSeGuarda) {
  TImpresoraRedPrueba red;
  const QStringList impresoras = Impresoras;
  const QString impresora = Impresora;
  Impresoras = {red.Host()};
  Impresora = red.Host();
  UsarImpresoraPOS = true;
  TipoImpresion = 1;
  ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
  InstalarImpresion();
  TVenta v;
  v.Imprimir = true;
  const TRespuestaHttp r = Vender(v);
  // The job waits in the spooler; one pass delivers it to the printer.
  EXPECT_TRUE(TTCPPrinter::EsperarTodos(5000));
  EstablecerPausa([](int) {});
  TSpooler spooler({}, [] { return qint64(1) << 40; });
  spooler.Pasada();
  RestablecerPausa();
  const QList<QByteArray> tickets = red.EsperarRecibidos(1);
  InstalarImpresionCobro(nullptr);
  Impresoras = impresoras;
  Impresora = impresora;
  UsarImpresoraPOS = false;
  TipoImpresion = 0;
  EXPECT_EQ(r.Cuerpo.trimmed(), SinCodigo(Cuerpo(v)));
  EXPECT_EQ(Filas(v.Id), QStringLiteral("1/2/1/1"));
  ASSERT_EQ(tickets.size(), 1);
  // The ticket carries the lines of "detalle" and the stored number.
  EXPECT_TRUE(tickets[0].contains(QStringLiteral("Café").toLatin1())) << tickets[0].toStdString();
  EXPECT_TRUE(tickets[0].contains("00000001")) << tickets[0].toStdString();
  EXPECT_EQ(red.Recibidos().size(), 1);
}

TEST_F(VentasHTTP, LosMovimientosDeCajaSiguenLosMediosDeLaVenta) {
  struct Caso {
    const char* Nombre;
    double Total, Tarjeta, MercadoPago;
    const char* CondVenta;
    QString Esperado;  // rImporte:sCondPago in insertion order
  };
  const Caso casos[] = {
      {"tres medios", 100, 30, 20, "CDO", QStringLiteral("30.0:VISA CREDITO 20.0:MERCADO PAGO 50.0:EFECTIVO")},
      {"el resto bajo 0,05 no es efectivo", 99.96, 60, 39.96, "CDO", QStringLiteral("60.0:VISA CREDITO 39.96:MERCADO PAGO")},
      {"todo en efectivo", 100, 0, 0, "CDO", QStringLiteral("100.0:EFECTIVO")},
      {"a credito no hay movimientos", 100, 30, 0, "CRE", QString()},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TVenta v;
    v.Id = QStringLiteral("vm-%1").arg(++n);
    v.Total = c.Total;
    v.Tarjeta = c.Tarjeta;
    v.MercadoPago = c.MercadoPago;
    v.CondVenta = QLatin1String(c.CondVenta);
    ASSERT_EQ(Vender(v).Codigo, 200);
    ASSERT_EQ(Contar(QStringLiteral("Ventas"), QStringLiteral("id=") + QuotedStr(v.Id)), 1);
    TMemTable m;
    ASSERT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT rimporte, scondpago, sobservacion, bmovimientoauto, idtipomovcaja, "
                                                  "idcaja FROM MovCaja WHERE idventa=") +
                                       QuotedStr(v.Id) + QStringLiteral(" ORDER BY rowid"),
                                   m, nullptr));
    QStringList movimientos;
    for (int f = 0; f < m.RecordCount(); ++f) {
      movimientos << QString::number(m.ValorEnFila(f, 0).toDouble(), 'f', 2).replace(QStringLiteral(".00"), QStringLiteral(".0")) +
                         QLatin1Char(':') + m.ValorEnFila(f, 1).toString();
      EXPECT_EQ(m.ValorEnFila(f, 2).toString(), QStringLiteral("Venta a Consumidor Final"));
      EXPECT_EQ(m.ValorEnFila(f, 3).toString(), QStringLiteral("T"));
      EXPECT_EQ(m.ValorEnFila(f, 4).toString(), QStringLiteral("tm-1"));
      EXPECT_FALSE(m.ValorEnFila(f, 5).toString().isEmpty());
    }
    EXPECT_EQ(movimientos.join(QLatin1Char(' ')), c.Esperado);
  }
}

TEST_F(VentasHTTP, QuienNoTienePermisoOMandaAlgoIlegibleNoGuardaNada) {
  struct Caso {
    const char* Nombre;
    QByteArray Cuerpo;
    QString Mensaje;  // the error reply's message; empty: only that it is one
  };
  TVenta ajeno;
  ajeno.Par = "\"param_idvendedor\":\"v-1\",\"param_codigo\":\"0000\"";
  TVenta sinPar;
  sinPar.Par = "\"x\":1";
  TVenta columna;
  columna.ExtraVenta = ",\"co\\\"lor\":\"rojo\"";
  TVenta sinId;
  sinId.Id.clear();
  TVenta tipo;
  tipo.ExtraVenta = ",\"rtotbruto\":\"cien\"";
  const Caso casos[] = {
      {"codigo equivocado", Cuerpo(ajeno), QStringLiteral("No tiene permisos para usar el endpoint.")},
      {"sin el par", Cuerpo(sinPar), QStringLiteral("No tiene permisos para usar el endpoint.")},
      {"una columna que no existe, con comillas", Cuerpo(columna), QStringLiteral("Campo desconocido: co\\\"lor")},
      {"venta sin id", Cuerpo(sinId), QStringLiteral("La venta no tiene id.")},
      {"un importe que es texto", Cuerpo(tipo), QString()},
      {"sin bimprimir", QByteArray("{") + kPar + ",\"bgrabarventa\":true}", QString()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/impresionventas"), c.Cuerpo);
    EXPECT_EQ(r.Codigo, 200);
    // Whatever the message holds, the reply is one JSON object with its error code.
    const QJsonDocument d = QJsonDocument::fromJson(r.Cuerpo);
    ASSERT_TRUE(d.isObject()) << r.Cuerpo.toStdString();
    EXPECT_EQ(d.object().value(QStringLiteral("error_code")).toString(), QStringLiteral("EXCEPTION"));
    if (!c.Mensaje.isEmpty()) {
      EXPECT_EQ(r.Cuerpo.trimmed(), Error(c.Mensaje));
    }
    EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
    EXPECT_EQ(Contar(QStringLiteral("VentasItems")), 0);
    EXPECT_EQ(Contar(QStringLiteral("MovCaja")), 0);
  }
}

TEST_F(VentasHTTP, ImprimirNoGuardaYSinVentaNoEncuentraAlCliente) {
  TVenta v;
  QByteArray cuerpo = Cuerpo(v);
  // "imprimir" reads the invoice QR of a sale authorised elsewhere.
  cuerpo.chop(1);
  cuerpo += ",\"qr\":{\"codAut\":75123456789012,\"ctz\":1,\"cuit\":30712345673,\"fecha\":\"2026-03-10\",\"importe\":100,"
            "\"moneda\":\"PES\",\"nroCmp\":12,\"nroDocRec\":0,\"ptoVta\":3,\"tipoCmp\":6,\"tipoCodAut\":\"E\",\"tipoDocRec\":99}}";
  TRespuestaHttp r = Enviar(QStringLiteral("/api/imprimir"), cuerpo);
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_EQ(r.Cuerpo.trimmed(), SinCodigo(cuerpo));
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
  EXPECT_EQ(Contar(QStringLiteral("MovCaja")), 0);

  // Printing without the sale looks the customer up with no id.
  v.Grabar = false;
  v.Imprimir = true;
  r = Vender(v, "imprimir");
  EXPECT_EQ(r.Cuerpo.trimmed(), Error(QStringLiteral("No se pudo encontrar el cliente de la venta.")));
  // The same on "impresionventas": nothing was stored, so nothing is released either.
  PedidoDeMesa(5, QStringLiteral("pm-5"));
  v.Mesa = 5;
  r = Vender(v);
  EXPECT_EQ(r.Cuerpo.trimmed(), Error(QStringLiteral("No se pudo encontrar el cliente de la venta.")));
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("imesa=5")), 1);
}

TEST_F(VentasHTTP, ImprimirEntregaAlMotorLosMediosElCAEYElQRDelPedido) {
  // The engine's first print step records what the engine was given, unattended.
  struct TVisto {
    QString Tipo, CAE, Vencimiento, Cliente;
    double Efectivo = -1, Tarjeta = -1, Transferencia = -1, Cheque = -1, MercadoPago = -1;
    int Operacion = -1, NumeroQR = 0;
    double CodAut = 0;
    bool Desatendido = false;
    int Renglones = 0;
  } visto;
  const TPasosCobro antes = PasosCobro();
  TPasosCobro pasos = antes;
  pasos.VerificarImpresoraFiscal = [&](TCobrarVenta& m) {
    visto = {m.TipoComprobante, m.ResultadoFE.CAE, m.ResultadoFE.CAEFchVto, m.NombreCliente,
             m.TotalEfectivoEntregado.ADouble(), m.TotalTarjeta.ADouble(), m.TotalTransferencia.ADouble(),
             m.TotalCheque.ADouble(), m.TotalMercadoPago.ADouble(), m.TipoOperacion, m.DatosQR.nroCmp,
             m.DatosQR.codAut, m.Desatendido, m.Renglones ? m.Renglones->RecordCount() : 0};
  };
  InstalarPasosCobro(pasos);
  struct Caso {
    const char* CondPago;
    bool NotaCredito;
    double Efectivo, Tarjeta, Transferencia, Cheque;
  };
  const Caso casos[] = {
      {"VIS", false, 20, 80, 0, 0},
      {"TRA", false, 0, 0, 80, 0},
      {"CH1", true, 0, 0, 0, 80},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.CondPago);
    TVenta v;
    v.Total = 100;
    v.Tarjeta = 80;
    v.Imprimir = true;
    v.ExtraVenta = ",\"caefchvto\":\"20260320\"";
    QByteArray cuerpo = Cuerpo(v);
    cuerpo.replace("\"refectivo\":100", "\"refectivo\":20");
    cuerpo.replace("\"scondpago\":\"VIS\",\"rtotal\"", "\"scondpago\":\"" + QByteArray(c.CondPago) + "\",\"rtotal\"");
    if (c.NotaCredito) cuerpo.replace("\"bnotadecredito\":false", "\"bnotadecredito\":true");
    cuerpo.chop(1);
    cuerpo += ",\"qr\":{\"codAut\":75123456789012,\"ctz\":1,\"cuit\":30712345673,\"fecha\":\"2026-03-10\",\"importe\":100,"
              "\"moneda\":\"PES\",\"nroCmp\":12,\"nroDocRec\":0,\"ptoVta\":3,\"tipoCmp\":6,\"tipoCodAut\":\"E\","
              "\"tipoDocRec\":99}}";
    visto = {};
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/imprimir"), cuerpo);
    EXPECT_EQ(r.Cuerpo.trimmed(), SinCodigo(cuerpo));
    EXPECT_EQ(visto.Tipo, QStringLiteral("FCB"));
    EXPECT_EQ(visto.CAE, QStringLiteral("75123456789012"));
    EXPECT_EQ(visto.Vencimiento, QStringLiteral("20260320"));
    EXPECT_EQ(visto.Cliente, QStringLiteral("Consumidor Final"));
    EXPECT_DOUBLE_EQ(visto.Efectivo, c.Efectivo);
    EXPECT_DOUBLE_EQ(visto.Tarjeta, c.Tarjeta);
    EXPECT_DOUBLE_EQ(visto.Transferencia, c.Transferencia);
    EXPECT_DOUBLE_EQ(visto.Cheque, c.Cheque);
    EXPECT_DOUBLE_EQ(visto.MercadoPago, 0);
    EXPECT_EQ(visto.Operacion, c.NotaCredito ? 1 : 0);
    EXPECT_EQ(visto.NumeroQR, 12);
    EXPECT_DOUBLE_EQ(visto.CodAut, 75123456789012.0);
    EXPECT_TRUE(visto.Desatendido);
    EXPECT_EQ(visto.Renglones, 2);
  }
  InstalarPasosCobro(antes);
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
}

TEST_F(VentasHTTP, LaMesaSeLiberaSoloCuandoLaVentaLaNombra) {
  PedidoDeMesa(5, QStringLiteral("pm-5"));
  PedidoDeMesa(4, QStringLiteral("pm-4"));
  const QString antes = FotoPedidos();
  TVenta v;
  ASSERT_EQ(Vender(v).Codigo, 200);
  EXPECT_EQ(FotoPedidos(), antes);  // table 0: no order touched

  v.Id = QStringLiteral("vh-5");
  v.Mesa = 5;
  ASSERT_EQ(Vender(v).Codigo, 200);
  for (const char* t : {"Pedidos", "PedidosItems", "Pedidosstock"}) {
    EXPECT_EQ(Contar(QLatin1String(t), QStringLiteral("id LIKE 'pm-5%'")), 0) << t;
    EXPECT_EQ(Contar(QLatin1String(t), QStringLiteral("id LIKE 'pm-4%'")), 1) << t;
  }
}

TEST_F(VentasHTTP, UnReenvioNoCobraDosVecesYRecibeLaPrimeraRespuesta) {
  PedidoDeMesa(5, QStringLiteral("pm-5"));
  TVenta v;
  v.Mesa = 5;
  v.Tarjeta = 30;
  const QByteArray cuerpo = Cuerpo(v);
  // The first post's client goes away before its answer.
  {
    auto crudo = Servidor->Cliente();
    ASSERT_TRUE(crudo->Conectado());
    const QByteArray peticion = "POST /api/impresionventas HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer tok-venta\r\n"
                                "Content-Type: application/json\r\nContent-Length: " +
                                QByteArray::number(cuerpo.size()) + "\r\n\r\n" + cuerpo;
    ASSERT_TRUE(crudo->Enviar(peticion));
  }
  // The waiter's app sends it again: it waits for the first, then finds the sale stored.
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/impresionventas"), cuerpo);
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_EQ(r.Cuerpo.trimmed(), SinCodigo(cuerpo));
  EXPECT_EQ(Filas(v.Id), QStringLiteral("1/2/1/2"));
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("imesa=5")), 0);
  // A new order opened on the table since is not released by one more re-send.
  PedidoDeMesa(5, QStringLiteral("pm-6"));
  const TRespuestaHttp otra = Enviar(QStringLiteral("/api/impresionventas"), cuerpo);
  EXPECT_EQ(otra.Cuerpo.trimmed(), SinCodigo(cuerpo));
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("imesa=5")), 1);
  EXPECT_EQ(Valor(QStringLiteral("Ventas"), QStringLiteral("idnumdoc"), QStringLiteral("id='vh-1'")), QStringLiteral("1"));
}

TEST_F(VentasHTTP, UnaVentaQueEsperaElCandadoSeRindeCuandoElServidorSeDetiene) {
  // Another sale holds the sale routes' lock the whole time.
  auto candado = std::make_unique<TCandadoVentasHTTP>(std::function<bool()>{});
  ASSERT_TRUE(candado->Tomado());
  TVenta v;
  const QByteArray cuerpo = Cuerpo(v);
  auto crudo = Servidor->Cliente();
  ASSERT_TRUE(crudo->Conectado());
  ASSERT_TRUE(crudo->Enviar("POST /api/impresionventas HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer tok-venta\r\n"
                            "Content-Type: application/json\r\nContent-Length: " +
                            QByteArray::number(cuerpo.size()) + "\r\n\r\n" + cuerpo));
  // The connection is in the server, on its way to the lock.
  while (Servidor->Daemon().ConexionesVivas() == 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // The waiting connection gives up, so the server's stop ends within its bound.
  EXPECT_TRUE(Servidor->Daemon().Esperar(10000));
  candado.reset();
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
}

TEST_F(VentasHTTP, UnaFallaDeEscrituraDejaLaVentaEnteraOAusente) {
  TVenta v;
  v.Tarjeta = 30;
  v.MercadoPago = 20;
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 40);
    Ejecutar(QStringLiteral("DELETE FROM Ventas; DELETE FROM VentasItems; DELETE FROM Ventasstock; DELETE FROM MovCaja;"));
    PruebasSQL::ArmarFalloEscritura(n);
    const TRespuestaHttp r = Vender(v);
    const int escrituras = PruebasSQL::EscriturasContadas();
    PruebasSQL::DesarmarFalloEscritura();
    const QString filas = Filas(v.Id);
    if (escrituras < n) {
      EXPECT_EQ(filas, QStringLiteral("1/2/1/3"));
      EXPECT_EQ(r.Cuerpo.trimmed(), SinCodigo(Cuerpo(v)));
      break;
    }
    EXPECT_EQ(filas, QStringLiteral("0/0/0/0")) << r.Cuerpo.toStdString();
    EXPECT_TRUE(r.Cuerpo.contains("\"error_code\":\"EXCEPTION\"")) << r.Cuerpo.toStdString();
  }
}

TEST_F(VentasHTTP, UnaFallaAntesDeImprimirBorraLaVentaYUnaDespuesLaConserva) {
  PedidoDeMesa(5, QStringLiteral("pm-5"));
  TVenta v;
  v.Mesa = 5;
  v.Imprimir = true;
  // A fiscal-printer point of sale with no fiscal printing here: refused before anything prints,
  // so the stored sale goes again and the table keeps its order.
  iTipo = 2;
  TRespuestaHttp r = Vender(v);
  iTipo = 1;
  EXPECT_EQ(r.Cuerpo.trimmed(), Error(kImpresoraFiscalNoDisponible));
  EXPECT_EQ(Filas(v.Id), QStringLiteral("0/0/0/0"));
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("imesa=5")), 1);

  // The kitchen order is refused while another document prints: the printing had begun, so the
  // sale stays and the table is released all the same.
  UsarImpresoraPOSComanda = true;
  ImprimirComandaAlCerrarTicket = true;
  ImpresoraPOSComanda = QStringLiteral("<Ninguna>");
  ImpresionEnCurso = true;
  r = Vender(v);
  EXPECT_EQ(r.Cuerpo.trimmed(), Error(kYaSeEstaImprimiendo));
  EXPECT_EQ(Filas(v.Id), QStringLiteral("1/2/1/1"));
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("imesa=5")), 0);
}

TEST_F(VentasHTTP, VentasSimultaneasTomanNumerosDistintos) {
  std::vector<std::thread> hilos;
  std::vector<TRespuestaHttp> respuestas(4);
  std::atomic<int> listas{0};
  for (int i = 0; i < 4; ++i) {
    hilos.emplace_back([&, i] {
      TVenta v;
      v.Id = QStringLiteral("vs-%1").arg(i);
      respuestas[size_t(i)] = ::Enviar(*Servidor, QStringLiteral("/api/impresionventas"), Cuerpo(v), CabecerasEnvio);
      ++listas;
    });
  }
  // The main thread serves the routines while the threads wait.
  while (listas.load() < 4) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  for (std::thread& h : hilos) h.join();
  for (const TRespuestaHttp& r : respuestas) EXPECT_EQ(r.Codigo, 200);
  EXPECT_EQ(Valor(QStringLiteral("Ventas"), QStringLiteral("group_concat(idnumdoc, ',')"),
                  QStringLiteral("1=1 ORDER BY idnumdoc")),
            QStringLiteral("1,2,3,4"));
  EXPECT_EQ(Contar(QStringLiteral("VentasItems v"),
                   QStringLiteral("v.idnumdoc = (SELECT idnumdoc FROM Ventas WHERE id = v.idventa)")),
            8);
}

}  // namespace
