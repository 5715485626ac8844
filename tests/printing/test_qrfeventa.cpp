// The invoice QR record of a sale: the issuer's fields, the document type (the CAE request's
// table), the receiver's rules in their order, and a stored invoice reprinted with the tax
// authority's QR address as the e-invoicing installs it (its picture read back by
// decodificar_escpos.py).
#include "checkout/uimpresioncobro.h"
#include "checkout/uresultadofe.h"
#include "data/globales_fiscal.h"
#include "einvoice/uafip.h"
#include "einvoice/uinstalarfacturaelectronica.h"
#include "einvoice/uqrfe.h"
#include "einvoice/uservicios_afip.h"
#include "printing/uqrfeventa.h"
#include "printing/ureimpresionventa_ticket.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/documentos_prueba.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Checks how the QR record of an invoice is filled, written as JSON and turned into an address,
// first piece by piece and then from a stored sale. Three tests call the assigning functions on
// records made by hand; the last fills in-memory tables, compares the address URLQRDeVenta builds
// from them and prints the sale with ArmarTicketGuardado. Results depend on globals such as
// UsarWSMTXCA, sCUIT and ImprimirBarCode, so they are set before the call they affect. Rows are
// added by position, so the values of AgregarFila must follow the field list given to TablaQR.
std::unique_ptr<TMemTable> TablaQR(const std::vector<std::pair<const char*, TTipoCampo>>& campos) {
  auto t = std::make_unique<TMemTable>();
  // Text columns get a width of 200, more than the longest value stored below; columns of other
  // types pass 0.
  for (const auto& [nombre, tipo] : campos)
    t->AddFieldDef(QString::fromLatin1(nombre), tipo, tipo == TTipoCampo::Texto ? 200 : 0);
  t->CreateTable();
  t->Open();
  return t;
}

// The stored FCB of the documents' company (CUIT 30-71234567-8, point of sale 3) to a buyer with a
// DNI, as the printed QR must carry it.
const QString kUrlFCBGuardada = QStringLiteral(
    "https://www.afip.gob.ar/fe/qr/?p="
    "ewoJInZlciI6IDEuMDAwMCwKCSJmZWNoYSI6ICIyMDI1LTAzLTEzIiwKCSJjdWl0IjogMzA3MTIzNDU2NzguMDAwMCwKCSJwdG9WdGEiOiAzLjAw"
    "MDAsCgkidGlwb0NtcCI6IDYuMDAwMCwKCSJucm9DbXAiOiAxMjM0LjAwMDAsCgkiaW1wb3J0ZSI6IDExMDAuMDAwMCwKCSJtb25lZGEiOiAiUEVT"
    "IiwKCSJjdHoiOiAxLjAwMDAsCgkidGlwb0RvY1JlYyI6IDk2LjAwMDAsCgkibnJvRG9jUmVjIjogMzAxMTEyMjIuMDAwMCwKCSJ0aXBvQ29kQXV0"
    "IjogIkUiLAoJImNvZEF1dCI6IDc1MTIzNDU2Nzg5MDEyLjAwMDAKfQ==");

// Keeps the changes these tests make to process-wide state from reaching the next test: the web
// service flag is saved and restored, and the QR address hook is emptied.
class QRFEVenta : public EntornoDocumentos {
protected:
  // The flag is saved before it is forced to false, so a test that does not mention UsarWSMTXCA
  // runs without it.
  void SetUp() override {
    EntornoDocumentos::SetUp();
    m_wsmtxca = UsarWSMTXCA;
    UsarWSMTXCA = false;
  }
  // Undoes the test's own state first and leaves the base class for last, the reverse of SetUp.
  // Passing an empty function removes the hook that the reprint test installs.
  void TearDown() override {
    UsarWSMTXCA = m_wsmtxca;
    InstalarGenerarURLQRAfip({});
    OlvidarServiciosSoap();
    EntornoDocumentos::TearDown();
  }
  bool m_wsmtxca = false;
};

}  // namespace

