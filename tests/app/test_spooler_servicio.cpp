// The print spooler as the main window's service: installed at start-up, started and stopped by
// the window's services, its jobs and error reported as the spooler icon.
#include "app/uarranque.h"
#include "app/uservicios_principal.h"
#include "data/globales.h"
#include "data/reloj.h"
#include "data/globales_utilidades.h"
#include "printing/uimpresion.h"
#include "printing/utcpprinter.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class ServicioSpooler : public EntornoDatos {};

TEST_F(ServicioSpooler, SeIniciaMuestraElErrorYSeDetieneUltimo) {
  InstalarGanchosPrograma();
  ASSERT_TRUE(ServicioInstalado(NombreServicio::Spooler).has_value());
  EstablecerPausa([](int ms) { QThread::msleep(ulong(ms / 20)); });
  // A job for a printer that does not answer: the spooler shows its error icon.
  Impresoras = {QStringLiteral("127.0.0.1")};
  Impresora = rsninguna;
  (void)EscribirTrabajoSpooler(QStringLiteral("Comprobante"), QStringLiteral("127.0.0.1"), {QByteArray("x")});
  {
    TServiciosPrincipal servicios;
    servicios.IniciarSpooler();
    EXPECT_TRUE(servicios.Activo(NombreServicio::Spooler));
    QElapsedTimer t;
    t.start();
    // The jobs icon shows while the job is tried, then the error.
    while (servicios.Icono(NombreIcono::Spooler).Hint != QStringLiteral("Error en Impresión") && t.elapsed() < 15000)
      QCoreApplication::processEvents();
    const TEstadoIcono icono = servicios.Icono(NombreIcono::Spooler);
    EXPECT_TRUE(icono.Visible);
    EXPECT_EQ(icono.Hint, QStringLiteral("Error en Impresión"));
    EXPECT_EQ(icono.Imagen, kImagenSpoolerError);
    EXPECT_TRUE(servicios.DetenerTodo(10000).isEmpty());
    EXPECT_FALSE(servicios.Activo(NombreServicio::Spooler));
  }
  Impresoras.clear();
  RestablecerPausa();
  // The program's services stay installed otherwise: a later window test would start real servers.
  QuitarTodosLosServicios();
}

}  // namespace
