// The product list's Report TV upload against the simulated Report TV on loopback.
#include "scales/uenviobalanza.h"
#include "tests/scales/test_kretz_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tests/support/ventana_balanza_prueba.h"

#include <gtest/gtest.h>

namespace {


// Joins the recording environment, a simulated Report TV and the fake window for one run. Members
// are destroyed in reverse order, so the simulator goes first and entorno last; entorno's
// destructor then puts back the port table that this constructor changed.
struct TCorridaReportTV {
  TCorridaReportTV() : sim(TModoSimuladorKretz::ReportTV, 6) {
    entorno.Simulador = &sim;
    ventana.Modelo = 6;
    PuertosBalanza().ReportTV = sim.EscucharTCP();
  }
  void Correr() { ActualizarReportTVKretzTCP(ventana, QStringLiteral("127.0.0.1"), tiempos); }
  // Keeps just the frames that carry a product, in the order they arrived, so the checks can index
  // products without counting the set-up commands.
  std::vector<TTramaKretz> Plus() const {
    std::vector<TTramaKretz> r;
    for (const TTramaKretz& t : sim.Tramas())
      if (t.Plu) r.push_back(t);
    return r;
  }

  TEntornoKretzPrueba entorno;
  TSimuladorKretz sim;
  TVentanaBalanzaPrueba ventana;
  TTiemposBalanza tiempos = TTiemposBalanza::Cortos();
};

// The command order of a run that sends two products: 012005 appears once per product, between the
// set-up commands and the two closing ones. A test that sends another number of products cannot
// compare against this list.
const QStringList kSecuencia{"014003", "012003", "014004", "014005", "012005", "012005", "0110702002001", "010001"};

TEST(EnvioReportTV, EnviaUnRegistroPorProductoConLetraDYFinCRLF) {
  TCorridaReportTV corrida;
  corrida.ventana.Agregar(ProductoBalanza(QStringLiteral("42"), QString::fromUtf8("Jamón cocido"), 1234.5));
  // The codes "42 " and " 43" have a blank at one end and are not sent: four rows go in and two
  // product frames come out.
  corrida.ventana.Agregar(ProductoBalanza(QStringLiteral("42 "), QStringLiteral("Con blanco"), 1));
  corrida.ventana.Agregar(ProductoBalanza(QStringLiteral(" 43"), QStringLiteral("Con blanco"), 1));
  corrida.ventana.Agregar(ProductoBalanza(QStringLiteral("7"), QStringLiteral("Pan"), 10, QStringLiteral("F")));
  corrida.Correr();

  EXPECT_EQ(corrida.sim.Comandos(), kSecuencia);
  for (const TTramaKretz& t : corrida.sim.Tramas()) {
    SCOPED_TRACE(t.Bytes.toStdString());
    EXPECT_EQ(t.Letra, QStringLiteral("D"));
    EXPECT_TRUE(t.FinCRLF);
    EXPECT_TRUE(t.ChecksumValido);
  }
  const std::vector<TTramaKretz> plus = corrida.Plus();
  ASSERT_EQ(plus.size(), 2u);
  // Traced from the first row: code 42 becomes 000042, the name loses its accent, turns to
  // capitals and fills 26 columns twice, and the price 1234.5 shows as 12345 after the P.
  EXPECT_EQ(QString::fromLatin1(plus[0].Payload),
            QStringLiteral("D012005000042001000JAMON COCIDO              JAMON COCIDO              00042P12345000000000011"));
  EXPECT_EQ(plus[0].Payload.size() - 1, 93);
  EXPECT_EQ(plus[1].Campos.value(0), QStringLiteral("000007"));
  EXPECT_EQ(plus[1].Campos.value(5), QStringLiteral("N"));
  // The department with its eight blanks: 25 characters after the letter.
  EXPECT_EQ(corrida.sim.Tramas().at(1).Payload, QByteArray("D012003001Depto. 1        "));
  // All confirmed: nothing shown.
  EXPECT_TRUE(corrida.entorno.Mensajes.empty());
  EXPECT_TRUE(corrida.entorno.Pausas.empty());
  // The bar counts rows gone through, not products sent, so the two skipped rows are included.
  EXPECT_EQ(corrida.ventana.Progreso, 4);
  EXPECT_EQ(corrida.ventana.Diario.last(), QStringLiteral("boton on"));
  EXPECT_FALSE(corrida.ventana.Filas.ControlsDisabled());
}

TEST(EnvioReportTV, UnProductoFallidoMuestraElResumenSinReenviar) {
  TCorridaReportTV corrida;
  // The scripted replies are used up in order, one per 012005 frame. The second product gets a
  // bare Ack, which does not count as a confirmation, and kSecuencia still matches because it is
  // not sent again.
  corrida.sim.Guion(QStringLiteral("012005"), {TRespuestaKretz::Aceptada, TRespuestaKretz::Ack});
  corrida.ventana.Agregar(ProductoBalanza(QStringLiteral("1"), QStringLiteral("Uno"), 1));
  corrida.ventana.Agregar(ProductoBalanza(QStringLiteral("2"), QStringLiteral("Dos"), 2));
  corrida.Correr();
  EXPECT_EQ(corrida.sim.Comandos(), kSecuencia);
  ASSERT_EQ(corrida.entorno.Mensajes.size(), 1u);
  EXPECT_EQ(corrida.entorno.Mensajes[0].Titulo, QString::fromUtf8("Información"));
  EXPECT_EQ(corrida.entorno.Mensajes[0].Texto,
            QString::fromUtf8("Resúmen del envio de producto(s) a la balanza: \r\nEnviados correctamente 1 producto(s).\r\n"
                              "Envio fallido de 1 producto(s)."));
}

TEST(EnvioReportTV, UnaBalanzaMudaPreguntaYConNoSoloCierra) {
  TCorridaReportTV corrida;
  corrida.sim.PorDefecto(TRespuestaKretz::Silencio);
  // The first command, 014003, gets no reply and brings up the question. Answering No skips the
  // rest of the set-up and both products, but the two closing commands still go out.
  corrida.entorno.Respuestas = {TBoton::No};
  corrida.ventana.Agregar(ProductoBalanza(QStringLiteral("1"), QStringLiteral("Uno"), 1));
  corrida.ventana.Agregar(ProductoBalanza(QStringLiteral("2"), QStringLiteral("Dos"), 2));
  corrida.Correr();
  // The simulator notes frames on its own side, so the third may not be there yet when the upload
  // returns; the wait lasts about five seconds at most.
  ASSERT_TRUE(EsperarTramas(corrida.sim, 3));
  EXPECT_EQ(corrida.sim.Comandos(), (QStringList{"014003", "0110702002001", "010001"}));
  ASSERT_EQ(corrida.entorno.Mensajes.size(), 1u);
  EXPECT_EQ(corrida.entorno.Mensajes[0].Titulo, QString::fromUtf8("Confirmación"));
  EXPECT_EQ(corrida.entorno.Mensajes[0].Texto,
            QString::fromUtf8("No hay respuesta de la balanza. ¿Enviamos igualmente los 2 precios en la balanza? "));
  EXPECT_EQ(corrida.entorno.Mensajes[0].Botones, TJuegoBotones::SiNo);
}

TEST(EnvioReportTV, UnaConexionRechazadaLoDice) {
  TCorridaReportTV corrida;
  corrida.sim.Detener();
  PuertosBalanza().ReportTV = 1;  // nothing listens on 127.0.0.1:1
  corrida.ventana.Agregar(ProductoBalanza(QStringLiteral("1"), QStringLiteral("Uno"), 1));
  corrida.Correr();
  ASSERT_EQ(corrida.entorno.Mensajes.size(), 1u);
  // The middle of the text is the reason for the failed connection, which depends on the system,
  // so only the fixed start and end are compared.
  const QString texto = corrida.entorno.Mensajes[0].Texto;
  EXPECT_EQ(corrida.entorno.Mensajes[0].Tipo, TTipoMensaje::Error);
  EXPECT_TRUE(texto.startsWith(QStringLiteral("Error conectando a Report TV: "))) << texto.toStdString();
  EXPECT_TRUE(texto.endsWith(QString::fromUtf8("\r\nVerifique la conexion o dirección IP (127.0.0.1)")));
  EXPECT_EQ(corrida.ventana.Diario.last(), QStringLiteral("boton on"));
}

}  // namespace
