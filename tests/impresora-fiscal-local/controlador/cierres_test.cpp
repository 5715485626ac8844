// The X and Z reports and the reprints of the driver, read back from the stand-in printer's
// journal: the printer takes each frame apart by its brand's rules (the second generation's
// escapes removed) and finds the command and the fields the driver meant.
#include "fiscal/LazCF.h"
#include "tests/impresora-fiscal-local/controlador/controlador_prueba.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using S = TMarcaSimulada;
using M = TLazCFMarca;

// One frame the printer must have journaled. Both members are compared for equality, so an extra,
// missing or reordered field fails the row just as a wrong command does.
struct TComandoEsperado {
  QByteArray Comando;
  QList<QByteArray> Campos;
};

TEST(CierresContraSimulador, ElSimuladorRecibeCadaCierreYReimpresion) {
  // The explicit length 2 is needed because both values begin with a zero byte: built from the
  // bare literal, each QByteArray would stop there and come out empty.
  const QByteArray c00("\x00\x00", 2), c01("\x00\x01", 2);
  const struct {
    const char* Nombre;
    S Simulada;
    M Marca;
    std::function<void(TLazCFComponente&)> Operacion;
    QList<TComandoEsperado> Esperados;
  } casos[] = {
      {"Epson X", S::Epson, M::cfMarcaEpson, [](TLazCFComponente& d) { d.CierreX(); }, {{"9", {"X", "P"}}}},
      {"Epson reimpresión Z", S::Epson, M::cfMarcaEpson, [](TLazCFComponente& d) { d.ReImprimirCierreZ(12); },
       {{";", {"12", "12", "T"}}}},
      // 0x0802 travels as 08 1B 02: the printer reads the command 08 02.
      {"2G X", S::Epson2G, M::cfMarcaEpson2daGen, [](TLazCFComponente& d) { d.CierreX(); },
       {{QByteArray("\x08\x02", 2), {QByteArray("\x0C\x21", 2)}}}},
      {"2G Z", S::Epson2G, M::cfMarcaEpson2daGen,
       [](TLazCFComponente& d) {
         // z is not looked at after the call; the row judges only the frame that reached the
         // printer.
         TCierreZ z;
         d.CierreZ(z);
       },
       {{QByteArray("\x08\x01", 2), {QByteArray("\x0C\x00", 2)}}}},
      {"2G reimpresión", S::Epson2G, M::cfMarcaEpson2daGen,
       [](TLazCFComponente& d) { EXPECT_TRUE(d.ReImprimirComprobante(QStringLiteral("NCB"), 27)); },
       {{QByteArray("\x08\xF0", 2), {c01, "113", "27"}},
        {QByteArray("\x08\xF4", 2), {c00}},
        {QByteArray("\x08\xF5", 2), {c00}}}},
      {"2G reimpresión Z", S::Epson2G, M::cfMarcaEpson2daGen, [](TLazCFComponente& d) { d.ReImprimirCierreZ(12); },
       {{QByteArray("\x08\xF0", 2), {c01, "80", "12"}}}},
      {"Hasar X", S::Hasar, M::cfMarcaHasar, [](TLazCFComponente& d) { d.CierreX(); }, {{"9", {"X"}}}},
      {"Hasar no fiscal", S::Hasar, M::cfMarcaHasar,
       [](TLazCFComponente& d) {
         // Two calls, two expected frames: the journal must hold the text line and then the
         // closing, and nothing before them.
         d.ImprimirItemNoFiscal(QStringLiteral("HOLA"));
         d.CerrarNoFiscal();
       },
       {{"I", {"HOLA", "0"}}, {"J", {}}}},
  };
  // Each row gets its own simulator and driver, so its journal starts empty and indexes from 0.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TOpcionesSimulador o;
    o.Marca = c.Simulada;
    TSimuladorFiscal simulador(o);
    ASSERT_TRUE(simulador.Iniciar()) << simulador.Error().toStdString();
    auto driver = Controlador(c.Marca, simulador.Puerto());
    c.Operacion(*driver);
    // The wait comes before the copy of the journal, which would otherwise be read too early. The
    // exact size check then catches surplus frames and keeps diario[i] in range: the "2G
    // reimpresión" row expects three entries, read at 0, 1 and 2.
    ASSERT_TRUE(simulador.EsperarDiario(size_t(c.Esperados.size())));
    const std::vector<TEntradaDiario> diario = simulador.Diario();
    ASSERT_EQ(diario.size(), size_t(c.Esperados.size()));
    for (qsizetype i = 0; i < c.Esperados.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(diario[i].Valida) << diario[i].Falla.toStdString();
      EXPECT_EQ(diario[i].Comando, c.Esperados[i].Comando);
      EXPECT_EQ(diario[i].Campos, c.Esperados[i].Campos);
    }
  }
}

}  // namespace