// The rules are tried in order and the first match wins: a generic CUIT, a valid CUIT, a document
// number, then nothing at all given. What is left, such as a bad CUIT without a document, throws
// EErrorCliente.
TEST_F(QRFEVenta, ElReceptorEsLaPrimeraReglaQueAplica) {
  struct Caso {
    const char* nombre;
    const char* cuit;
    const char* documento;
    bool wsmtxca;
    // The pair is document type and number. The number needs 64 bits, since an eleven-digit CUIT
    // such as 20123456786 does not fit in 32.
    std::optional<std::pair<int, int64_t>> receptor;  // nullopt: no receiver
  };
  // The wrong-digit rows differ from a valid CUIT in the last figure only. For 2012345678 the
  // weights 5,4,3,2,7,6,5,4,3,2 give a sum of 148; 148 mod 11 is 5 and 11 - 5 = 6, so a final 6 is
  // valid and a final 7 is not. With a document the bad CUIT falls through to type 96; without one
  // it is an error. A document of four characters is accepted and one of three is not, while a
  // non-numeric one of enough length gives number 0.
  const Caso casos[] = {
      {"consumidor final generico", "99999999", "", false, {{99, 0}}},
      {"generico por WSMTXCA", "99999999", "", true, {{80, 20111111112}}},
      // The generic CUIT is a valid one: still the generic rule, before the CUIT's.
      {"CUIT generico valido", "20111111112", "", false, {{99, 0}}},
      {"el generico antes que el documento", "0", "30111222", true, {{80, 20111111112}}},
      {"CUIT de once digitos", "20123456786", "", false, {{80, 20123456786}}},
      {"CUIT con guiones", "20-12345678-6", "30111222", false, {{80, 20123456786}}},
      {"CUIT con digito errado: el DNI", "20123456787", "30111222", false, {{96, 30111222}}},
      {"DNI de cuatro", "", "1234", false, {{96, 1234}}},
      {"DNI que no es numero", "", "12.345.678", false, {{96, 0}}},
      {"ni CUIT ni documento", "", "", false, {{99, 0}}},
      {"ni CUIT ni documento, en blanco", " ", " ", true, {{99, 0}}},
      {"DNI de tres", "", "123", false, std::nullopt},
      {"CUIT con guiones y digito errado", "20-12345678-7", "", false, std::nullopt},
      {"CUIT corto", "2012345", "", false, std::nullopt},
  };
  // The flag is set again for each row because it changes what a generic CUIT yields: 99 and 0
  // without it, 80 and 20111111112 with it. The row with blank CUIT and document has the flag on
  // and still expects 99 and 0, so that rule does not look at it.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    UsarWSMTXCA = c.wsmtxca;
    TQRFE q;
    InicializarQRFE(q, false);
    if (!c.receptor) {
      // The failure line is reached only when nothing was thrown. The message is compared too, as
      // it is the text the error carries to the caller.
      try {
        AsignarReceptorQRFE(q, QString::fromUtf8(c.cuit), QString::fromUtf8(c.documento));
        ADD_FAILURE() << "sin EErrorCliente";
      } catch (const EErrorCliente& e) {
        EXPECT_EQ(e.Mensaje(), QStringLiteral("El cliente no tiene configurado CUIT / DNI."));
      }
      // Rows without a receiver must stop here, because the checks below read through the
      // optional.
      continue;
    }
    AsignarReceptorQRFE(q, QString::fromUtf8(c.cuit), QString::fromUtf8(c.documento));
    EXPECT_EQ(q.tipoDocRec, c.receptor->first);
    EXPECT_EQ(q.nroDocRec, c.receptor->second);
  }
  // Every generic CUIT, and the final consumer's as the QR writes it.
  UsarWSMTXCA = false;
  // The document is empty here, so the result cannot come from the document rule. Both receiver
  // fields are set by this one call, without InicializarQRFE before it.
  for (const char* g : {"2000000001", "20111111112", "99999999", "20222222223", "0", "23232323"}) {
    TQRFE q;
    AsignarReceptorQRFE(q, QString::fromLatin1(g), QString());
    EXPECT_EQ(q.tipoDocRec, 99) << g;
    EXPECT_EQ(q.nroDocRec, 0) << g;
  }
  TQRFE q;
  AsignarReceptorQRFE(q, QStringLiteral("99999999"), QString());
  QString json;
  GenerarJSONQRFE(q, json);
  // The JSON writes numbers with four decimals and puts a tab before each member, so this string
  // fixes the format as well as the order of the two fields.
  EXPECT_TRUE(json.contains(QStringLiteral("\t\"tipoDocRec\": 99.0000,\n\t\"nroDocRec\": 0.0000,\n")));
  UsarWSMTXCA = true;
  // The same record is used again: assigning a receiver replaces both fields, and nothing of the
  // earlier 99 and 0 remains.
  AsignarReceptorQRFE(q, QStringLiteral("99999999"), QString());
  GenerarJSONQRFE(q, json);
  EXPECT_TRUE(json.contains(QStringLiteral("\t\"tipoDocRec\": 80.0000,\n\t\"nroDocRec\": 20111111112.0000,\n")));
}

