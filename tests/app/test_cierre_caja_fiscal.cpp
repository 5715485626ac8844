// The cash-box closing's ticket at a point of sale whose printer is the network second-generation
// Hasar one, with the start-up's wiring: the ticket reaches the printer (the stand-in on
// 127.0.0.1) as a generic document of its text lines, and no ticket-printer command goes with it.
#include "tests/support/cierre_prueba.h"

#include "app/uarranque.h"
#include "data/globales.h"
#include "data/globales_impresion.h"
#include "data/globales_textos.h"
#include "fiscal/ImpresoraFiscalComponent.h"
#include "printing/uimpresion.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"
#include "tools/impresora-fiscal-local/http_hasar.h"

#include <algorithm>

namespace {

class CierreCajaFiscal : public EntornoCierre {
protected:
  void SetUp() override {
    // The program's hooks first, so the fixture's own replacements stay on top of them.
    InstalarGanchosPrograma();
    EntornoCierre::SetUp();
    if (HasFatalFailure()) return;
    FechaHoraLogin = TFechaHora::Desde(2026, 3, 10, 8, 5, 0);
    UltimaSincronizacion = TFechaHora::Desde(2026, 3, 10, 11, 59, 30);
    ASSERT_NO_THROW(cierre->ActualizarTotales());
  }
  void TearDown() override {
    EstablecerHostImpresoraFiscal({});
    FechaHoraLogin = TFechaHora();
    UltimaSincronizacion = TFechaHora();
    EntornoCierre::TearDown();
  }
};

TEST_F(CierreCajaFiscal, ElTiqueLlegaALaHasarComoDocumentoGenerico) {
  TImpresoraHasarHttp hasar;
  ASSERT_TRUE(hasar.Iniciar()) << hasar.Error().toStdString();
  IPImpresora = hasar.Direccion();
  ProtocoloImpresora = QStringLiteral("HASAR 2DA GEN HTTP");
  // The ticket's movements header shows the movements' total of the ticket built before it, so
  // one is built first: the printed ticket and the one read below then carry the same figures.
  (void)cierre->ArmarCajaPorPOS();

  cierre->ImprimirCajaPorPOS(QStringLiteral("Fiscal"));

  // The ticket's text lines as the ticket printer prints them; the command entries (code page,
  // alignment, cut) are what the fiscal printer must not get.
  QStringList esperadas;
  int comandos = 0;
  for (const QByteArray& e : cierre->ArmarCajaPorPOS()) {
    const QByteArray texto = e.endsWith("\r\n") ? e.chopped(2) : e;
    if (std::any_of(texto.begin(), texto.end(), [](char b) { return static_cast<unsigned char>(b) < 0x20; })) {
      ++comandos;
      continue;
    }
    esperadas << TextoDesdeImpresora(texto);
  }
  ASSERT_GT(esperadas.size(), 10);
  ASSERT_GT(comandos, 0);

  const TEstadoHasar m = hasar.Modelo();
  ASSERT_EQ(m.Emitidos.size(), 1);
  EXPECT_EQ(m.Emitidos[0].Tipo, QStringLiteral("Generico"));
  EXPECT_FALSE(m.Emitidos[0].Cancelado);
  QStringList impresas;
  for (const QByteArray& r : m.Emitidos[0].Renglones) {
    impresas << QString::fromUtf8(r);
    for (const char b : r) EXPECT_GE(static_cast<unsigned char>(b), 0x20) << r.toStdString();
  }
  EXPECT_EQ(impresas, esperadas);
  EXPECT_TRUE(std::any_of(impresas.begin(), impresas.end(),
                          [](const QString& l) { return l.startsWith(QStringLiteral("SALDO INICIAL")); }));
  EXPECT_FALSE(ImpresionEnCurso.load());
  hasar.Detener();
}

}  // namespace
