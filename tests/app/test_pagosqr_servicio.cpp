// The pending QR payments' thread as the main window's service: installed at start-up, started
// with the login's background threads, approving a table's payment against the loopback gateway,
// and stopped and joined by the window's closing within its bound.
#include "app/uarranque.h"
#include "app/uservicios_principal.h"
#include "payments/mercadopago/upagosqrpendientes.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

const QString kToken = QStringLiteral("APP_USR-token-servicio-qr-91b");

class ServicioPagosQR : public EntornoDatos {};

TEST_F(ServicioPagosQR, ArrancaConElLoginApruebaUnPagoDeMesaYSeDetieneDentroDelLimite) {
  CapturarLog();
  InstalarGanchosPrograma();
  ASSERT_TRUE(ServicioInstalado(NombreServicio::MercadoPago).has_value());
  TRelojProveedores reloj;
  TPagosPrueba pagos(&reloj);
  UrlApiMercadoPago = pagos->Url(QStringLiteral("mercadopago"));
  AsignarTokenMercadoPago(kToken, QStringLiteral("4417"));
  PagosQRPendientes.Vaciar();
  pagos->Encolar(QStringLiteral("mercadopago"), "GET", QStringLiteral("/v1/payments/search"),
                 {.Cuerpo = R"({"paging":{"total":1},"results":[{"id":424242,"status":"approved","transaction_amount":950.00}]})"});
  TMercadoPagoItem item;
  item.Mesa = 12;
  item.Importe = 950;
  item.Referencia = QStringLiteral("ref-servicio-12");
  PagosQRPendientes.Agregar(item);
  {
    TServiciosPrincipal servicios;
    servicios.IniciarHilosDeFondo();
    EXPECT_TRUE(servicios.Activo(NombreServicio::MercadoPago));
    // Started once: the login's second call leaves the running thread alone.
    servicios.IniciarHilosDeFondo();
    QElapsedTimer t;
    t.start();
    while (PagosQRPendientes.Item(0)->Aprobado != kPagoQRAprobado && t.elapsed() < 20000)
      QCoreApplication::processEvents();
    EXPECT_EQ(PagosQRPendientes.Item(0)->Aprobado, kPagoQRAprobado);
    EXPECT_EQ(PagosQRPendientes.Item(0)->IdPago, QStringLiteral("424242"));
    EXPECT_TRUE(servicios.DetenerTodo(10000).isEmpty());
    EXPECT_FALSE(servicios.Activo(NombreServicio::MercadoPago));
  }
  EXPECT_EQ(pagos->Peticiones(QStringLiteral("mercadopago"), "GET", QStringLiteral("/v1/payments/search")).size(), 1);
  for (const auto& c : m_canal) {
    if (!c) continue;
    for (const QString& linea : c->Textos()) EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
  }
  AsignarTokenMercadoPago(QString(), QString());
  PagosQRPendientes.Vaciar();
  // The program's services stay installed otherwise: a later window test would start real threads.
  QuitarTodosLosServicios();
}

}  // namespace
