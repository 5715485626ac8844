// The lines, text lines and payments of a fiscal ticket on scripted printers of each brand over a
// pseudo-terminal: each brand's command and fields as the printer receives them, the refusals,
// the line the driver refuses itself, and the Bematech rate it cannot name.
#include "tests/fiscal/tique_prueba.h"

#include "data/ganchos.h"

#include <thread>

using namespace tique_prueba;

namespace {

// The explicit length keeps NUL bytes: built from the bare pointer, "\x00\x10" would end at its
// first byte and give an empty array.
QByteArray B(const char* Texto, qsizetype Largo) { return QByteArray(Texto, Largo); }
// Takes the amount as text with a decimal point, so a table can state 10.5 or 12.3456 as exact
// decimals instead of passing through a double.
Currency C(const char* Texto) { return Currency::DesdeTexto(QString::fromLatin1(Texto)).value(); }
QByteArray Blancos(int N) { return QByteArray(N, ' '); }

// The two-byte field that follows the command in a second-generation item. It starts with a NUL,
// hence B.
const QByteArray kExt10 = B("\x00\x10", 2);
// Bematech items carry the position of the rate in this list, counted from zero: 21.00 travels as
// 02. Reordering the list changes the expected bodies and the logged index.
const QStringList kAlicuotas = {"00.00", "10.50", "21.00", "27.00"};

// The messages the driver asked the operator, in order, while it lives.
class MensajesCapturados {
public:
  // The hook holds this object's address, so the object has to stay where it was built until its
  // destructor runs. Answering Ok lets the driver go on as if the operator had closed the message.
  MensajesCapturados() {
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Solicitudes << s;
      return TBoton::Ok;
    });
  }
  // Installs an empty hook, so that a later message does not write into a list that no longer
  // exists. It does not bring back an earlier hook, so two of these should not overlap.
  ~MensajesCapturados() { InstalarGanchoMensaje({}); }
  QList<TSolicitudMensaje> Solicitudes;
};

class TiqueItems : public Tique {};

