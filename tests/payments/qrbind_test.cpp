// The BIND client against the loopback BIND API over HTTPS (pagos-local's demo routes, or answers a
// test queues): the identity on every call, what each request sends, how the notifications are
// read and which are discarded, the chargeback, and nothing sent while BIND is not configured.
#include "payments/bind/uqrbind.h"

#include "payments/bind/uinstalarqrbind.h"
#include "settings/uproveedorespago.h"
#include "tests/payments/qrbind_prueba.h"

#include <gtest/gtest.h>
#include <ctime>

namespace {

// Puts the process in a time zone for one test and gives the previous one back.
class TZonaHoraria {
public:
  explicit TZonaHoraria(const char* zona) : m_anterior(qgetenv("TZ")), m_habia(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zona);
    tzset();
  }
  ~TZonaHoraria() {
    if (m_habia) qputenv("TZ", m_anterior);
    else qunsetenv("TZ");
    tzset();
  }

private:
  QByteArray m_anterior;
  bool m_habia;
};

class QRBindCliente : public EntornoQRBind {};

TEST_F(QRBindCliente, UnaVentaEnviaSuIdentidadYSusCuerposYLaDemoLaAcredita) {
  const TZonaHoraria zona("America/Argentina/Buenos_Aires");
  // 10:00:00.123 at UTC-3 is 13:00:00.123 UTC.
  // One clock at a time: the old one gives the program's clock back when it goes.
  reloj.reset();
  reloj = std::make_unique<TRelojProveedores>(QDateTime(QDate(2025, 6, 2), QTime(10, 0, 0, 123)));
  TQRBindReal bind(kCaja, kComercio);
  EXPECT_EQ(bind.IdOrdenVenta(), -1);
  ASSERT_TRUE(TQRBindReal::Configurado());
  ASSERT_TRUE(bind.generacionQREstatico());
  EXPECT_EQ(bind.CodigoQR(), QStringLiteral("BIND-DEMO-QR-CAJA-7"));
  ASSERT_TRUE(bind.crearOrdenDeVentaCerradaPendiente(1000.5));
  const qint64 orden = bind.IdOrdenVenta();
  EXPECT_GT(orden, 0);
  ASSERT_TRUE(bind.consultarNotificacionesDeVenta());
  const TNotificacionBind n = bind.Ultima();
  EXPECT_EQ(n.Estado, QStringLiteral("acreditado"));
  EXPECT_DOUBLE_EQ(n.Importe, 1000.5);
  EXPECT_EQ(n.IdTransaccion, QStringLiteral("TRX-BIND-%1").arg(orden));
  EXPECT_TRUE(bind.darDeBajaOrdenDeVenta());

  const QList<TPeticionPagos> p = Peticiones();
  ASSERT_EQ(p.size(), 4);
  EXPECT_EQ(p[0].Metodo, "GET");
  EXPECT_EQ(p[0].Consulta, QStringLiteral("CodigoCaja=CAJA-7"));
  EXPECT_EQ(p[1].Metodo, "POST");
  EXPECT_EQ(p[1].Cuerpo,
            R"({"codigoCaja":"CAJA-7","fechaNegocio":"2025-06-02T13:00:00.123Z","moneda":"ARS","montoTotal":1000.50})");
  EXPECT_EQ(p[2].Metodo, "PATCH");
  EXPECT_TRUE(p[2].Cuerpo.isEmpty());
  EXPECT_EQ(p[2].Consulta,
            QStringLiteral("TipoDestino=CAJA&KeyDestino=CAJA-7&IdentificadorOrdenVenta=&IdentificadorTransaccion"
                           "&IdentificadorProcesador&CodigoComercio&CodigoCaja&IdOrdenVentaQr=%1"
                           "&IdentificadorReferencia")
                .arg(orden));
  EXPECT_EQ(p[3].Metodo, "DELETE");
  EXPECT_EQ(p[3].Ruta, QStringLiteral("/bindentidad-transaction/v1/api/v1.201/orden-venta/%1").arg(orden));
  for (const TPeticionPagos& q : p) {
    SCOPED_TRACE(q.Metodo.toStdString());
    EXPECT_EQ(q.Cabecera("x-entidad"), kEntidad.toUtf8());
    EXPECT_EQ(q.Cabecera("x-aplicacion"), "MOSTROVA");
    EXPECT_EQ(q.Cabecera("Ocp-Apim-Subscription-Key"), kClave.toUtf8());
    const bool post = q.Metodo == "POST";
    EXPECT_EQ(q.Cabecera("x-correlation-id"), post ? QByteArray("MOSTROVA") : QByteArray());
    EXPECT_EQ(q.Cabecera("Content-Type") == "application/json", post);
    EXPECT_EQ(q.Cabecera("Accept").contains("application/json"), post);
  }
  EXPECT_EQ(LineasCon(QStringLiteral("QR BIND; crearOrdenDeVentaCerradaPendiente; aMontoTotal: ")).size(), 1);
  EXPECT_EQ(LineasCon(QStringLiteral("QR BIND; darDeBajaOrdenDeVenta; id: %1").arg(orden)).size(), 1);
}

