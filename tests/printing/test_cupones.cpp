// Coupons, test pages and the drawer job, sent to the IPP sample printer and to the spooler.
#include "data/globales.h"
#include "data/reloj.h"
#include "data/globales_utilidades.h"
#include "data/globales_impresion.h"
#include "platform/json.h"
#include "checkout/ucobrarventa.h"
#include "printing/ucupones.h"
#include "printing/uescpos.h"
#include "printing/utcpprinter.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/candado_programa.h"
#include "tests/support/documentos_prueba.h"
#include "tests/support/impresoras_prueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The coupon files live in the program's folder: a test holds their lock from its set-up to its
// tear-down.
class Cupones : public EntornoDocumentos {
public:
  // The lock is taken before anything touches the coupon files, so a test that holds the same lock
  // can't find its files deleted or replaced halfway.
  void SetUp() override {
    m_candado = std::make_unique<TCandadoCarpetaPrograma>(QStringLiteral("cupones.lock"));
    ASSERT_TRUE(m_candado->Tomado());
    EntornoDocumentos::SetUp();
    // Leftover files would be picked up as real coupons, so each test starts with none and writes
    // just the ones it needs.
    for (const char* a : {"cupon.txt", "cupon.png", "cuponfav.txt", "cuponfav.png"}) QFile::remove(Programa(a));
  }
  // The order matters: the text provider is global and is emptied for the next test, pending
  // network jobs get up to five seconds before the base tears down, and the lock goes last, once
  // the files are gone.
  void TearDown() override {
    for (const char* a : {"cupon.txt", "cupon.png", "cuponfav.txt", "cuponfav.png"}) QFile::remove(Programa(a));
    InstalarTextoCuponMercadoPago({});
    TTCPPrinter::EsperarTodos(5000);
    EntornoDocumentos::TearDown();
    m_candado.reset();
  }
  std::unique_ptr<TCandadoCarpetaPrograma> m_candado;
  static QString Programa(const char* a) { return CarpetaPrograma() + QStringLiteral("/") + QString::fromLatin1(a); }
  // The ASSERT leaves this helper, not the calling test. The file is flushed and closed when f
  // goes out of scope, so a caller can print right after the call.
  static void Escribir(const char* a, const QByteArray& b) {
    QFile f(Programa(a));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
  }
  static void Imagen(const char* a) {
    QImage i(4, 4, QImage::Format_RGBA8888);
    i.fill(Qt::black);
    ASSERT_TRUE(i.save(Programa(a), "PNG"));
  }
  static QStringList TrabajosRed() { return QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name); }
  // A spooler job is a JSON file whose "data" field carries the printer bytes in base64; decoding
  // it lets a test compare exactly what the printer would get.
  static QByteArray DatosRed(const QString& archivo) {
    QFile f(CarpetaSpooler() + archivo);
    (void)f.open(QIODevice::ReadOnly);
    TJsonDocumento d;
    (void)JsonParsear(f.readAll(), d);
    return QByteArray::fromBase64(JsonTexto(d, "data").toLatin1());
  }
};

// Each golden file is made with just one of the two files on disk, so it shows what that file adds
// alone. With neither favourite file present the job is an empty list.
TEST_F(Cupones, ImagenSinCorteTextoConCorte) {
  Imagen("cupon.png");
  CompararConDorado(QStringLiteral("cupon_solo_imagen"), ArmarCupon(QStringLiteral("cupon.png"), QStringLiteral("cupon.txt")).join());
  QFile::remove(Programa("cupon.png"));
  Escribir("cupon.txt", "2x1 los martes\nPresentando este cupon\n");
  CompararConDorado(QStringLiteral("cupon_solo_texto"), ArmarCupon(QStringLiteral("cupon.png"), QStringLiteral("cupon.txt")).join());
  EXPECT_TRUE(ArmarCupon(QStringLiteral("cuponfav.png"), QStringLiteral("cuponfav.txt")).isEmpty());
}

