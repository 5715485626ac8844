// Opening and closing a fiscal ticket on scripted printers of each brand over a pseudo-terminal:
// the commands after the start-up, the number returned, the refusals and their texts; and the
// plain tickets of the printers without fiscal memory, byte for byte on the serial kinds and line
// for line on the parallel printer's file.
#include "tests/fiscal/tique_prueba.h"

#include "data/reloj.h"

using namespace tique_prueba;

namespace {

class TiqueApertura : public Tique {};

QByteArray B(const char* Texto, qsizetype Largo = -1) {
  return Largo < 0 ? QByteArray(Texto) : QByteArray(Texto, Largo);
}

TEST_F(TiqueApertura, CadaMarcaAbreYDevuelveSuNumero) {
  const struct {
    const char* Nombre;
    M Marca;
    QList<QByteArray> Cuerpos;
    int Resultado;
    const char* Estado;
  } casos[] = {
      {"Epson", M::cfMarcaEpson, {"@|C", "*|A"}, 77, "Abriendo ticket..."},
      {"Epson 2G",
       M::cfMarcaEpson2daGen,
       {B("\x0A\x01|\x00\x80", 5), B("\x08\x30|\x00\x00|82", 8)},
       78,
       "Abriendo ticket..."},
      {"Hasar", M::cfMarcaHasar, {"]|009| ", "]|010| ", "@|T|T", "*"}, 79, "Abriendo ticket..."},
      {"Fiscat",
       M::cfMarcaFiscat,
       {"0030"
        "1\t0000\t0\t\t\t\t\t\t0\t"},
       0,
       "Abriendo comprobante..."},
      // No number is asked of a Bematech after its opening.
      {"Bematech", M::cfMarcaBematech, {B("\x00", 1)}, 1, "Abriendo ticket..."},
      {"Bixolon", M::cfMarcaBixolon, {}, 0, "Abriendo ticket..."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Conectar(c.Marca);
    driver->SetLetraComprobante('B');
    visor.Textos.clear();
    const int desde = Cuantas();
    EXPECT_EQ(driver->Tic_Open(), c.Resultado) << Lineas().join('\n').toStdString();
    EXPECT_FALSE(driver->Error()) << driver->ErrorText().toStdString();
    EXPECT_EQ(Cuerpos(desde, true), c.Cuerpos);
    EXPECT_TRUE(visor.Textos.contains(QString::fromLatin1(c.Estado)));
    EXPECT_EQ(visor.Texto(), QString());
    EXPECT_EQ(visor.Cursores, 0);
  }
  // The Bematech road, in its log window.
  Conectar(M::cfMarcaBematech);
  log.Limpiar();
  driver->Tic_Open();
  const QStringList bematech = LineasQueEmpiezan("DEBUG: ");
  for (const char* l : {"DEBUG: Tic_Open Bematech - Iniciando apertura de ticket", "DEBUG: Enviando comando #$00",
                        "DEBUG: Comando procesado, FError=False", "DEBUG: Evitando GetNroTicket para prevenir timeout",
                        "DEBUG: Tic_Open completado exitosamente"})
    EXPECT_TRUE(bematech.contains(QString::fromLatin1(l))) << l;
}

// A refused opening raises the brand's text followed by the printer's reason, and nothing more is
// sent; a refused Hasar header line returns 0 with Error set and raises nothing.
TEST_F(TiqueApertura, AperturaRechazada) {
  const QString revise =
      QStringLiteral("Error al intentar iniciar ticket en la impresora fiscal. Revise los datos del cliente. ");
  const struct {
    const char* Nombre;
    M Marca;
    QByteArray Rechazado;
    QList<QByteArray> Cuerpos;
    QString Excepcion;  // empty: none, the result 0
  } casos[] = {
      {"Epson",
       M::cfMarcaEpson,
       "@|C",
       {"@|C"},
       QStringLiteral("Error al intentar iniciar ticket en la impresora fiscal. ")},
      {"Epson 2G", M::cfMarcaEpson2daGen, "\x0A\x01", {B("\x0A\x01|\x00\x80", 5)}, revise},
      {"Hasar @", M::cfMarcaHasar, "@|T", {"]|009| ", "]|010| ", "@|T|T"}, revise},
      {"Hasar 009", M::cfMarcaHasar, "]|009", {"]|009| "}, QString()},
      {"Hasar 010", M::cfMarcaHasar, "]|010", {"]|009| ", "]|010| "}, QString()},
      {"Fiscat",
       M::cfMarcaFiscat,
       "0030",
       {"0030"
        "1\t0000\t0\t\t\t\t\t\t0\t"},
       QStringLiteral("Error al intentar iniciar ticket factura en la impresora fiscal. ")},
      {"Bematech",
       M::cfMarcaBematech,
       B("\x00", 1),
       {B("\x00", 1)},
       QStringLiteral("Error al intentar iniciar ticket. ")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Conectar(c.Marca);
    Rechazar(c.Rechazado);
    driver->SetLetraComprobante('B');
    const int desde = Cuantas();
    if (c.Excepcion.isEmpty()) {
      EXPECT_EQ(driver->Tic_Open(), 0);
    } else {
      try {
        driver->Tic_Open();
        ADD_FAILURE() << "sin excepción";
      } catch (const TErrorFiscal& e) {
        EXPECT_FALSE(driver->ErrorText().isEmpty());
        EXPECT_EQ(e.Mensaje(), c.Excepcion + driver->ErrorText());
      }
    }
    EXPECT_TRUE(driver->Error());
    EXPECT_EQ(Cuerpos(desde, true), c.Cuerpos);
    EXPECT_EQ(visor.Texto(), QString());
    EXPECT_EQ(visor.Cursores, 0);
  }
}

// A printer that does not answer the start-up: the exception names the failure, and no opening
// command goes out.
TEST_F(TiqueApertura, SinComunicacionNoSeEnviaLaApertura) {
  Preparar(M::cfMarcaEpson);
  driver->SetTiempos(TiemposSilencio());
  try {
    driver->Tic_Open();
    ADD_FAILURE() << "sin excepción";
  } catch (const TErrorFiscal& e) {
    EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("No se puede establecer comunicación con la impresora. Error: ")))
        << e.Mensaje().toStdString();
    EXPECT_GT(e.Mensaje().size(), 62);
  }
  for (const QByteArray& t : impresora->Tramas()) EXPECT_NE(t.mid(2, 1), QByteArray("@"));
}

TEST_F(TiqueApertura, CadaMarcaCierraYDevuelveSuNumero) {
  const struct {
    const char* Nombre;
    M Marca;
    QList<QByteArray> Cuerpos;
    int Resultado;
    const char* Estado;
  } casos[] = {
      {"Epson", M::cfMarcaEpson, {"E|T", "*|A"}, 77, "Cerrando ticket fiscal..."},
      {"Hasar", M::cfMarcaHasar, {"E", "*"}, 79, "Cerrando ticket fiscal..."},
      {"Bematech", M::cfMarcaBematech, {"\"", "#7"}, 0, "Cerrando ticket fiscal..."},
      {"Fiscat", M::cfMarcaFiscat, {"0038"}, 0, "Cerrando comprobante..."},
      {"Bixolon", M::cfMarcaBixolon, {}, 0, "Cerrando comprobante..."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Conectar(c.Marca, {}, false);
    driver->SetLetraComprobante('B');
    EXPECT_EQ(driver->Tic_Close("no", "se", "imprimen"), c.Resultado);
    EXPECT_FALSE(driver->Error()) << driver->ErrorText().toStdString();
    EXPECT_EQ(Cuerpos(0), c.Cuerpos);
    EXPECT_TRUE(visor.Textos.contains(QString::fromLatin1(c.Estado)));
    EXPECT_EQ(visor.Texto(), QString());
    EXPECT_EQ(visor.Cursores, 0);
  }
}

// A refused close stays refused: the number is not asked, since that exchange's answer would
// clear the refusal before the ticket routine reads it.
TEST_F(TiqueApertura, CierreRechazadoNoPideElNumero) {
  const struct {
    M Marca;
    QByteArray Rechazado;
    QList<QByteArray> Cuerpos;
  } casos[] = {{M::cfMarcaEpson, "E|T", {"E|T"}}, {M::cfMarcaHasar, "E", {"E"}}, {M::cfMarcaBematech, "\"", {"\""}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(int(c.Marca));
    Conectar(c.Marca, {c.Rechazado}, false);
    driver->SetLetraComprobante('B');
    EXPECT_EQ(driver->Tic_Close({}, {}, {}), 0);
    EXPECT_TRUE(driver->Error());
    EXPECT_FALSE(driver->ErrorText().isEmpty());
    EXPECT_EQ(Cuerpos(0), c.Cuerpos);
  }
}

// A close whose answer reports low paper leaves that in the status display.
TEST_F(TiqueApertura, CierreConPocoPapel) {
  Conectar(M::cfMarcaFiscat, {}, false);
  ConPocoPapel("0038");
  EXPECT_EQ(driver->Tic_Close({}, {}, {}), 0);
  EXPECT_TRUE(driver->PocoPapel());
  EXPECT_EQ(visor.Texto(), QStringLiteral("Poco Papel"));
  EXPECT_EQ(visor.Cursores, 0);
}

// The printers without fiscal memory number their tickets themselves: the close returns the
// running number and then advances it.
TEST_F(TiqueApertura, SinImpresoraNumeraElTique) {
  Conectar(M::cfMarcaNinguna);
  driver->SetNumeroNoFiscal(25);
  EXPECT_EQ(driver->Tic_Open(), 25);
  EXPECT_EQ(driver->Tic_Close({}, {}, {}), 25);
  EXPECT_EQ(driver->NumeroNoFiscal(), 26);
  EXPECT_TRUE(impresora->Tramas().isEmpty());
  EXPECT_TRUE(impresora->Sobrantes().isEmpty());
}

// A whole plain ticket on each serial kind: heading, a line, a text line, a payment with its
// change, the total; the bytes as the printer gets them, the program's comma in the amounts.
TEST_F(TiqueApertura, TiqueSerieCompletoByteAByte) {
  EstablecerReloj([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 30)); });
  const QByteArray guiones30(30, '-'), guiones31(31, '-'), guiones40(40, '-');
  const struct {
    const char* Nombre;
    M Marca;
    QByteArray Esperado;  // up to the total line
    QByteArray Corte;     // the end of the closing legend
  } casos[] = {
      {"COM", M::cfMarcaCOM,
       guiones30 + "\r\n" + "05/03/26 09:07  Nro:        41\r\n" + "Descripcion            Importe\r\n" + guiones30 +
           "\r\n" + "Cant:2,00    Precio:5,00\r\n" + "Pan                       10,00\r\n" + "Gracias\n\r" + guiones31 +
           "\r\n" + "EFECTIVO              20,00\r\n" + "SU VUELTO             10,00\r\n" + guiones30 + "\r\n" +
           "               TOTAL  10,00\r\n",
       B("\x1B\x40\x1D\x56\x01")},
      {"COMZPL", M::cfMarcaCOMZPL,
       guiones40 + "\r\n" + "05/03/26 09:07            Nro:        41\r\n" +
           "Descripcion                      Importe\r\n" + guiones40 + "\r\n" + "Cant:2,00    Precio:5,0000\r\n" +
           "Pan                                10,00\r\n" + "Gracias\n\r" + guiones40 + "\r\n" +
           "EFECTIVO                           20,00\r\n" + "SU VUELTO                          10,00\r\n" + guiones40 +
           "\r\n" + "                         TOTAL     10,00\r\n",
       B("\x1B\x40\x1D\x56\x01")},
      {"COMPOS", M::cfMarcaCOMPOS,
       "\x1B@" + guiones40 + "\n" + "05/03/26 09:07            Nro:        41\n" +
           "Descripcion                      Importe\n" + guiones40 + "\n" + "Cant:2,00    Precio:5,0000\n" +
           "Pan                                10,00\n" + "Gracias\n" + guiones40 + "\n" +
           "EFECTIVO                           20,00\n" + "SU VUELTO                          10,00\n" + guiones40 +
           "\n" + "                         TOTAL     10,00\n",
       B("\x1D\x56\x41")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Conectar(c.Marca);
    driver->SetNumeroNoFiscal(41);
    EXPECT_EQ(driver->Tic_Open(), 41);
    EXPECT_TRUE(driver->ImprimiendoNoFiscal());
    EXPECT_FALSE(driver->TF_Item(QStringLiteral("Pan"), false, 2, 5, 0, 0, 21, 0));
    EXPECT_DOUBLE_EQ(driver->TotalNoFiscal(), 10.0);
    EXPECT_FALSE(driver->Tic_Texto(QStringLiteral("Gracias")));
    EXPECT_FALSE(driver->Tic_Pago(QStringLiteral("EFECTIVO"), false, 20));
    EXPECT_EQ(driver->Tic_Close({}, {}, {}), 41);
    EXPECT_EQ(driver->NumeroNoFiscal(), 42);
    EXPECT_DOUBLE_EQ(driver->TotalNoFiscal(), 0.0);
    EXPECT_FALSE(driver->ImprimiendoNoFiscal());
    QByteArray bytes;
    for (int i = 0; i < 600 && !(bytes = impresora->Sobrantes()).endsWith(c.Corte); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(bytes.left(c.Esperado.size()), c.Esperado) << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith(c.Corte));
  }
  RestablecerReloj();
}

// The change line compares each payment with the whole running total.
TEST_F(TiqueApertura, ElVueltoSeComparaConElTotalEntero) {
  Conectar(M::cfMarcaCOM);
  driver->SetTotalNoFiscal(90);
  EXPECT_FALSE(driver->Tic_Pago(QStringLiteral("EFECTIVO"), false, 100));
  EXPECT_FALSE(driver->Tic_Pago(QStringLiteral("TARJETA"), false, 50));
  const QByteArray guiones(31, '-');
  const QByteArray esperado = guiones + "\r\nEFECTIVO             100,00\r\nSU VUELTO             10,00\r\n" + guiones +
                              "\r\nTARJETA               50,00\r\nSU VUELTO            -40,00\r\n";
  EXPECT_EQ(EsperarSobrantes(esperado.size()), esperado);
}

TEST_F(TiqueApertura, TiqueEnImpresoraParalela) {
  ArchivoLPT lpt;
  Preparar(M::cfMarcaLPT);
  driver->SetPtoVta(3);
  driver->SetNumeroNoFiscal(125);
  driver->SetEnc1(QStringLiteral("MI COMERCIO"));
  driver->SetTotalNoFiscal(50);  // a total left by an earlier ticket starts again from 0
  EXPECT_EQ(driver->Tic_Open(), 125);
  EXPECT_TRUE(driver->ImprimiendoNoFiscal());
  EXPECT_FALSE(driver->TF_Item(QStringLiteral("Pan"), false, 2, Currency::DesdeTexto("5.5").value(), 0, 0, 21, 0));
  EXPECT_FALSE(driver->Tic_Item(QStringLiteral("7790001"), QStringLiteral("Leche"), 1, 3, 0, 0, 0, 21, 0, 3, false));
  EXPECT_FALSE(driver->Tic_Texto(QStringLiteral("Promo")));
  EXPECT_FALSE(driver->Tic_Pago(QStringLiteral("EFECTIVO"), false, 20));
  EXPECT_EQ(driver->Tic_Close({}, {}, {}), 125);
  EXPECT_EQ(driver->NumeroNoFiscal(), 126);
  EXPECT_FALSE(driver->ImprimiendoNoFiscal());
  const QList<QByteArray> lineas = lpt.Lineas();
  const QByteArray g27(27, '-');
  const QList<QByteArray> esperadas = {"MI COMERCIO",
                                       g27,
                                       "N\xB0:0003-00000125",
                                       "Ticket a consumidor final",
                                       g27,
                                       "Cant:2,00 Precio:5,5000",
                                       "Pan                 11,00",
                                       "Cant:1,00    Precio:3,00",
                                       "Leche               3,00",
                                       "Promo",
                                       QByteArray(31, '-'),
                                       "EFECTIVO              20,00",
                                       "SU VUELTO              6,00",
                                       g27,
                                       "TOTAL................ 14,00"};
  ASSERT_GE(lineas.size(), esperadas.size());
  EXPECT_EQ(lineas.mid(0, esperadas.size()), esperadas);
  // The footer follows: the fixed legend of a ticket without fiscal value.
  EXPECT_TRUE(lineas.contains("  COMPROBANTE NO VALIDO"));
}

TEST_F(TiqueApertura, ParalelaPuntoDeVentaLargoYErrorPrevio) {
  {
    ArchivoLPT lpt;
    Preparar(M::cfMarcaLPT);
    driver->SetPtoVta(12345);
    driver->SetNumeroNoFiscal(125);
    EXPECT_EQ(driver->Tic_Open(), 125);
    EXPECT_TRUE(lpt.Lineas().contains("N\xB0:12345-00000125"));
  }
  // A driver already in error prints nothing and returns 0.
  ArchivoLPT lpt;
  Preparar(M::cfMarcaLPT);
  driver->SetNumeroNoFiscal(125);
  driver->SetError(true);
  EXPECT_EQ(driver->Tic_Open(), 0);
  EXPECT_TRUE(lpt.Contenido().isEmpty());
}

}  // namespace