// Which answers of the payment notifications read a notification of the order, and what each logs.
TEST_F(QRBindCliente, LasNotificacionesDeVentaSeLeenSoloDeEstaOrden) {
  TQRBindReal bind(kCaja, kComercio);
  Encolar("POST", kRutaOrden, 200, R"({"idOrdenVenta":77})");
  ASSERT_TRUE(bind.crearOrdenDeVentaCerradaPendiente(10));
  ASSERT_EQ(bind.IdOrdenVenta(), 77);
  struct Caso {
    const char* nombre;
    int estado;
    QByteArray cuerpo;
    bool leida;
    const char* linea;  // a log line the answer leaves; nullptr for none
  };
  const Caso casos[] = {
      {"sin contenido", 204, {}, false, "ResponseStatusCode: 204"},
      {"no encontrada", 404, R"({"error":"x"})", false, "ResponseStatusCode: 404; DataString: {\"error\":\"x\"}"},
      {"error del servicio", 500, {}, false, nullptr},
      {"otra orden", 200, Notificacion("acreditado", 10, "78"), false,
       "Descartando mensaje porque los idOrdenVenta(77) y idOrdenVentaQr(78)no coinciden"},
      {"orden que no es número", 200, Notificacion("acreditado", 10, "abc"), false, "idOrdenVentaQr(abc)no coinciden"},
      {"cuerpo ilegible", 200, "<html>", false, nullptr},
      {"arreglo vacío", 200, "[]", false, nullptr},
      {"objeto de esta orden", 200, Notificacion("acreditado", 10, "77"), true, "idTransaccion: TRX-9; montoTotal: "},
      {"arreglo sin la clave de la orden", 200, "[" + Notificacion("rechazado", 9.5, QByteArray(), "TRX-2") + "]", true,
       "idTransaccion: TRX-2"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const int antes = LineasCon(QStringLiteral("QR BIND; consultarNotificacionesDeVenta; ")).size();
    Encolar("PATCH", kRutaNotificaciones, c.estado, c.cuerpo);
    EXPECT_EQ(bind.consultarNotificacionesDeVenta(), c.leida);
    const QStringList lineas = LineasCon(QStringLiteral("QR BIND; consultarNotificacionesDeVenta; "));
    if (c.linea) {
      ASSERT_EQ(lineas.size(), antes + 1);
      EXPECT_TRUE(lineas.last().contains(QString::fromUtf8(c.linea))) << lineas.last().toStdString();
    } else {
      EXPECT_EQ(lineas.size(), antes);
    }
  }
  // The last one read: the first element of the array.
  EXPECT_EQ(bind.Ultima().Estado, QStringLiteral("rechazado"));
  EXPECT_DOUBLE_EQ(bind.Ultima().Importe, 9.5);
}

TEST_F(QRBindCliente, ElContracargoEnviaSuCuerpoYLaDemoLoDevuelve) {
  const TProveedoresPago antes = ProveedoresPago();
  InstalarProveedoresQRBind();
  const std::shared_ptr<TQRBind> bind = CrearQRBind(kCaja, kComercio);
  InstalarProveedoresPago(antes);
  ASSERT_TRUE(bind);
  EXPECT_EQ(bind->consultarNotificacionesDeContracargo(QStringLiteral("TRX-BIND-5")), QString()) << "none yet: 204";
  QString error;
  ASSERT_TRUE(bind->crearContracargo(QStringLiteral("TRX-BIND-5"), 250.75, error)) << error.toStdString();
  EXPECT_EQ(bind->consultarNotificacionesDeContracargo(QStringLiteral("TRX-BIND-5")), QStringLiteral("DEVUELTA"));

  const QList<TPeticionPagos> alta = Peticiones("POST", kRutaContracargo);
  ASSERT_EQ(alta.size(), 1);
  EXPECT_EQ(alta[0].Cuerpo,
            R"({"qrIdTrx":"TRX-BIND-5","codigoComercio":"COM-3","importe":250.75,"motivo":"Reembolso"})");
  EXPECT_EQ(alta[0].Cabecera("x-correlation-id"), "MOSTROVA");
  const QList<TPeticionPagos> consultas = Peticiones("PATCH", kRutaNotificacionesContracargo);
  ASSERT_EQ(consultas.size(), 2);
  for (const TPeticionPagos& q : consultas) {
    EXPECT_EQ(q.Consulta, QStringLiteral("IdentificadorOrdenVenta=TRX-BIND-5"));
    EXPECT_EQ(q.Cabecera("Tipo-Destino"), "CAJA");
    EXPECT_EQ(q.Cabecera("Key-Destino"), kCaja.toUtf8());
    EXPECT_EQ(q.Cabecera("Ocp-Apim-Subscription-Key"), kClave.toUtf8());
    EXPECT_TRUE(q.Cuerpo.isEmpty());
  }
  EXPECT_EQ(LineasCon(QStringLiteral("QR BIND; crearContracargo; id: TRX-BIND-5; aMontoTotal: ")).size(), 1);
  EXPECT_EQ(
      LineasCon(QStringLiteral("QR BIND; consultarNotificacionesDeContracargo; idTransaccion: TRX-BIND-5")).size(), 1);

  // A refused chargeback gives its reason and no id.
  Encolar("POST", kRutaContracargo, 409, R"({"mensaje":"ya devuelto"})");
  EXPECT_FALSE(bind->crearContracargo(QStringLiteral("TRX-BIND-5"), 250.75, error));
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(QRBindCliente, FallosDanSuResultadoSinLevantar) {
  TQRBindReal bind(kCaja, kComercio);
  // The static code: a refused answer and an answer without a code are failures, logged.
  Encolar("GET", kRutaQR, 500);
  EXPECT_FALSE(bind.generacionQREstatico());
  Encolar("GET", kRutaQR, 200, R"({"qrCode":""})");
  EXPECT_FALSE(bind.generacionQREstatico());
  EXPECT_EQ(LineasCon(QStringLiteral("QR BIND; generacionQREstatico; Exception: ")).size(), 2);
  // An order answered without its id, or its answer lost, leaves no order: no delete is sent.
  Encolar("POST", kRutaOrden, 200, R"({"otro":1})");
  EXPECT_FALSE(bind.crearOrdenDeVentaCerradaPendiente(10));
  pagos->Pagos().PerderRespuesta(QStringLiteral("bind"), "POST", kRutaOrden);
  EXPECT_FALSE(bind.crearOrdenDeVentaCerradaPendiente(10));
  EXPECT_EQ(bind.IdOrdenVenta(), -1);
  EXPECT_FALSE(bind.darDeBajaOrdenDeVenta());
  EXPECT_TRUE(Peticiones("DELETE").isEmpty());
  // A delete answered otherwise than 204 is false.
  Encolar("POST", kRutaOrden, 200, R"({"idOrdenVenta":"12"})");
  ASSERT_TRUE(bind.crearOrdenDeVentaCerradaPendiente(10));
  EXPECT_EQ(bind.IdOrdenVenta(), 12);
  Encolar("DELETE", kRutaBaja, 200);
  EXPECT_FALSE(bind.darDeBajaOrdenDeVenta());
}

// Without the address or the entity BIND is not configured: nothing is sent, the calls fail.
TEST_F(QRBindCliente, SinDireccionOSinEntidadNoSeEnviaNada) {
  for (QString* ajuste : {&UrlApiBind, &BindEntidad}) {
    const QString guardado = *ajuste;
    ajuste->clear();
    TQRBindReal bind(kCaja, kComercio);
    EXPECT_FALSE(TQRBindReal::Configurado());
    EXPECT_FALSE(bind.generacionQREstatico());
    EXPECT_FALSE(bind.crearOrdenDeVentaCerradaPendiente(10));
    EXPECT_FALSE(bind.consultarNotificacionesDeVenta());
    QString error;
    EXPECT_FALSE(bind.crearContracargo(QStringLiteral("T"), 1, error));
    EXPECT_EQ(bind.consultarNotificacionesDeContracargo(QStringLiteral("T")), QString());
    *ajuste = guardado;
  }
  EXPECT_TRUE(Peticiones().isEmpty());
  EXPECT_TRUE(TQRBindReal::Configurado());
}

}  // namespace