// InicializarQRFE takes a flag that selects CAEA: false gives point of sale 3 and type "E", true
// gives 7 and "A".
TEST_F(QRFEVenta, ElEmisorPorCAEOPorCAEA) {
  TQRFE q;
  // Leftover values are put in on purpose, so the zeros expected below prove that initialising
  // clears a record that was already used.
  q.nroCmp = 99;
  q.codAut = 1;
  InicializarQRFE(q, false);
  EXPECT_EQ(q.cuit, 30712345678);
  EXPECT_EQ(q.ptoVta, 3);
  EXPECT_EQ(q.tipoCodAut, QStringLiteral("E"));
  EXPECT_EQ(q.moneda, QStringLiteral("PES"));
  EXPECT_EQ(q.ctz, 1.0);
  EXPECT_EQ(q.nroCmp, 0);
  EXPECT_EQ(q.codAut, 0);
  InicializarQRFE(q, true);
  EXPECT_EQ(q.ptoVta, 7);
  EXPECT_EQ(q.tipoCodAut, QStringLiteral("A"));
  // The company's CUIT as the requests send it: not a number gives the generic value.
  sCUIT = QStringLiteral("sin CUIT");
  InicializarQRFE(q, false);
  EXPECT_EQ(q.cuit, kCUITInvalido);
}