// Two rows carry the favourite product, yet one job is expected: the coupon goes by sale, not by
// row.
TEST_F(Cupones, ElCuponFavoritoSaleUnaVezPorVenta) {
  AbrirBaseGlobal();
  Ejecutar(QStringLiteral("CREATE TABLE Productos (id varchar(40), bFavorito varchar(1))"));
  Ejecutar(QStringLiteral("INSERT INTO Productos VALUES ('fav-1','T'), ('comun','F')"));
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  Escribir("cuponfav.txt", "Gracias por tu favorito\n");
  TLinea a = Renglon(QStringLiteral("Favorito"), 1, 10, 10, 8);
  a.idProducto = QStringLiteral("fav-1");
  AgregarLinea(a);
  AgregarLinea(a);
  TLinea b = Renglon(QStringLiteral("Comun"), 1, 10, 10, 8);
  // The apostrophe would close an SQL literal early if the id were pasted in as it is. No row of
  // Productos has this id, so the line counts as not favourite.
  b.idProducto = QStringLiteral("com'un");
  AgregarLinea(b);
  ImprimirCuponFavoritos(red.Host(), Renglones.get());
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  ASSERT_EQ(TrabajosRed().size(), 1);
  // The file's bare LF comes out as CR LF, and the cut follows the text.
  EXPECT_EQ(DatosRed(TrabajosRed()[0]), QByteArray("Gracias por tu favorito\r\n") + EscPos::Corte);
  // The second sale has only the ordinary product. The first job is still in the folder, so an
  // unchanged count of 1 means nothing was added.
  Renglones->EmptyTable();
  AgregarLinea(b);
  ImprimirCuponFavoritos(red.Host(), Renglones.get());
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  EXPECT_EQ(TrabajosRed().size(), 1);
}

TEST_F(Cupones, CajonEnRedEsUnTrabajoDeOchoBytes) {
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  AbrirCajonESCPOS(red.Host());
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  ASSERT_EQ(TrabajosRed().size(), 1);
  // The length is given because the data holds zero bytes: without it the array would end before
  // the third byte.
  EXPECT_EQ(DatosRed(TrabajosRed()[0]), QByteArray("\x1b\x70\x00\x19\x3f\x0d\x0a\x00", 8));
  AbrirCajonESCPOS(rsninguna);
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  EXPECT_EQ(TrabajosRed().size(), 1);
}

TEST_F(Cupones, PruebasEnLaImpresoraInstalada) {
  TImpresoraIPPPrueba ticket(QStringLiteral("TicketPrueba"));
  ImprimirPruebaESCPOS(ticket.Nombre());
  ImprimirPruebaTSPL(QStringLiteral("NoInstalada"));  // prints nothing
  // A pause that returns at once keeps the label from slowing the test; the real one is put back
  // right after.
  EstablecerPausa([](int) {});
  ImprimirPruebaTSPL(ticket.Nombre());
  RestablecerPausa();
  const QStringList trabajos = ticket.EsperarTrabajos(2, 20000);
  // Must stop here on a mismatch, since both entries are indexed below: the ESC/POS page was sent
  // first and the label second.
  ASSERT_EQ(trabajos.size(), 2);
  const QByteArray prueba = ticket.Contenido(trabajos[0]);
  EXPECT_EQ(prueba, ArmarPruebaESCPOS().join());
  EXPECT_TRUE(prueba.contains("Razon Social: Panaderia La Espiga SRL"));
  EXPECT_FALSE(prueba.contains("CUIT"));
  EXPECT_FALSE(prueba.contains("\x1b\x74"));
  EXPECT_TRUE(ticket.Contenido(trabajos[1]).startsWith("SIZE 80 mm,24 mm\r\nCLS\r\n"));
  EXPECT_TRUE(ticket.Contenido(trabajos[1]).endsWith("PRINT 1,1\r\n"));
}

TEST_F(Cupones, CuponDeMercadoPagoPorElTextoDelProveedor) {
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  ImprimirCuponMercadoPago(QStringLiteral("123"), red.Host(), nullptr, false);  // no provider: nothing
  // Only id 123 has a text. The empty string for any other id stands for a failure, which must not
  // produce a blank coupon.
  InstalarTextoCuponMercadoPago([](const QString& id) {
    return id == QStringLiteral("123") ? QStringLiteral("Pago 123 aprobado\r\nTotal $ 750,00\r\n") : QString();
  });
  ImprimirCuponMercadoPago(QStringLiteral("999"), red.Host(), nullptr, false);  // a failed token: nothing
  // Keeps each caption in order, so the test can see both the message and its clearing afterwards.
  struct TEtiqueta : IEtiquetaEstado {
    QStringList textos;
    void SetCaption(const QString& t) override { textos << t; }
  } etiqueta;
  ImprimirCuponMercadoPago(QStringLiteral("123"), red.Host(), &etiqueta, false);
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  // Of the three calls so far only the last had both a provider and a text, hence one job.
  ASSERT_EQ(TrabajosRed().size(), 1);
  const QByteArray datos = DatosRed(TrabajosRed()[0]);
  EXPECT_TRUE(datos.contains("CUPON DE PAGO\r\n"));
  // The provider's text keeps its own line ends and is followed directly by the GS V cut command,
  // with no extra line between.
  EXPECT_TRUE(datos.contains("Pago 123 aprobado\r\nTotal $ 750,00\r\n\x1d\x56\x42"));
  EXPECT_EQ(etiqueta.textos, (QStringList{QStringLiteral("Imprimiendo Cupon"), QString()}));
}

}  // namespace
