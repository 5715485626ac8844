// The driver's start-up against a model printer of each brand on a pseudo-terminal: the port
// opened afresh, the status, the model, the taxpayer and the fiscal day read, the result; and the
// brands without a printer, a missing or unusable port, a silent printer, a document left open.
#include "data/reloj.h"
#include "tests/fiscal/driver_prueba.h"
#include "tests/support/ajustes_prueba.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace {

using M = TLazCFMarca;

// The command and the fields of an STX frame (no check: the strict stand-in checks).
QList<QByteArray> PartesStx(const QByteArray& Trama) {
  const qsizetype etx = Trama.lastIndexOf('\x03');
  return Trama.mid(2, etx - 2).split('\x1C');
}

// The command bytes of a Bematech frame, without the FS the driver puts in front.
QByteArray ComandoBematech(const QByteArray& Trama) {
  QByteArray c = Trama.mid(3, Trama.size() - 5);
  if (c.startsWith('\x1C')) c.remove(0, 1);
  return c;
}

// A Bixolon answer: STX, body, ETX, LRC; a blank keeps the LRC off the bytes that end a read.
QByteArray RespuestaBixolon(QByteArray Cuerpo) {
  for (;;) {
    const char lrc = CalcularLRC(Cuerpo + '\x03');
    if (lrc != 0x05 && lrc != 0x06 && lrc != 0x15) return '\x02' + Cuerpo + '\x03' + lrc;
    Cuerpo += ' ';
  }
}

struct TOpcionesModelo {
  QByteArray EstadoFiscalEpson = "0000";
  // The type letter of the open document the Epson status "D" reports; empty: a short answer.
  QByteArray TipoAbiertoEpson;
  QByteArray PtoVta2G = "0005";
};

// A printer of each brand that knows its model, taxpayer and point of sale.
std::function<TRespuestaGuionada(const QByteArray&)> Modelo(M Marca, TOpcionesModelo Op = {}) {
  const QByteArray c2(2, '\0');
  return [=](const QByteArray& t) -> TRespuestaGuionada {
    const char seq = SecuenciaDe(t);
    switch (Marca) {
      case M::cfMarcaEpson: {
        const QList<QByteArray> p = PartesStx(t);
        if (p.value(0) == "*" && p.value(1) == "C")
          return {{RespuestaStx(seq, {"*", "0000", Op.EstadoFiscalEpson, "20123456786", "0003"}), 0}};
        if (p.value(0) == "*" && p.value(1) == "N")
          return {{RespuestaStx(seq, {"*", "0000", "0000", "a", "b", "c", "d", "e", "f", "PEL0012345"}), 0}};
        if (p.value(0) == "*" && p.value(1) == "D" && !Op.TipoAbiertoEpson.isEmpty())
          return {{RespuestaStx(seq, {"*", "0000", Op.EstadoFiscalEpson, Op.TipoAbiertoEpson}), 0}};
        return {{RespuestaStx(seq, {p.value(0), "0000", "0000"}), 0}};
      }
      case M::cfMarcaEpson2daGen: {
        const QByteArray cmd = t.mid(2, 2);
        if (cmd == Hexa("05 07"))
          return {{RespuestaStx(seq, {c2, c2, "", c2, "", "", "20111111112", Op.PtoVta2G}), 0}};
        if (cmd == Hexa("08 0A")) return {{RespuestaStx(seq, {c2, c2, "", c2, "", "", "", "123", "S"}), 0}};
        return {{RespuestaStx(seq, {c2, c2, "", c2}), 0}};
      }
      case M::cfMarcaHasar: {
        const QList<QByteArray> p = PartesStx(t);
        if (p.value(0) == "\x7F")
          return {{RespuestaStx(seq, {"\x7F", "0000", "0000", "HASAR SMH/P-330F v2.01"}), 0}};
        if (p.value(0) == "s")
          return {{RespuestaStx(seq, {"s", "0000", "0000", "30712345679", "x", "ABC1234567", "y", "0002"}), 0}};
        return {{RespuestaStx(seq, {p.value(0), "0000", "0000"}), 0}};
      }
      case M::cfMarcaBematech: {
        const QByteArray c = ComandoBematech(t);
        if (c == "#<") return {{"\x02MP-4000 FI", 0}};
        if (c == Hexa("23 00")) return {{"\x02" "BE0123456700005", 0}};
        if (c == "#*") return {{"\x02" "20333333334", 0}};
        return {{Hexa("02 00 00"), 0}};
      }
      case M::cfMarcaBixolon: {
        const QByteArray c = t.mid(1, t.size() - 3);
        if (c == "SV") return {{RespuestaBixolon("SRP-270F"), 0}};
        if (c == "S5") return {{RespuestaBixolon("S520444444445\nx\nZ1B0000007\n"), 0}};
        return {{Hexa("02 40 40 03 03"), 0}};
      }
      default: return RespuestaAceptada(Marca, t);
    }
  };
}

