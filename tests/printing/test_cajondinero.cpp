// The sale screen's own drawer job: its bytes, and where it goes (the spooler for a network
// printer, one raw job for an installed one, nowhere for anything else).
#include "data/globales_utilidades.h"
#include "platform/json.h"
#include "printing/ucajondinero.h"
#include "printing/utcpprinter.h"
#include "tests/support/documentos_prueba.h"
#include "tests/support/impresoras_prueba.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QByteArray kPulso("\x1b\x70\x00\x19\xfa\x0d\x0a", 7);

class CajonDeDinero : public EntornoDocumentos {
protected:
  void TearDown() override {
    (void)TTCPPrinter::EsperarTodos(5000);
    Impresoras.clear();
    EntornoDocumentos::TearDown();
  }
  static QStringList TrabajosRed() {
    return QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name);
  }
  static TJsonDocumento TrabajoRed(const QString& Archivo) {
    QFile f(CarpetaSpooler() + Archivo);
    (void)f.open(QIODevice::ReadOnly);
    TJsonDocumento d;
    (void)JsonParsear(f.readAll(), d);
    return d;
  }
};

TEST_F(CajonDeDinero, ElPulsoSoloConElAjuste) {
  EXPECT_EQ(ArmarAbrirCajonDeDinero(true), TListaTrabajo{kPulso});
  EXPECT_TRUE(ArmarAbrirCajonDeDinero(false).isEmpty());
}

TEST_F(CajonDeDinero, UnaImpresoraDeRedRecibeUnTrabajoDelSpooler) {
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  EXPECT_EQ(AbrirCajonDeDineroEnImpresora(red.Host(), true), TRutaImpresion::Red);
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  const QStringList trabajos = TrabajosRed();
  ASSERT_EQ(trabajos.size(), 1);
  const TJsonDocumento t = TrabajoRed(trabajos[0]);
  EXPECT_EQ(JsonTexto(t, "content"), QStringLiteral("Abrir cajon de dinero"));
  EXPECT_EQ(JsonTexto(t, "host"), red.Host());
  EXPECT_EQ(QByteArray::fromBase64(JsonTexto(t, "data").toLatin1()), kPulso);
}

// The installed printer is sent its job whatever the setting: without the pulse an empty one,
// which the printer keeps no document of (it carries no bytes).
TEST_F(CajonDeDinero, LaImpresoraInstaladaRecibeUnTrabajoCrudo) {
  TImpresoraIPPPrueba ticket(QStringLiteral("CajonPrueba"));
  EXPECT_EQ(AbrirCajonDeDineroEnImpresora(ticket.Nombre(), false), TRutaImpresion::Local);
  EXPECT_EQ(AbrirCajonDeDineroEnImpresora(ticket.Nombre(), true), TRutaImpresion::Local);
  const QStringList trabajos = ticket.EsperarTrabajos(1, 20000);
  ASSERT_EQ(trabajos.size(), 1);
  EXPECT_TRUE(trabajos[0].contains(QStringLiteral("mostrova_-_abrir_cajon"))) << trabajos[0].toStdString();
  EXPECT_EQ(ticket.Contenido(trabajos[0]), kPulso);
}

TEST_F(CajonDeDinero, SinImpresoraConocidaNoSeEnviaNada) {
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  for (const QString& nombre : {QString(), QStringLiteral("   "), rsninguna, QStringLiteral("NoInstalada")}) {
    SCOPED_TRACE(nombre.toStdString());
    EXPECT_EQ(AbrirCajonDeDineroEnImpresora(nombre, true), TRutaImpresion::Ninguna);
  }
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  EXPECT_TRUE(TrabajosRed().isEmpty());
}

}  // namespace
