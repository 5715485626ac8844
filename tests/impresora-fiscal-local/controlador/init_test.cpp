// The fiscal driver's start-up against the stand-in printer: the driver opens the simulator's
// pseudo-terminal through the serial port over Qt, as it opens a real printer's port, and
// identifies each of the six simulated printers.
#include "fiscal/LazCF.h"
#include "tests/impresora-fiscal-local/controlador/controlador_prueba.h"
#include "platform/json.h"
#include "tests/impresora-fiscal-local/extremo_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using M = TMarcaSimulada;

QStringList Nombres(const std::vector<TEntradaDiario>& diario) {
  QStringList r;
  for (const TEntradaDiario& e : diario) r << e.Nombre;
  return r;
}

}  // namespace

// Init asks each printer its status, model and taxpayer data, in the brand's own commands, and
// ends ready with the model printer's values.
TEST(InitContraSimulador, IdentificaCadaImpresoraFiscal) {
  struct Caso {
    M Simulada;
    TLazCFMarca Marca;
    const char* Modelo;
    const char* Cuit;
    int PtoVta;
    QStringList Comandos;  // the journal's names, in order
  };
  const Caso casos[] = {
      {M::Epson, TLazCFMarca::cfMarcaEpson, "TM-U220AF", "30712345671", 3, {"estado", "datos-controlador", "estado"}},
      {M::Epson2G,
       TLazCFMarca::cfMarcaEpson2daGen,
       "(no detectado)",
       "30712345671",
       3,
       {"estado", "datos-contribuyente", "jornada"}},
      {M::Hasar,
       TLazCFMarca::cfMarcaHasar,
       "SMH/P-330F",
       "30712345671",
       3,
       {"estado", "datos-controlador", "datos-contribuyente"}},
      {M::Bematech,
       TLazCFMarca::cfMarcaBematech,
       "SIMULADA BM-1",
       "30712345671",
       3,
       {"estado", "info-3c", "info-00", "info-2a", "alicuotas"}},
      {M::Bixolon,
       TLazCFMarca::cfMarcaBixolon,
       "SIM-BX1",
       "30712345671",
       3,
       {"estado", "datos-controlador", "datos-contribuyente", "alicuotas"}},
      // A Fiscat printer has no taxpayer query: the driver takes its fixed values.
      {M::Fiscat, TLazCFMarca::cfMarcaFiscat, "FISCAT", "00000000000", 0, {"estado"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(TextoDeMarca(c.Simulada).toStdString());
    TOpcionesSimulador o;
    o.Marca = c.Simulada;
    TSimuladorFiscal simulador(o);
    ASSERT_TRUE(simulador.Iniciar()) << simulador.Error().toStdString();
    auto d = Controlador(c.Marca, simulador.Puerto());
    TLineasFiscalesEnMemoria registro;
    d->SetLogWindow(&registro);
    QString mensaje;
    EXPECT_TRUE(d->Init(mensaje)) << mensaje.toStdString() << " / " << d->ErrorText().toStdString() << "\n"
                                  << registro.Lineas().join("\n").toStdString();
    EXPECT_FALSE(d->Error());
    EXPECT_EQ(d->Modelo(), c.Modelo);
    EXPECT_EQ(d->Cuit(), c.Cuit);
    EXPECT_EQ(d->PtoVta(), c.PtoVta);
    d.reset();  // closes the port: every entry is finished
    simulador.Detener();
    const auto diario = simulador.Diario();
    EXPECT_EQ(Nombres(diario), c.Comandos);
    for (const TEntradaDiario& e : diario) {
      EXPECT_TRUE(e.Valida) << e.Falla.toStdString();
      EXPECT_FALSE(e.Repeticion) << "a good exchange is never retried";
    }
  }
}

// The Bematech and Bixolon rate tables reach the driver's list; the Epson second-generation day
// query's counter is the driver's document count.
TEST(InitContraSimulador, LeeAlicuotasYElContadorDeLaJornada) {
  for (M m : {M::Bematech, M::Bixolon}) {
    SCOPED_TRACE(TextoDeMarca(m).toStdString());
    TOpcionesSimulador o;
    o.Marca = m;
    TSimuladorFiscal simulador(o);
    ASSERT_TRUE(simulador.Iniciar());
    auto d =
        Controlador(m == M::Bematech ? TLazCFMarca::cfMarcaBematech : TLazCFMarca::cfMarcaBixolon, simulador.Puerto());
    QString mensaje;
    ASSERT_TRUE(d->Init(mensaje)) << mensaje.toStdString();
    EXPECT_EQ(d->Alicuotas(), (QStringList{"00.00", "21.00", "10.50", "27.00"}));
  }
  TOpcionesSimulador o;
  o.Marca = M::Epson2G;
  TSimuladorFiscal simulador(o);
  ASSERT_TRUE(simulador.Iniciar());
  simulador.CambiarModelo([](TEstadoModelo& m) { m.UltimaFacturaB = 4321; });
  auto d = Controlador(TLazCFMarca::cfMarcaEpson2daGen, simulador.Puerto());
  QString mensaje;
  ASSERT_TRUE(d->Init(mensaje)) << mensaje.toStdString();
  EXPECT_EQ(d->ContadorDocumentos(), 4321);
}

// The program started as a process: its printed port reaches Init and its journal holds the
// commands Init sent.
TEST(InitContraSimulador, ElPuertoDelProgramaLlegaAInit) {
  QTemporaryDir dir;
  const QString diario = dir.filePath("diario.jsonl");
  QProcess p;
  p.start(QStringLiteral(IMPRESORA_FISCAL_LOCAL_PROGRAMA), {"--marca", "hasar", "--diario", diario});
  ASSERT_TRUE(p.waitForStarted(10000));
  QByteArray salida;
  while (!salida.contains('\n') && p.waitForReadyRead(10000)) salida += p.readAllStandardOutput();
  const QByteArray prefijo = "impresora-fiscal-local: PUERTO ";
  ASSERT_TRUE(salida.startsWith(prefijo)) << salida.toStdString();
  const QString puerto = QString::fromLocal8Bit(salida.mid(prefijo.size()).trimmed());
  {
    auto d = Controlador(TLazCFMarca::cfMarcaHasar, puerto);
    QString mensaje;
    EXPECT_TRUE(d->Init(mensaje)) << mensaje.toStdString();
    EXPECT_EQ(d->Modelo(), "SMH/P-330F");
  }
  p.terminate();
  ASSERT_TRUE(p.waitForFinished(10000));
  QFile f(diario);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QStringList nombres;
  for (const QByteArray& linea : f.readAll().trimmed().split('\n')) {
    TJsonDocumento doc;
    ASSERT_TRUE(JsonParsear(linea, doc)) << linea.toStdString();
    nombres << JsonTexto(doc, "nombre");
    EXPECT_TRUE(JsonBooleano(doc, "valida"));
  }
  EXPECT_EQ(nombres, (QStringList{"estado", "datos-controlador", "datos-contribuyente"}));
}