class Init : public DriverFiscal {
protected:
  TAjustesDePrueba ajustes;
};

TEST_F(Init, CadaMarcaFiscalSeIdentifica) {
  struct {
    M Marca;
    const char* Modelo;
    const char* Cuit;
    int PtoVta;
    const char* Registro;
  } casos[] = {
      {M::cfMarcaEpson, "TM-U220AF", "20123456786", 3, "PEL0012345"},
      {M::cfMarcaEpson2daGen, "(no detectado)", "20111111112", 5, "(no detectado)"},
      {M::cfMarcaHasar, "SMH/P-330F", "30712345679", 2, "ABC1234567"},
      {M::cfMarcaBematech, "MP-4000 FI", "20333333334", 5, "BE0123456700005"},
      {M::cfMarcaBixolon, "SRP-270", "20444444445", 7, "Z1B0000007"},
      {M::cfMarcaFiscat, "FISCAT", "00000000000", 0, "(no detectado)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(int(c.Marca));
    Preparar(c.Marca);
    impresora->Responder(Modelo(c.Marca));
    int avisosInit = 0;
    driver->SetOnInit([&avisosInit](TLazCFComponente&) { ++avisosInit; });
    QString mensaje = "sin tocar";
    EXPECT_TRUE(driver->Init(mensaje)) << driver->ErrorText().toStdString() << Lineas().join('\n').toStdString();
    EXPECT_EQ(mensaje, QStringLiteral("sin tocar"));
    EXPECT_TRUE(driver->Inicializado());
    EXPECT_EQ(driver->Modelo(), QString(c.Modelo));
    EXPECT_EQ(driver->Cuit(), QString(c.Cuit));
    EXPECT_EQ(driver->PtoVta(), c.PtoVta);
    EXPECT_EQ(driver->NroRegistro(), QString(c.Registro));
    EXPECT_EQ(avisosInit, 1);
    // The progress went to the visor and was cleared at the end.
    EXPECT_EQ(visor.Textos.value(0), QStringLiteral("Inicializando controlador fiscal..."));
    EXPECT_EQ(visor.Texto(), QString());
    TearDown();
    visor = TVisorGrabado();
    log.Limpiar();
  }
}

TEST_F(Init, LaJornadaFiscalEsElContadorDeDocumentos) {
  Preparar(M::cfMarcaEpson2daGen);
  impresora->Responder(Modelo(M::cfMarcaEpson2daGen));
  QString mensaje;
  ASSERT_TRUE(driver->Init(mensaje));
  EXPECT_EQ(driver->ContadorDocumentos(), 123);
  EXPECT_TRUE(driver->SinCierreZ24hs());
}

TEST_F(Init, SinPuntoDeVentaFallaSinMensaje) {
  Preparar(M::cfMarcaEpson2daGen);
  TOpcionesModelo op;
  op.PtoVta2G = "abc";
  impresora->Responder(Modelo(M::cfMarcaEpson2daGen, op));
  QString mensaje = "sin tocar";
  EXPECT_FALSE(driver->Init(mensaje));
  EXPECT_FALSE(driver->Error());
  EXPECT_EQ(mensaje, QStringLiteral("sin tocar"));
  EXPECT_FALSE(driver->Inicializado());
  EXPECT_TRUE(Lineas().contains("DEBUG: Init falló - FError=False, FCuit=20111111112, FPtoVta=-1"))
      << Lineas().join('\n').toStdString();
}

TEST_F(Init, UnDocumentoAbiertoLlegaAlCancelado) {
  Preparar(M::cfMarcaEpson);
  TOpcionesModelo op;
  op.EstadoFiscalEpson = "1000";
  op.TipoAbiertoEpson = "T";
  impresora->Responder(Modelo(M::cfMarcaEpson, op));
  QString mensaje;
  EXPECT_TRUE(driver->Init(mensaje));
  // The printer reported the document open, and after the cancel it reports nothing open.
  EXPECT_FALSE(driver->DocumentoAbierto());
  // The printer was asked what is open, and its invoice (a "T" on this TM-U220AF) cancelled; the
  // port is left closed for the next command to open.
  const QList<QByteArray> tramas = impresora->Tramas();
  ASSERT_GE(tramas.size(), 2);
  EXPECT_EQ(PartesStx(tramas[tramas.size() - 2]), (QList<QByteArray>{"*", "D"}));
  EXPECT_EQ(PartesStx(tramas.last()), (QList<QByteArray>{"d", "CANCELA", "00000000", "C"}));
  EXPECT_FALSE(driver->PuertoAbierto());
  EXPECT_FALSE(driver->ComPort()->EstaAbierto());
}

TEST_F(Init, UnaImpresoraMudaDevuelveElMotivo) {
  Preparar(M::cfMarcaHasar);
  driver->SetTiempos(TiemposSilencio());
  QString mensaje;
  EXPECT_FALSE(driver->Init(mensaje));
  EXPECT_TRUE(driver->Error());
  EXPECT_EQ(mensaje, QStringLiteral("Se reintentó muchas veces."));
  EXPECT_EQ(impresora->Tramas().size(), 3);
}

TEST_F(Init, SinComponenteDePuerto) {
  Preparar(M::cfMarcaHasar);
  driver->SetComPort(nullptr);
  QString mensaje = "sin tocar";
  EXPECT_FALSE(driver->Init(mensaje));
  EXPECT_TRUE(driver->Error());
  EXPECT_EQ(driver->ErrorText(), QStringLiteral("No se asignó puerto de comunicaciones."));
  EXPECT_EQ(mensaje, QStringLiteral("sin tocar"));
}

TEST_F(Init, LasMarcasSinImpresoraFiscal) {
  struct {
    M Marca;
    bool PuertoValido;
    bool Resultado;
  } casos[] = {{M::cfMarcaNinguna, true, true},  {M::cfMarcaNinguna, false, false}, {M::cfMarcaCOM, true, true},
               {M::cfMarcaCOMPOS, false, false}, {M::cfMarcaLPT, false, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(int(c.Marca));
    Preparar(c.Marca);
    if (!c.PuertoValido) driver->SetPuerto("/dev/no-existe-mostrova");
    QString mensaje;
    EXPECT_EQ(driver->Init(mensaje), c.Resultado);
    EXPECT_EQ(visor.Textos.value(0), QStringLiteral("Inicializando impresion..."));
    if (!c.Resultado) {
      EXPECT_TRUE(mensaje.startsWith("No se puede abrir el COM")) << mensaje.toStdString();
      EXPECT_TRUE(Lineas().contains("DEBUG: Error en Init: " + mensaje));
    }
    // Nothing is sent to a printer without fiscal memory.
    EXPECT_TRUE(impresora->Tramas().isEmpty());
    TearDown();
    visor = TVisorGrabado();
    log.Limpiar();
  }
}

// The real port, with its opens and closes counted.
class TPuertoContado : public TPuertoSerie {
public:
  bool Abrir(const QString& D, const QString& V, int B, char P, int S) override {
    ++Aperturas;
    Paridad = P;
    return FReal->Abrir(D, V, B, P, S);
  }
  void Cerrar() override { FReal->Cerrar(); }
  bool EstaAbierto() const override { return FReal->EstaAbierto(); }
  QString Dispositivo() const override { return FReal->Dispositivo(); }
  bool Escribir(const QByteArray& Bytes) override { return FReal->Escribir(Bytes); }
  bool LeerByte(char& Byte, int TiempoMs) override { return FReal->LeerByte(Byte, TiempoMs); }
  void Purgar() override { FReal->Purgar(); }
  TLineaDSR DSR() override { return FReal->DSR(); }
  QString Error() const override { return FReal->Error(); }
  int Aperturas = 0;
  char Paridad = 0;

private:
  std::unique_ptr<TPuertoSerie> FReal = CrearPuertoSerie();
};

TEST_F(Init, UnaFiscalAbreElPuertoDeNuevoYUnaDeTiquesNo) {
  struct {
    M Marca;
    int AperturasDosInit;
    char Paridad;
  } casos[] = {{M::cfMarcaHasar, 3, 'N'}, {M::cfMarcaBixolon, 3, 'E'}, {M::cfMarcaCOM, 1, 'N'}};
  for (const auto& c : casos) {
    SCOPED_TRACE(int(c.Marca));
    Preparar(c.Marca);
    impresora->Responder(Modelo(c.Marca));
    auto puerto = std::make_unique<TPuertoContado>();
    TPuertoContado* contado = puerto.get();
    driver->SetComPort(std::move(puerto));
    QString mensaje;
    EXPECT_TRUE(driver->Init(mensaje));
    EXPECT_TRUE(driver->Init(mensaje));
    EXPECT_EQ(contado->Aperturas, c.AperturasDosInit);
    EXPECT_EQ(contado->Paridad, c.Paridad);
    TearDown();
  }
}

TEST_F(Init, ElPuertoSoloReiniciaLasMarcasQueLoPiden) {
  struct {
    M Marca;
    bool MismoNombre;
    bool SigueInicializado;
  } casos[] = {{M::cfMarcaEpson, true, true},
               {M::cfMarcaEpson, false, false},
               {M::cfMarcaBematech, false, true},
               {M::cfMarcaCOM, false, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(int(c.Marca));
    Preparar(c.Marca);
    impresora->Responder(Modelo(c.Marca));
    QString mensaje;
    ASSERT_TRUE(driver->Init(mensaje));
    driver->SetPuerto(c.MismoNombre ? impresora->Puerto() : QStringLiteral("/dev/ttyS9"));
    EXPECT_EQ(driver->Inicializado(), c.SigueInicializado);
    TearDown();
  }
}

TEST_F(Init, LaMarcaYLaVelocidadReinicianSoloSiCambian) {
  Preparar(M::cfMarcaHasar);
  impresora->Responder(Modelo(M::cfMarcaHasar));
  QString mensaje;
  ASSERT_TRUE(driver->Init(mensaje));
  driver->SetMarca(M::cfMarcaHasar);
  driver->SetVelocidad("9600");
  EXPECT_TRUE(driver->Inicializado());
  driver->SetVelocidad("19200");
  EXPECT_FALSE(driver->Inicializado());
  EXPECT_EQ(driver->MarcaDesc(), QStringLiteral("CF Hasar"));
}

TEST_F(Init, ElDriverSigueDesdeOtroHilo) {
  Preparar(M::cfMarcaHasar);
  impresora->Responder(Modelo(M::cfMarcaHasar));
  QString mensaje;
  ASSERT_TRUE(driver->Init(mensaje));
  std::unique_ptr<QThread> hilo(QThread::create([this] { driver->AbrirCajon(); }));
  hilo->start();
  hilo->wait();
  EXPECT_FALSE(driver->Error()) << driver->ErrorText().toStdString();
  ASSERT_FALSE(impresora->Tramas().isEmpty());
  EXPECT_EQ(PartesStx(impresora->Tramas().last()).value(0), Hexa("16 64"));
  // The status label is the main thread's: the worker's progress never reached it.
  EXPECT_FALSE(visor.Textos.contains("Abriendo cajón..."));
}

TEST_F(Init, AlDestruirseEsperaTrasCerrarElPuerto) {
  Preparar(M::cfMarcaNinguna);
  QString mensaje;
  ASSERT_TRUE(driver->Init(mensaje));
  driver->SetTiempos(TTiemposFiscales());
  QList<int> pausas;
  EstablecerPausa([&pausas](int ms) { pausas << ms; });
  driver.reset();
  RestablecerPausa();
  EXPECT_EQ(pausas, QList<int>{1000});
}

class Lpt : public ::testing::Test {
protected:
  TAjustesDePrueba ajustes;
  QTemporaryDir dir;
  TLazCFComponente driver;
};

TEST_F(Lpt, ElPieSonOnceRenglonesFijosTrasLosDelUsuario) {
  DispositivoLPT = dir.filePath("lp0");
  driver.SetMarca(TLazCFMarca::cfMarcaLPT);
  driver.ImprimirPieLPT();
  QFile f(DispositivoLPT);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray fijo =
      "\x1B@       \r\n\x1B@   GRACIAS POR SU COMPRA\r\n\x1B@  LO ESPERAMOS NUEVAMENTE\r\n"
      "\x1B@  COMPROBANTE NO VALIDO\r\n\x1B@        FISCALMENTE\r\n\x1B@    SOLICITE SU FACTURA\r\n"
      "\x1B@        \r\n\x1B@---------------------------\r\n\x1B@        \r\n\x1B@        \r\n\x1B@        \r\n";
  EXPECT_EQ(f.readAll(), fijo);
  f.close();

  // Each line opens the device again and appends; the user's lines go first, in Windows-1252.
  QFile::remove(DispositivoLPT);
  driver.SetPie2("Año nuevo €");
  driver.SetEnc1("Encabezado");
  driver.ImprimirEncabezadoLPT();
  driver.ImprimirPieLPT();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("\x1B@Encabezado\r\n\x1B@A\xF1o nuevo \x80\r\n") + fijo);
}

TEST_F(Lpt, UnDispositivoQueNoSeEscribeLevantaElError) {
  DispositivoLPT = dir.filePath("no-existe/lp0");
  try {
    driver.ImprimirLPT("hola");
    FAIL() << "sin excepción";
  } catch (const TErrorFiscal& e) {
    EXPECT_EQ(e.Mensaje(), QStringLiteral("No se puede imprimir el puerto configurado"));
  }
}

TEST(Componente, DescripcionesYLetras) {
  struct {
    M Marca;
    const char* Descripcion;
    char Letra6;
    char Letra2;
  } casos[] = {{M::cfMarcaHasar, "CF Hasar", 'C', 'N'},       {M::cfMarcaEpson, "CF Epson", 'F', 'R'},
               {M::cfMarcaEpson2daGen, "Epson Ext.", 'F', 'R'}, {M::cfMarcaOtros, "No definido", 'C', 'N'},
               {M::cfMarcaCOM, "", 'C', 'N'},                   {M::cfMarcaFiscat, "CF Fiscat", 'C', 'N'}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Descripcion);
    TLazCFComponente driver;
    driver.SetMarca(c.Marca);
    EXPECT_EQ(driver.MarcaDesc(), QString(c.Descripcion));
    EXPECT_EQ(driver.CategoriaLetra(6), c.Letra6);
    EXPECT_EQ(driver.CategoriaLetra(2), c.Letra2);
  }
  TLazCFComponente nuevo;
  EXPECT_EQ(nuevo.Cuit(), QStringLiteral("99999999999"));
  EXPECT_EQ(nuevo.PtoVta(), -1);
  EXPECT_EQ(nuevo.Velocidad(), QStringLiteral("9600"));
  EXPECT_EQ(nuevo.Secuencia(), 0x21);
  EXPECT_TRUE(nuevo.ErrorDisplay());
  EXPECT_EQ(nuevo.MarcaDesc(), QString());
}

}  // namespace