TEST_F(TiqueItems, TFItemCamposPorMarca) {
  const struct {
    const char* Nombre;
    M Marca;
    QString Descripcion;
    // True turns the Epson line's M into m; the amounts stay positive.
    bool Resta;
    // With a price of 121, internal tax of 21 and VAT of 21 %, the net is (121 - 21) / 1.21 =
    // 82.6446 and the VAT 17.3554. Epson gets 17.3554 / 121 = 0.1434, sent as 14340000; Hasar gets
    // net over net plus internal tax, 82.6446 / 103.6446 = 0.7973846.
    Currency Cantidad, Precio, ImpInterno, PorcIVA;
    // Fields as Cuerpo shows them, with the separator as a bar. Bematech has no separators, so the
    // widths matter: 13 characters of code, 29 of description, then the rate, and a quantity of
    // four digits when whole (0003) or seven with three decimals when not (0000250). Its literal
    // is split after \x09 because the digits that follow would otherwise be read as part of the
    // hexadecimal escape.
    QByteArray Cuerpo;
  } casos[] = {
      {"Epson", M::cfMarcaEpson, "Coca Cola", false, 2, C("10.5"), 0, 21,
       "B|Coca Cola|2000|1050|2100|M|1|00000000|00000000"},
      // The internal tax gives E, the VAT share of the line without its leading zero.
      {"Epson impuesto interno", M::cfMarcaEpson, "Vino tinto de la casa reserva", true, 1, 121, 21, 21,
       "B|Vino tinto de la cas|1000|12100|2100|m|1|14340000|00000000"},
      {"Hasar", M::cfMarcaHasar, "Pan", false, C("1.5"), 10, 0, 21, "B|Pan|1.5000000000|10.00|21.00|M|0.00000000|0|T"},
      {"Hasar impuesto interno", M::cfMarcaHasar, "Vino", false, 1, 121, 21, 21,
       "B|Vino|1.0000000000|121.00|21.00|M|0.7973846|0|T"},
      {"Epson 2G", M::cfMarcaEpson2daGen, "Pan", false, 2, C("10.5"), C("0.5"), 21,
       "\x0A\x1B\x02|" + kExt10 + "|||||Pan|20000|105000|2100|10000|00000|||1|01|"},
      {"Bematech entero", M::cfMarcaBematech, "Coca", false, 3, 121, 0, 21,
       "\x09"
       "01" +
           Blancos(11) + "COCA" + Blancos(25) +
           "02"
           "0003"
           "00010000"
           "00000000"},
      {"Bematech fracción", M::cfMarcaBematech, "Queso", false, C("0.25"), 121, 0, 21,
       "\x09"
       "01" +
           Blancos(11) + "QUESO" + Blancos(24) +
           "02"
           "0000250"
           "00010000"
           "00000000"},
      {"Fiscat 7", M::cfMarcaFiscat, "Pan", false, 2, C("10.5"), 0, 7,
       "0031"
       "Pan\t9.81\t2.00\t0\t\t1\t"},
      {"Fiscat 10.5", M::cfMarcaFiscat, "Pan", false, 2, C("10.5"), 0, C("10.5"),
       "0031"
       "Pan\t9.50\t2.00\t0\t\t1\t"},
      {"Fiscat 10", M::cfMarcaFiscat, "Pan", false, 2, C("10.5"), 0, 10,
       "0031"
       "Pan\t9.55\t2.00\t0\t\t2\t"},
      {"Fiscat 15", M::cfMarcaFiscat, "Pan", false, 2, C("10.5"), 0, 15,
       "0031"
       "Pan\t9.13\t2.00\t0\t\t3\t"},
      {"Fiscat 0", M::cfMarcaFiscat, "Pan", false, 2, C("10.5"), 0, 0,
       "0031"
       "Pan\t10.50\t2.00\t0\t\t4\t"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // Without the start-up the printer has received nothing yet, so Cuerpos(0) holds just what the
    // item sends.
    Conectar(c.Marca, {}, false);
    // Comes after Conectar, which tears down the previous case and prepares the brand again.
    driver->SetAlicuotas(kAlicuotas);
    // False means the line was accepted; these routines return True on failure.
    EXPECT_FALSE(driver->TF_Item(c.Descripcion, c.Resta, c.Cantidad, c.Precio, c.ImpInterno, 0, c.PorcIVA, 0));
    EXPECT_EQ(Cuerpos(0), QList<QByteArray>{c.Cuerpo});
    // The line must leave no status text on the display, and the cursor counter at the zero
    // Conectar gave it.
    EXPECT_EQ(visor.Texto(), QString());
    EXPECT_EQ(visor.Cursores, 0);
  }
}

// The whole second-generation frame: the command's 02 travels escaped.
TEST_F(TiqueItems, Epson2GTramaCompleta) {
  Conectar(M::cfMarcaEpson2daGen, {}, false);
  EXPECT_FALSE(driver->TF_Item(QStringLiteral("Pan"), false, 2, C("10.5"), C("0.5"), 0, 21, 0));
  // 9E is the sequence byte, and 1C the separator that Cuerpo shows as a bar. The last four bytes
  // are the text 0907, the hexadecimal sum of every byte from the opening 02 to the closing 03,
  // with the escape byte 1B included; changing any field changes them too. value(0) gives an empty
  // frame if nothing was sent, so the test fails instead of reading out of range.
  EXPECT_EQ(QString::fromLatin1(impresora->Tramas().value(0).toHex(' ').toUpper()),
            QStringLiteral("02 9E 0A 1B 02 1C 00 10 1C 1C 1C 1C 1C 50 61 6E 1C 32 30 30 30 30 1C 31 30 35 30 30 30 1C "
                           "32 31 30 30 1C 31 30 30 30 30 1C 30 30 30 30 30 1C 1C 1C 31 1C 30 31 1C 03 30 39 30 37"));
}

TEST_F(TiqueItems, BematechRegistraLaBusquedaDeLaTasa) {
  Conectar(M::cfMarcaBematech, {}, false);
  driver->SetAlicuotas(kAlicuotas);
  driver->TF_Item(QStringLiteral("Coca"), false, 1, 121, 0, 0, C("10.5"), 0);
  // The whole list is compared, so an extra line with this prefix or another order fails too.
  // 10.50 is the second rate and is logged as index 1.
  EXPECT_EQ(LineasQueEmpiezan("DEBUG: "), (QStringList{"DEBUG: TF_Item Bematech - Buscando IVA 10.50 en alícuotas",
                                                       "DEBUG: Alícuotas disponibles: 00.00,10.50,21.00,27.00",
                                                       "DEBUG: IVA encontrado en índice: 1"}));
}

// Unlike TF_Item, one Tic_Item may send several frames: detail lines (A) go first and the item (B)
// last. Epson, Hasar and second-generation Epson receive the description padded to twenty
// characters, and Bematech to twenty-nine.
TEST_F(TiqueItems, TicItemCamposPorMarca) {
  // Eleven letters and nine blanks make the twenty characters of the field.
  const QByteArray nafta = "Nafta super" + Blancos(9);
  const struct {
    const char* Nombre;
    M Marca;
    QString Codigo, Descripcion;
    // ImpInterno is per unit. In the fuel rows 10 x 12.3456 = 123.456 leaves a net of (1505 -
    // 123.456) / 1.21 = 1141.772, so Epson gets 239.772 / 1505 = 0.1593 and Hasar 1141.772 /
    // 1265.228 = 0.9024239. Ley2074 is printed on the detail line but does not enter either
    // figure. Second-generation Epson sends the unit tax here, 0.5 as 05000, where TF_Item sent it
    // for the two units, 10000.
    Currency Cantidad, Precio, ImpInterno, Ley2074, ImporteLinea;
    // The frames in the order the printer must receive them; an empty list means that nothing may
    // be sent.
    QList<QByteArray> Cuerpos;
  } casos[] = {
      {"Epson combustible",
       M::cfMarcaEpson,
       "1",
       "Nafta super",
       10,
       C("150.5"),
       C("12.3456"),
       C("5.5"),
       1505,
       {"A|PPU:150.5000 Lts:10.00", "A|II:12.3456 Ley2074:5.5000",
        "B|" + nafta + "|10000|15050|2100|M|1|15930000|00000000"}},
      {"Epson impuesto interno",
       M::cfMarcaEpson,
       "1",
       "Vino",
       1,
       121,
       21,
       0,
       121,
       {"B|Vino" + Blancos(16) + "|1000|12100|2100|M|1|14340000|00000000"}},
      {"Hasar combustible",
       M::cfMarcaHasar,
       "1",
       "Nafta super",
       10,
       C("150.5"),
       C("12.3456"),
       C("5.5"),
       1505,
       {"A|PPU:150.5000 Lts:10.00|0", "A|II:12.3456 Ley2074:5.5000|0",
        "B|" + nafta + "|1.0|1505.00|21.00|M|0.9024239|0|T"}},
      {"Hasar impuesto interno",
       M::cfMarcaHasar,
       "1",
       "Vino",
       2,
       C("60.5"),
       C("10.5"),
       0,
       121,
       {"A|PPU:60.5000 Cant:2.00|0", "A|Impuestos:   10,5000|0",
        "B|Vino" + Blancos(16) + "|1.0|121.00|21.00|M|0.7973846|0|T"}},
      // Sold as one unit at the line amount; the real price and quantity on the lines above, in the
      // program's own figures.
      {"Hasar",
       M::cfMarcaHasar,
       "1",
       "Pan",
       3,
       C("2.5"),
       0,
       0,
       C("7.5"),
       {"A|Prec. Unit:   2,5000|0", "A|Cantidad:       3,00|0",
        "B|Pan" + Blancos(17) + "|1.0|7.50|21.00|M|0.00000000|0|T"}},
      {"Epson 2G",
       M::cfMarcaEpson2daGen,
       "7790001",
       "Pan",
       2,
       C("10.5"),
       C("0.5"),
       0,
       21,
       {"\x0A\x1B\x02|" + kExt10 + "|||||Pan" + Blancos(17) + "|20000|105000|2100|05000|00000||7790001|7790001|01|"}},
      // The code is cut to the thirteen characters of its field; the description trimmed.
      {"Bematech código largo",
       M::cfMarcaBematech,
       "12345678901234567890",
       "  Coca",
       1,
       121,
       0,
       0,
       121,
       {"\x09"
        "1234567890123"
        "COCA" +
        Blancos(25) +
        "02"
        "0001"
        "00010000"
        "00000000"}},
      {"Fiscat", M::cfMarcaFiscat, "1", "Pan", 1, 10, 0, 0, 10, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Conectar(c.Marca, {}, false);
    driver->SetAlicuotas(kAlicuotas);
    // Brands whose printer does not decide the line end without an error.
    driver->SetError(c.Marca == M::cfMarcaFiscat);
    // VAT is 21 in every row, so the differences come from the brand, the amounts and the internal
    // tax.
    EXPECT_FALSE(driver->Tic_Item(c.Codigo, c.Descripcion, c.Cantidad, c.Precio, c.ImpInterno, 0, c.Ley2074, 21, 0,
                                  c.ImporteLinea, false));
    // Comparing the whole list also proves that the detail lines come before the item and that no
    // other frame goes out.
    EXPECT_EQ(Cuerpos(0), c.Cuerpos);
    EXPECT_EQ(visor.Cursores, 0);
  }
}

// A refused line: True, Error and the printer's reason.
TEST_F(TiqueItems, LineaRechazada) {
  // The key is the first two command bytes as they travel. The command's 02 is escaped as 1B 02,
  // so the second byte is 1B.
  Conectar(M::cfMarcaEpson2daGen, {"\x0A\x1B"}, false);
  EXPECT_TRUE(driver->Tic_Item("1", "Pan", 1, 10, 0, 0, 0, 21, 0, 10, false));
  EXPECT_TRUE(driver->Error());
  EXPECT_FALSE(driver->ErrorText().isEmpty());
  // For Epson the key is the command with its first field, so this refuses a B whose description
  // is exactly Pan.
  Conectar(M::cfMarcaEpson, {"B|Pan"}, false);
  EXPECT_TRUE(driver->TF_Item("Pan", false, 1, 10, 0, 0, 21, 0));
  EXPECT_TRUE(driver->Error());
}

// A quantity or price not above zero is refused on every brand before anything goes out: the
// operator is told, Error is set and the result is True.
TEST_F(TiqueItems, DatosNoPositivosNoSeEnvianEnNingunaMarca) {
  // A parallel printer's output would not show among the scripted printer's frames, so the device
  // is pointed at a temporary file and checked after the loop.
  ArchivoLPT lpt;
  // Walks the numeric values of the enumeration; a brand added after cfMarcaLx would need the
  // upper end moved.
  for (int m = int(M::cfMarcaNinguna); m <= int(M::cfMarcaLx); ++m) {
    const M marca = M(m);
    SCOPED_TRACE(m);
    Conectar(marca, {}, false);
    driver->SetAlicuotas(kAlicuotas);
    // Built anew for each brand and after Conectar, so the count of three below belongs to this
    // brand's three calls.
    MensajesCapturados mensajes;
    EXPECT_TRUE(driver->TF_Item("Pan", false, 1, 0, 0, 0, 21, 0));
    EXPECT_TRUE(driver->Error());
    // Cleared so that the next refusal has to set Error by itself.
    driver->SetError(false);
    // The line amount of 10 does not make up for a quantity of zero.
    EXPECT_TRUE(driver->Tic_Item("1", "Pan", 0, 10, 0, 0, 0, 21, 0, 10, false));
    EXPECT_TRUE(driver->Error());
    EXPECT_TRUE(driver->TF_Item("Pan", false, -1, 10, 0, 0, 21, 0));
    EXPECT_TRUE(impresora->Tramas().isEmpty());
    EXPECT_TRUE(impresora->Sobrantes().isEmpty());
    // A refused line must not add to the running total either.
    EXPECT_DOUBLE_EQ(driver->TotalNoFiscal(), 0.0);
    // Stops here if the count is wrong, since the next checks index the list. The destructors
    // still run and give back the hook and the device.
    ASSERT_EQ(mensajes.Solicitudes.size(), 3);
    EXPECT_EQ(mensajes.Solicitudes[0].Texto, QStringLiteral("Error en datos. Verifique cantidad y precio."));
    EXPECT_EQ(mensajes.Solicitudes[0].Botones, TJuegoBotones::Ok);
    EXPECT_EQ(visor.Texto(), QString());
  }
  EXPECT_TRUE(lpt.Contenido().isEmpty());
}

// Off the main thread no window may open: the refusal is logged.
TEST_F(TiqueItems, DatosNoPositivosFueraDelHiloPrincipal) {
  Conectar(M::cfMarcaEpson, {}, false);
  MensajesCapturados mensajes;
  bool resultado = false;
  // The join comes before any check, so resultado and the log are read when the other thread has
  // finished.
  std::thread([&] { resultado = driver->TF_Item("Pan", false, 1, 0, 0, 0, 21, 0); }).join();
  EXPECT_TRUE(resultado);
  EXPECT_TRUE(mensajes.Solicitudes.isEmpty());
  EXPECT_TRUE(Lineas().contains(QStringLiteral("Error en datos. Verifique cantidad y precio.")));
  EXPECT_TRUE(impresora->Tramas().isEmpty());
}

// A rate the printer lacks: the line is not sent, the document is cancelled and the exception
// names the rate as the printer's list does.
TEST_F(TiqueItems, BematechSinLaTasa) {
  const struct {
    // Chooses the routine: both Tic_Item and TF_Item must look the rate up and raise the same
    // exception.
    bool Tic;
    Currency PorcIVA;
    const char* Texto;
  } casos[] = {{false, 27, "Alicuota de IVA (27.00) no programada en impresora fiscal."},
               {true, C("10.5"), "Alicuota de IVA (10.50) no programada en impresora fiscal."}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Texto);
    Conectar(M::cfMarcaBematech, {}, false);
    driver->SetAlicuotas({"00.00", "21.00"});
    try {
      if (c.Tic) driver->Tic_Item("1", "Pan", 1, 10, 0, 0, 0, c.PorcIVA, 0, 10, false);
      else driver->TF_Item("Pan", false, 1, 10, 0, 0, c.PorcIVA, 0);
      // Reached when the call returns normally; without it a missing exception would go unnoticed.
      ADD_FAILURE() << "sin excepción";
    } catch (const TErrorFiscal& e) {
      EXPECT_EQ(e.Mensaje(), QString::fromUtf8(c.Texto));
    }
    // The printer received the cancel of the ticket and nothing of the line.
    EXPECT_EQ(Cuerpos(0), QList<QByteArray>{QByteArray("\x0E")});
    EXPECT_EQ(visor.Texto(), QString());
    EXPECT_EQ(visor.Cursores, 0);
  }
  // Conectar empties the log, so this looks at the last row alone, Tic_Item with 10.50.
  EXPECT_FALSE(Lineas().contains(QStringLiteral("DEBUG: ERROR - IVA no encontrado en la lista de alícuotas")));
  Conectar(M::cfMarcaBematech, {}, false);
  driver->SetAlicuotas({"00.00"});
  // Here TF_Item runs with 00.00 as the one programmed rate, and the log must hold the error line
  // besides the exception.
  EXPECT_THROW(driver->TF_Item("Pan", false, 1, 10, 0, 0, 21, 0), TErrorFiscal);
  EXPECT_TRUE(Lineas().contains(QStringLiteral("DEBUG: ERROR - IVA no encontrado en la lista de alícuotas")));
}

// The brands that decide nothing end the line without an error, whatever came before.
TEST_F(TiqueItems, SinComandoSeLimpiaElError) {
  for (const M marca : {M::cfMarcaBixolon, M::cfMarcaOtros, M::cfMarcaLx, M::cfMarcaNinguna, M::cfMarcaCOM}) {
    SCOPED_TRACE(int(marca));
    // Of these brands, COM is the one that goes through the start-up.
    Conectar(marca, {}, marca == M::cfMarcaCOM);
    driver->SetError(true);
    EXPECT_FALSE(driver->TF_Item("Pan", false, 1, 10, 0, 0, 21, 0));
    // Set again because the call before has just cleared it; each routine has to clear it on its
    // own.
    driver->SetError(true);
    EXPECT_FALSE(driver->Tic_Item("1", "Pan", 1, 10, 0, 0, 0, 21, 0, 10, false));
    EXPECT_TRUE(impresora->Tramas().isEmpty());
  }
}

TEST_F(TiqueItems, TextoPorMarca) {
  const struct {
    M Marca;
    // Empty for the brands that must send no frame for a text line.
    QList<QByteArray> Cuerpos;
    QByteArray Bytes;  // written to a plain printer
  } casos[] = {
      {M::cfMarcaEpson, {"A|Hola"}, {}},
      {M::cfMarcaHasar, {"A|Hola|0"}, {}},
      {M::cfMarcaEpson2daGen, {}, {}},
      {M::cfMarcaBematech, {}, {}},
      {M::cfMarcaFiscat, {}, {}},
      {M::cfMarcaBixolon, {}, {}},
      {M::cfMarcaNinguna, {}, {}},
      // The plain serial kinds take the line feed before the return.
      {M::cfMarcaCOM, {}, "Hola\n\r"},
      {M::cfMarcaCOMZPL, {}, "Hola\n\r"},
      {M::cfMarcaCOMPOS, {}, "Hola\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(int(c.Marca));
    // The rows that expect plain bytes are the ones that run the start-up.
    Conectar(c.Marca, {}, !c.Bytes.isEmpty());
    EXPECT_FALSE(driver->Tic_Texto(QStringLiteral("Hola")));
    EXPECT_EQ(Cuerpos(0), c.Cuerpos);
    if (!c.Bytes.isEmpty()) {
      // The bytes arrive through the pseudo-terminal with some delay, so this waits for the
      // expected length, at most 600 turns of 5 ms.
      EXPECT_EQ(EsperarSobrantes(c.Bytes.size()), c.Bytes);
    }
    EXPECT_TRUE(visor.Textos.contains(QStringLiteral("Imprimiendo texto...")));
  }
}

TEST_F(TiqueItems, PagoPorMarca) {
  // Longer than the thirty characters Hasar gets; Epson receives it whole.
  const QString larga = QStringLiteral("CUENTA CORRIENTE DEL CLIENTE NUMERO 12");  // 38 characters
  const struct {
    const char* Nombre;
    M Marca;
    QString Descripcion;
    // Gives the C in the Epson payment, and False the T.
    bool Cancela;
    // Epson gets cents, with half a cent rounded up: 12.345 is sent as 1235. Bematech gets cents
    // in fourteen digits, 1234.5 as 00000000123450, followed by the description in capitals padded
    // to eighty characters.
    double Monto;
    QByteArray Cuerpo;
    const char* Estado;
  } casos[] = {
      {"Epson entera", M::cfMarcaEpson, larga, false, 100, "D|" + larga.toLatin1() + "|10000|T", "Computando pago..."},
      {"Epson cancela", M::cfMarcaEpson, "EFECTIVO", true, 12.345, "D|EFECTIVO|1235|C", "Computando pago..."},
      {"Epson 2G", M::cfMarcaEpson2daGen, "TARJETA", false, 100,
       "\x0A\x05|" + B("\x00\x00", 2) + "|TARJETA|||||08|10000", "Computando pago..."},
      {"Hasar cortada", M::cfMarcaHasar, larga, false, 100, "D|" + larga.left(30).toLatin1() + "|100.00|T|0",
       "Computando pago..."},
      {"Bematech", M::cfMarcaBematech, "Efectivo", false, 1234.5,
       "H01"
       "00000000123450"
       "EFECTIVO" +
           Blancos(72),
       "Computando pago..."},
      {"Fiscat transferencia", M::cfMarcaFiscat, "TRANSFERENCIA", false, 100,
       "0035"
       "5\t100.00\t",
       "Imprimiendo pago..."},
      {"Fiscat cheque", M::cfMarcaFiscat, "CHEQUE", false, 100,
       "0035"
       "4\t100.00\t",
       "Imprimiendo pago..."},
      {"Fiscat tarjeta", M::cfMarcaFiscat, "TARJETA", false, 100,
       "0035"
       "2\t100.00\t",
       "Imprimiendo pago..."},
      // Compared exactly: another spelling pays as cash.
      {"Fiscat tarjeta minúsculas", M::cfMarcaFiscat, "tarjeta", false, 100,
       "0035"
       "1\t100.00\t",
       "Imprimiendo pago..."},
      {"Fiscat efectivo", M::cfMarcaFiscat, "EFECTIVO", false, 100,
       "0035"
       "1\t100.00\t",
       "Imprimiendo pago..."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Conectar(c.Marca, {}, false);
    EXPECT_FALSE(driver->Tic_Pago(c.Descripcion, c.Cancela, c.Monto));
    EXPECT_EQ(Cuerpos(0), QList<QByteArray>{c.Cuerpo});
    // Looks through all the texts shown, because the status is gone by the time the call returns;
    // the next check requires the display to be empty.
    EXPECT_TRUE(visor.Textos.contains(QString::fromLatin1(c.Estado)));
    EXPECT_EQ(visor.Texto(), QString());
  }
  for (const M marca : {M::cfMarcaBixolon, M::cfMarcaOtros, M::cfMarcaNinguna, M::cfMarcaLx}) {
    Conectar(marca, {}, false);
    // Brands without a payment command accept the payment and send neither a frame nor loose
    // bytes.
    EXPECT_FALSE(driver->Tic_Pago("EFECTIVO", false, 100));
    EXPECT_TRUE(impresora->Tramas().isEmpty());
    EXPECT_TRUE(impresora->Sobrantes().isEmpty());
  }
  // A refused payment: True, and the reason for the ticket routine.
  Conectar(M::cfMarcaHasar, {"D|EFECTIVO"}, false);
  EXPECT_TRUE(driver->Tic_Pago("EFECTIVO", false, 100));
  EXPECT_FALSE(driver->ErrorText().isEmpty());
}

// A port that does not open is reported through Error, never raised.
TEST_F(TiqueItems, PagoSinPuertoNoLanza) {
  QTemporaryDir dir;
  // A component of its own instead of the fixture's driver, because Conectar would attach it to a
  // working pseudo-terminal.
  TLazCFComponente d;
  d.SetMarca(M::cfMarcaHasar);
  d.SetPuerto(dir.filePath(QStringLiteral("no-existe")));
  d.SetTiempos(TiemposPrueba());
  bool resultado = false;
  // resultado starts as False, so the True checked next can come from nowhere but the call.
  EXPECT_NO_THROW(resultado = d.Tic_Pago(QStringLiteral("EFECTIVO"), false, 10));
  EXPECT_TRUE(resultado);
  EXPECT_TRUE(d.ErrorText().startsWith(QStringLiteral("No se puede abrir el COM"))) << d.ErrorText().toStdString();
}

}  // namespace