// Any code outside the table gives 1, the type of "FCA". Matching is exact: lower case "fcb" and
// "FCB " with a trailing space both count as unknown.
TEST_F(QRFEVenta, ElTipoDeComprobanteEsElDelPedidoDeCAE) {
  struct Caso {
    const char* codigo;
    int tipo;
  };
  const Caso casos[] = {{"FCA", 1},  {"FCB", 6}, {"FCC", 11}, {"FCM", 51}, {"NCA", 3},  {"NCB", 8}, {"NCC", 13},
                        {"NCM", 53}, {"TIQ", 1}, {"PSP", 1},  {"fcb", 1},  {"FCB ", 1}, {"", 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    TQRFE q;
    AsignarTipoComprobanteQRFE(q, QString::fromLatin1(c.codigo));
    EXPECT_EQ(q.tipoCmp, c.tipo);
    // The type is compared with the literal table and also with CbteTipoAFIP, so the QR and the
    // CAE request cannot drift apart without a failure here.
    EXPECT_EQ(q.tipoCmp, CbteTipoAFIP(QString::fromLatin1(c.codigo)));
  }
}

// A stored FCB reprinted on the ticket printer: its picture is the QR of the authority's address
// built from the sale's row (read back by zbarimg in decodificar_escpos.py, case
// reimpresion_fcb_qr_afip); the printer's own QR stores the same text.
TEST_F(QRFEVenta, UnaFCBGuardadaReimpresaLlevaElQRDeLaAutoridad) {
  // The hook must be in place before the ticket is built, since the golden ticket carries the
  // address it makes; TearDown takes it out again.
  InstalarGanchosFacturaElectronica();
  iTipo = 3;
  auto ventas = TablaQR({{"id", TTipoCampo::Texto},
                         {"idCliente", TTipoCampo::Texto},
                         {"fDocumento", TTipoCampo::Texto},
                         {"sCodVendedor", TTipoCampo::Texto},
                         {"rTotNeto", TTipoCampo::Flotante},
                         {"rTotBruto", TTipoCampo::Flotante},
                         {"CAE", TTipoCampo::Texto},
                         {"idPVCAEA", TTipoCampo::Texto},
                         {"idTipoDoc", TTipoCampo::Texto},
                         {"sDNI", TTipoCampo::Texto},
                         {"sCuit", TTipoCampo::Texto},
                         {"fQR", TTipoCampo::Texto},
                         {"idNumDoc", TTipoCampo::Texto}});
  auto items = TablaQR({{"rCantidad", TTipoCampo::Flotante},
                        {"rPrecioU", TTipoCampo::Texto},
                        {"rNeto", TTipoCampo::Flotante},
                        {"rDescuentos", TTipoCampo::Flotante},
                        {"rPromociones", TTipoCampo::Flotante},
                        {"rPorcIVA", TTipoCampo::Flotante},
                        {"rPorcDGR", TTipoCampo::Flotante},
                        {"rValorImpInterno", TTipoCampo::Flotante},
                        {"idProducto", TTipoCampo::Texto},
                        {"sProducto", TTipoCampo::Texto},
                        {"idPromocion", TTipoCampo::Texto},
                        {"rPorcOtrosImpuestos", TTipoCampo::Flotante}});
  auto clientes = TablaQR({{"id", TTipoCampo::Texto},
                           {"sRazonSocial", TTipoCampo::Texto},
                           {"sCodCliente", TTipoCampo::Texto},
                           {"sCondicionIVA", TTipoCampo::Texto},
                           {"sDocumento", TTipoCampo::Texto},
                           {"sCUIT", TTipoCampo::Texto},
                           {"sDomicilio", TTipoCampo::Texto},
                           {"sLocalidad", TTipoCampo::Texto},
                           {"sTelefono", TTipoCampo::Texto}});
  // The sellers, products and promotions tables are opened but stay empty, so the reprint has to
  // work without a match in them.
  auto vendedores =
      TablaQR({{"sCodVendedor", TTipoCampo::Texto}, {"sApellido", TTipoCampo::Texto}, {"sNombre", TTipoCampo::Texto}});
  auto productos = TablaQR({{"id", TTipoCampo::Texto}, {"sNombre", TTipoCampo::Texto}});
  auto promociones = TablaQR({{"id", TTipoCampo::Texto}, {"sLeyendaTicket", TTipoCampo::Texto}});
  clientes->AgregarFila({QStringLiteral("cli-1"), QStringLiteral("Lucia Ramos"), QStringLiteral("C0042"),
                         QStringLiteral("Consumidor Final"), QStringLiteral("30111222"), QString(),
                         QStringLiteral("Av. Siempre Viva 742"), QStringLiteral("Rosario"),
                         QStringLiteral("341-5550000")});
  clientes->First();
  // The figures agree with each other: two units at 550 make 1100, and 1100 / 1.21 is 909.0909 net
  // of 21 % tax. The "0" in idPVCAEA marks a sale without CAEA, which is why the address carries
  // type "E" and point of sale 3.
  ventas->AgregarFila({QStringLiteral("venta-1"), QStringLiteral("cli-1"), QStringLiteral("13/03/2025 18:45:30"),
                       QString(), 909.0909, 1100.0, QStringLiteral("75123456789012"), QStringLiteral("0"),
                       QStringLiteral("FCB"), QStringLiteral("30111222"), QString(), QStringLiteral("2025-03-13"),
                       QStringLiteral("1234")});
  // URLQRDeVenta receives just the table and reads its current row, so the cursor has to stand on
  // the sale.
  ventas->First();
  items->AgregarFila({2.0, QStringLiteral("550"), 909.0909, 0.0, 0.0, 21.0, 0.0, 0.0, QStringLiteral("p-1"),
                      QStringLiteral("TORTA DE RICOTA"), QVariant(), 0.0});
  items->First();

  EXPECT_EQ(URLQRDeVenta(*ventas), kUrlFCBGuardada);
  TArgumentosTicketGuardado a;
  a.TipoComprobante = QStringLiteral("FCB");
  a.NumeroComprobante = 1234;
  a.Impresora = Impresora;
  a.CAE = QStringLiteral("75123456789012");
  a.CAEFchVto = QStringLiteral("20250323");
  // The struct holds plain pointers; the tables stay owned by the unique_ptrs above, which must
  // outlive both ticket calls.
  const TDatosTicketGuardado d{ventas.get(),     items.get(),     clientes.get(),
                               vendedores.get(), productos.get(), promociones.get()};
  const QByteArray ticket = ArmarTicketGuardado(a, d).join();
  EXPECT_FALSE(ticket.contains(kUrlFCBGuardada.toLatin1()));  // a picture, not text
  CompararConDorado(QStringLiteral("reimpresion_fcb_qr_afip"), ticket);
  // With this setting the printer draws the QR itself, so the address now travels in the job as
  // readable bytes, the opposite of the check above.
  ImprimirBarCode = 1;
  EXPECT_TRUE(ArmarTicketGuardado(a, d).join().contains(kUrlFCBGuardada.toLatin1()));

  // Stored under a CAEA: "A" and the CAEA point of sale.
  ventas->Edit();
  ventas->FieldByName(QStringLiteral("idPVCAEA")).SetAsString(QStringLiteral("7"));
  ventas->Post();
  const TQRFE caea = QRFEDeVenta(*ventas);
  EXPECT_EQ(caea.tipoCodAut, QStringLiteral("A"));
  EXPECT_EQ(caea.ptoVta, 7);
  // A stored receiver with no usable number reaches the reprint's caller as its kind.
  ventas->Edit();
  // Three digits with an empty sCuit match no receiver rule, as in the "DNI de tres" row of the
  // first test.
  ventas->FieldByName(QStringLiteral("sDNI")).SetAsString(QStringLiteral("123"));
  ventas->Post();
  EXPECT_THROW(URLQRDeVenta(*ventas), EErrorCliente);
}
