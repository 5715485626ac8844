// Raw jobs, documents and printer states through CUPS against the IPP sample printer, and the
// TCP client against a loopback listener.
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/servidortcp.h"
#include "platform/uclientetcp.h"
#include "platform/uimpresoracups.h"
#include "tests/support/impresoras_prueba.h"

#include <QElapsedTimer>
#include <memory>
#include <gtest/gtest.h>

TEST(ImpresoraCups, UnTrabajoCrudoLlegaConSusBytesYSuTitulo) {
  TImpresoraIPPPrueba impresora(QStringLiteral("TermicaCups"));
  EXPECT_TRUE(ExisteImpresora(QStringLiteral("termicacups")));  // the list ignores letter case
  EXPECT_TRUE(ImpresorasSistema().contains(QStringLiteral("TermicaCups")));
  EXPECT_EQ(EstadoImpresora(impresora.Nombre()), TEstadoImpresora::Lista);

  const QList<QByteArray> entradas{QByteArray("\x1b\x61\x31", 3), QByteArray("Hola\r\n"), QByteArray("\0\xff", 2)};
  ImprimirTrabajoCrudo(impresora.Nombre(), QStringLiteral("Mostrova - Documento"), entradas);
  // The sample printer takes seconds over a job: just sent, it is printing (once it has taken
  // the job up, which a loaded machine may delay a moment).
  QElapsedTimer espera;
  espera.start();
  TEstadoImpresora estado = EstadoImpresora(impresora.Nombre());
  while (estado != TEstadoImpresora::Imprimiendo && espera.elapsed() < 3000) estado = EstadoImpresora(impresora.Nombre());
  EXPECT_EQ(estado, TEstadoImpresora::Imprimiendo);
  const QStringList trabajos = impresora.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1);
  EXPECT_TRUE(trabajos[0].contains(QStringLiteral("mostrova_-_documento"))) << trabajos[0].toStdString();
  EXPECT_EQ(impresora.Contenido(trabajos[0]), entradas.join());

  ImprimirDocumento(impresora.Nombre(), QStringLiteral("Prueba PDF"), QByteArray("%PDF-1.4\n%%EOF\n"), kFormatoPDF);
  EXPECT_EQ(impresora.EsperarTrabajos(2).size(), 2);
}

TEST(ImpresoraCups, SinImpresoraElTrabajoFallaConElTextoDeCupsYElEstadoEsError) {
  TImpresoraIPPPrueba impresora(QStringLiteral("Apagada"));
  impresora.Detener();
  EXPECT_EQ(EstadoImpresora(impresora.Nombre(), 1000), TEstadoImpresora::Error);
  try {
    ImprimirTrabajoCrudo(impresora.Nombre(), QStringLiteral("t"), {QByteArray("x")});
    FAIL() << "no error";
  } catch (const Excepcion& e) {
    EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("No se puede imprimir en Apagada: "))) << e.Mensaje().toStdString();
    EXPECT_GT(e.Mensaje().size(), QStringLiteral("No se puede imprimir en Apagada: ").size());
  }
  EXPECT_EQ(EstadoImpresora(QStringLiteral("NoExisteEnNingunLado"), 1000), TEstadoImpresora::Error);
}

TEST(ClienteTCP, ConectaEscribeYFallaConTiempoAgotadoOConexionRechazada) {
  TImpresoraRedPrueba red;
  {
    TClienteTCP cliente;
    cliente.Conectar(red.Host(), 9100, 1000);
    ASSERT_TRUE(cliente.EsperarEscritura(1000));
    cliente.Escribir(QByteArray(200000, 'x'), 1000);
  }
  const QList<QByteArray> recibidos = red.EsperarRecibidos(1);
  ASSERT_EQ(recibidos.size(), 1);
  EXPECT_EQ(recibidos[0], QByteArray(200000, 'x'));

  red.Detener();
  TClienteTCP cliente;
  try {
    cliente.Conectar(red.Host(), 9100, 1000);
    FAIL() << "connected";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Tipo(), TTipoFallo::Conexion);
    EXPECT_FALSE(e.Mensaje().isEmpty());
  }
  EXPECT_FALSE(cliente.EsperarEscritura(10));
  red.Reanudar();
  cliente.Conectar(red.Host(), 9100, 1000);
  EXPECT_TRUE(cliente.Conectado());
}

// The bounded read: what one receive gives (at most the bound), silence as its own kind of
// failure, and the peer's close as a broken connection; the client stays usable after silence.
TEST(ClienteTCP, LeeLoQueLlegaHastaSuLimiteYDistingueSilencioDeCierre) {
  TEscuchaTCP escucha;
  ASSERT_TRUE(escucha.Escuchar(QStringLiteral("127.0.0.1"), 0));
  TClienteTCP cliente;
  cliente.Conectar(QStringLiteral("127.0.0.1"), escucha.Puerto(), 1000);
  const int fd = escucha.Aceptar(5000);
  ASSERT_GE(fd, 0);
  auto par = std::make_unique<TConexionTCP>(fd);

  EXPECT_FALSE(cliente.EsperarLectura(0));
  const auto Falla = [&](int msTiempo) {
    try {
      (void)cliente.Leer(16, msTiempo);
    } catch (const Excepcion& e) {
      return e.Tipo();
    }
    return TTipoFallo::General;
  };
  EXPECT_EQ(Falla(20), TTipoFallo::TiempoAgotadoLectura);
  ASSERT_TRUE(par->Enviar(QByteArrayLiteral("#0#123456789#")));
  ASSERT_TRUE(cliente.EsperarLectura(5000));
  EXPECT_EQ(cliente.Leer(4, 5000), QByteArrayLiteral("#0#1"));
  EXPECT_EQ(cliente.Leer(1023, 5000), QByteArrayLiteral("23456789#"));
  par.reset();  // the peer closes
  EXPECT_EQ(Falla(5000), TTipoFallo::Conexion);
  EXPECT_TRUE(cliente.Conectado());
  cliente.Cerrar();
  EXPECT_FALSE(cliente.EsperarLectura(0));
}
