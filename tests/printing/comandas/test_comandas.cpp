// The kitchen orders of stored orders: bookkeeping, routing, failures, header and locks, over a
// real database, with the network jobs read from the spooler folder.
#include "data/globales.h"
#include "data/globales_carpetas.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "printing/uescpos.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "printing/uformatopascal.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/comandas_prueba.h"
#include "tests/support/impresoras_prueba.h"

#include <QDir>

#include <QFile>
#include <atomic>
#include <thread>

namespace {

// Builds an expected ticket fragment with the Pascal-style formatter, then converts it to Latin-1,
// one byte per character, because it is compared with raw printer bytes.
QByteArray F(const QString& Patron, const QVariantList& v) { return FormatoPascal(Patron, v).toLatin1(); }

// Each test starts with network printer 2, one product routed to it and one open order at table 5.
// Tests add items, call Imprimir or Correr, then check the jobs sent and the quantities booked in
// the database.
class Comandas : public EntornoComandas {
public:
  void SetUp() override {
    EntornoComandas::SetUp();
    ComanderaDeRed(2);
    idMila = CrearProducto(QStringLiteral("1"), QStringLiteral("Milanesa"), 2);
    // The product was written straight to the database, so the loaded data has to be refreshed
    // before a run can route it. Tests that add products, families or sellers do the same.
    Recargar();
    pedido = CrearPedido({QString(), 5, QString(), QString(), QString(), QString(), 0});
  }
  // The item, its booking and the one job of printer 2 after a run.
  QByteArray Correr(int Mesa = 5) {
    // Returns empty bytes when nothing was sent, and "<otro>" when there are several jobs or the
    // one job went to another host, so a misrouted ticket fails the checks instead of being read
    // as the right one. Repeated calls rely on Trabajos handing over just the jobs since the last
    // time it was read.
    Imprimir(Mesa);
    const auto t = Trabajos();
    return t.size() == 1 && t[0].Host == HostComandera(2) ? t[0].Datos : QByteArray(t.empty() ? "" : "<otro>");
  }
  QString idMila, pedido;
};

TEST_F(Comandas, CadaUnidadLlegaUnaVezALaCocina) {
  // The last two numbers are the quantity ordered and the quantity already printed. A run prints
  // the difference between them and then books the new total in iCantidadImpreso.
  const QString item = CrearItem(pedido, Item(1, idMila, QStringLiteral("Milanesa"), 2, 0));
  // 2 ordered, none printed: the whole quantity, padded to 30, booked 2.
  const QByteArray primero = Correr();
  EXPECT_TRUE(primero.contains(F(QStringLiteral("%.2f X %-30s"), {2.0, QStringLiteral("Milanesa")}) + "\r\n"));
  EXPECT_EQ(ValorItem(item, QStringLiteral("iCantidadImpreso")), 2.0);
  CompararConDorado(QStringLiteral("comanda_mesa"), primero);
  // Nothing new: nothing printed.
  EXPECT_EQ(Correr(), QByteArray(""));
  // Raised to 3: the difference.
  Ejecutar(QStringLiteral("UPDATE PedidosItems SET rCantidad = 3 WHERE id = ") + QuotedStr(item));
  EXPECT_TRUE(Correr().contains(F(QStringLiteral("%.2f X %-30s"), {1.0, QStringLiteral("Milanesa")})));
  EXPECT_EQ(ValorItem(item, QStringLiteral("iCantidadImpreso")), 3.0);
  // Lowered to 1 and confirmed: the cancellation, booked 1.
  Ejecutar(QStringLiteral("UPDATE PedidosItems SET rCantidad = 1 WHERE id = ") + QuotedStr(item));
  const QByteArray cancelado = Correr();
  // 3 printed less 1 ordered leaves 2 to cancel: the quantity column shows it as positive, and the
  // minus sign appears in the text that takes the place of the name.
  EXPECT_TRUE(cancelado.contains(
      F(QStringLiteral("%.2f X %-30s"), {2.0, QStringLiteral("Se canceló el pedido de ") + FormatearImporte(-2) +
                                                 QStringLiteral(" Milanesa")}).replace("\xc3\xb3", "\xf3")))
      << cancelado.toStdString();
  // Three runs so far and one question: only lowering a printed quantity asks. No answer was
  // queued, and the question counted as confirmed.
  ASSERT_EQ(Preguntas.size(), 1u);
  EXPECT_EQ(Preguntas[0].Titulo, QStringLiteral("Comanda"));
  EXPECT_EQ(Preguntas[0].Botones, TJuegoBotones::OkCancelar);
  // The text names three quantities: 3 already printed, 2 to be cancelled and 3 again as the value
  // that Cancel restores.
  EXPECT_EQ(Preguntas[0].Texto, QStringLiteral("Milanesa ya esta impreso por 3 unidades y se podría estar preparando en la "
                                               "cocina.\r\n* Haga click en OK para imprimir la cancelación de ") +
                                    FormatearImporte(2) +
                                    QStringLiteral(" unidades del producto.\r\n* Haga clic en Cancelar para volver las "
                                                   "unidades del producto vendidas a 3."));
  EXPECT_EQ(ValorItem(item, QStringLiteral("iCantidadImpreso")), 1.0);
  // Printed 3, ordered 1 again, and Cancel: nothing printed, the order goes back to 3.
  Ejecutar(QStringLiteral("UPDATE PedidosItems SET rCantidad = 1, iCantidadImpreso = 3 WHERE id = ") + QuotedStr(item));
  Respuestas = {TBoton::Cancelar};
  EXPECT_EQ(Correr(), QByteArray(""));
  // Cancel corrects the order rather than the booking, so both stand at 3 and the next run finds
  // no difference to ask about.
  EXPECT_EQ(ValorItem(item, QStringLiteral("rCantidad")), 3.0);
  EXPECT_EQ(ValorItem(item, QStringLiteral("iCantidadImpreso")), 3.0);
  // Within the 0.1 tolerance: nothing printed or booked.
  Ejecutar(QStringLiteral("UPDATE PedidosItems SET rCantidad = 3.05 WHERE id = ") + QuotedStr(item));
  // 3.05 less 3 is 0.05, below the tolerance, so rounding in a quantity does not send a ticket to
  // the kitchen.
  EXPECT_EQ(Correr(), QByteArray(""));
  EXPECT_EQ(ValorItem(item, QStringLiteral("iCantidadImpreso")), 3.0);
  // The three jobs are the first order, the added unit and the cancellation; the runs that printed
  // nothing add no pause.
  EXPECT_EQ(Pausas, std::vector<int>(3, 50));  // one per network job
}

// The jobs reach the printers: the network one through the spooler to a raw listener on its port
// 9100, the installed one as a raw job of its own title.
TEST_F(Comandas, LasComandasLleganALasImpresoras) {
  TImpresoraRedPrueba red;
  TImpresoraIPPPrueba cocina(QStringLiteral("Cocina3"));
  // Both printers set here replace the one from SetUp; the network one has to be in the list of
  // known printers and assigned as printer 2.
  Impresoras = {red.Host()};
  Comandera2 = red.Host();
  Comandera3 = cocina.Nombre();
  // Tags 2 and 3 send the one item to both printers, which is what allows the two contents to be
  // compared at the end.
  CrearItem(pedido, Item(1, CrearProducto(QStringLiteral("23"), QStringLiteral("Bife"), 2, 3), QStringLiteral("Bife"), 1));
  Recargar();
  Imprimir(5);
  // Jobs are written in the background, so the folder can be counted only once they have finished.
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(10000));
  const QStringList archivos = QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name);
  ASSERT_EQ(archivos.size(), 1);
  // The cast to qint64 comes before the shift because 1 << 40 would overflow a 32-bit int.
  TSpooler spooler(TAvisosSpooler{}, [] { return qint64(1) << 40; });
  // entryList returns bare file names, so the folder goes in front again; this works as long as
  // CarpetaSpooler ends in a separator.
  spooler.Print(CarpetaSpooler() + archivos[0]);
  const QList<QByteArray> recibidos = red.EsperarRecibidos(1);
  ASSERT_EQ(recibidos.size(), 1);
  const QStringList locales = cocina.EsperarTrabajos(1);
  ASSERT_EQ(locales.size(), 1);
  EXPECT_TRUE(locales[0].contains(QStringLiteral("mostrova_-_impresion_comanda"))) << locales[0].toStdString();
  // The same entries on both printers.
  EXPECT_EQ(cocina.Contenido(locales[0]), recibidos[0]);
  EXPECT_TRUE(recibidos[0].contains("Bife"));
}

TEST_F(Comandas, VersionAnteriorMarcaElItemYNoLoVuelveAImprimir) {
  // With this parameter version an item is tracked by the yes/no flag bImpreso instead of by
  // printed quantity.
  VersionParametros = 34;
  // One item already flagged as printed and one not, so a single run shows that the first is
  // skipped and the second is sent.
  TItem a = Item(1, idMila, QStringLiteral("Milanesa"), 2), b = Item(2, idMila, QStringLiteral("Pizza (grande)"), 1);
  a.bImpreso = QStringLiteral("T");
  b.bImpreso = QStringLiteral("F");
  const QString hecho = CrearItem(pedido, a);
  const QString nuevo = CrearItem(pedido, b);
  const QByteArray datos = Correr();
  EXPECT_FALSE(datos.contains("Milanesa"));
  // The full form: four decimals, bold before "(" and off before ")".
  EXPECT_TRUE(datos.contains(F(QStringLiteral("%.4f X "), {1.0}) + "Pizza \x1b\x45\x01(grande\x1b\x45\x00)"))
      << datos.toStdString();
  EXPECT_EQ(TextoItem(nuevo, QStringLiteral("bImpreso")), QStringLiteral("T"));
  // Under the flag a change of quantity does not matter: the item is marked as printed, so raising
  // it to 9 sends nothing, and the other item was flagged by the previous run.
  Ejecutar(QStringLiteral("UPDATE PedidosItems SET rCantidad = 9 WHERE id = ") + QuotedStr(hecho));
  EXPECT_EQ(Correr(), QByteArray(""));
}

TEST_F(Comandas, UnPedidoEnLineaConComillaEnElIdSeEncuentraYSeRegistra) {
  // The order has no table, so it is found by its id alone. The apostrophe is in both the order id
  // and the item id, so the lookup and the booking each have to quote it correctly.
  const QString id = CrearPedido({QStringLiteral("pya'77"), 0, QStringLiteral("Ana"), QString(), QString(), QString(), 2});
  TItem i = Item(1, idMila, QStringLiteral("Milanesa"), 1);
  i.id = QStringLiteral("pya'77-1");
  const QString item = CrearItem(id, i);
  Imprimir(0, id);
  const auto t = Trabajos();
  ASSERT_EQ(t.size(), 1u);
  // Without a table the title is plain "Comanda"; orders at a table carry its number, as in
  // "Comanda mesa 5".
  EXPECT_EQ(t[0].Contenido, QStringLiteral("Comanda"));
  EXPECT_TRUE(t[0].Datos.contains("NOMBRE: Ana\r\n"));
  EXPECT_EQ(ValorItem(item, QStringLiteral("iCantidadImpreso")), 1.0);
  Imprimir(0, QStringLiteral("no existe' OR '1'='1"));  // matches nothing
  EXPECT_TRUE(Trabajos().empty());
}

TEST_F(Comandas, LasEtiquetasEligenLaComandera) {
  // Printer 2 comes from SetUp; with these three every printer from 2 to 5 exists, and a missing
  // ticket can only be due to routing.
  for (int n : {3, 4, 5}) ComanderaDeRed(n);
  CrearFamilia(QStringLiteral("fam-3"), 3);
  // The product's own tags decide first: 2 and 5 print on both. With tag 0 and second tag -1 the
  // family decides, so "03" goes to 3 through fam-3, while a second tag of 0 means no printer. An
  // unknown family or tag 12 also leads nowhere, without raising an error.
  const struct {
    const char* codigo;
    int tag, tag2;
    const char* familia;
    std::vector<int> comanderas;
  } casos[] = {{"22", 2, 2, "fam-0", {2}},        {"25", 2, 5, "fam-0", {2, 5}}, {"03", 0, -1, "fam-3", {3}},
               {"04", 0, 4, "fam-0", {4}},        {"00", 0, 0, "fam-0", {}},     {"0x", 0, -1, "no-existe", {}},
               {"99", 12, 0, "fam-0", {}}};
  int linea = 0;
  std::vector<QString> items;
  for (const auto& c : casos)
    items.push_back(CrearItem(pedido, Item(++linea,
                                           CrearProducto(QString::fromLatin1(c.codigo), QStringLiteral("Plato ") + QString::fromLatin1(c.codigo),
                                                         c.tag, c.tag2, QString::fromLatin1(c.familia)),
                                           QStringLiteral("Plato ") + QString::fromLatin1(c.codigo), 1)));
  Recargar();
  Imprimir(5);
  const auto t = Trabajos();
  for (size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(casos[i].codigo);
    // The codes are all different and two characters long, so no dish name can be found inside
    // another one's line.
    const QByteArray linea = "Plato " + QByteArray(casos[i].codigo);
    for (int n = 2; n <= 5; ++n) {
      const auto de = De(t, HostComandera(n));
      // Looks at the first job of each printer; the counts after the loop confirm that printers 2
      // and 5 have no second one.
      const bool esta = !de.empty() && de[0].Datos.contains(linea);
      const bool debe = std::find(casos[i].comanderas.begin(), casos[i].comanderas.end(), n) != casos[i].comanderas.end();
      EXPECT_EQ(esta, debe) << "comandera " << n;
    }
    // An item printed on two printers is still booked once, as 1 and not 2, and one with no
    // printer stays at 0.
    EXPECT_EQ(ValorItem(items[i], QStringLiteral("iCantidadImpreso")), casos[i].comanderas.empty() ? 0.0 : 1.0);
  }
  // One job per printer; 2 and 5 carry the same entries for the product of both.
  EXPECT_EQ(De(t, HostComandera(2)).size(), 1u);
  EXPECT_EQ(De(t, HostComandera(5)).size(), 1u);
}

TEST_F(Comandas, AdicionalesOpcionesYComentarios) {
  // The add-on and the option's product have tag 0, so no printer is assigned to them; they reach
  // the kitchen because the item they belong to does.
  const QString queso = CrearProducto(QStringLiteral("7"), QStringLiteral("Extra queso"), 0);
  const QString opcion = CrearOpcion(CrearProducto(QStringLiteral("8"), QStringLiteral("Punto medio"), 0));
  Recargar();
  CrearItem(pedido, Item(1, idMila, QStringLiteral("Milanesa"), 1, 0, QStringLiteral("sin sal")));
  TItem extra = Item(2, queso, QStringLiteral("Extra queso"), 1);
  extra.EsAdicional = QStringLiteral("T");
  extra.RenglonPadre = QStringLiteral("1");
  CrearItem(pedido, extra);
  CrearComponente(pedido, 1, opcion);
  // The comment repeats what the name already says in brackets, so it must not be printed a second
  // time below the item.
  CrearItem(pedido, Item(3, idMila, QStringLiteral("Pizza (grande)"), 2, 0, QStringLiteral("grande")));
  const QByteArray datos = Correr();
  // The comment under its line; the add-on and the option in bold under their item, never alone.
  EXPECT_TRUE(datos.contains(F(QStringLiteral("%.2f X %-30s"), {1.0, QStringLiteral("Milanesa")}) + "\r\n" +
                             F(QStringLiteral("      %-30s"), {QStringLiteral("sin sal")}) + "\r\n\x1b\x45\x01" +
                             "    +Extra queso\r\n    *Punto medio\r\n\x1b\x45\x00"))
      << datos.toStdString();
  // The add-on is an order item too; a count of 1 shows that it is printed with its parent and
  // skipped when its own turn comes.
  EXPECT_EQ(datos.count("Extra queso"), 1);
  // The added-quantity form: bold on before "(" and off after ")"; the comment already in the name.
  EXPECT_TRUE(datos.contains("Pizza \x1b\x45\x01(grande)\x1b\x45\x00"));
  EXPECT_FALSE(datos.contains(F(QStringLiteral("      %-30s"), {QStringLiteral("grande")})));
}

TEST_F(Comandas, UnaComanderaQueFaltaNoPierdeNada) {
  // Printer 5 has no name at all, while an item is routed to it.
  Comandera5.clear();
  const QString cinco = CrearProducto(QStringLiteral("5"), QStringLiteral("Cerveza"), 5);
  Recargar();
  const QString de2 = CrearItem(pedido, Item(1, idMila, QStringLiteral("Milanesa"), 1, 0));
  const QString de5 = CrearItem(pedido, Item(2, cinco, QStringLiteral("Cerveza"), 1, 0));
  try {
    // The error is raised, yet the jobs for the other printers have gone out and been booked, as
    // the checks below show. ADD_FAILURE is reached only if nothing is thrown.
    Imprimir(5);
    ADD_FAILURE() << "sin error";
  } catch (const std::exception& e) {
    EXPECT_EQ(MensajeDe(e), QStringLiteral("No se encuentra la Comandera 5"));
  }
  auto t = Trabajos();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].Host, HostComandera(2));
  EXPECT_EQ(ValorItem(de2, QStringLiteral("iCantidadImpreso")), 1.0);
  // The unsent item stays at 0, and that is what makes the next run pick it up again.
  EXPECT_EQ(ValorItem(de5, QStringLiteral("iCantidadImpreso")), 0.0);
  // The exception must not leave the flag set or the lock taken, or the second run below could not
  // go ahead. A tryLock that succeeds holds the lock, so it is released at once.
  EXPECT_FALSE(ImprimiendoComanda);
  EXPECT_TRUE(CriticalSectionImpresionCocina.tryLock());
  CriticalSectionImpresionCocina.unlock();
  // Once it is set, the next run prints only what printer 5 lacked.
  ComanderaDeRed(5);
  Imprimir(5);
  t = Trabajos();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].Host, HostComandera(5));
  EXPECT_TRUE(t[0].Datos.contains("Cerveza") && !t[0].Datos.contains("Milanesa"));
  EXPECT_EQ(ValorItem(de5, QStringLiteral("iCantidadImpreso")), 1.0);
}

TEST_F(Comandas, ConLaPantallaDeCocinaLaComanderaQueFaltaNoEsError) {
  // With the kitchen screen on, a printer that is missing is skipped instead of stopping the run
  // with an error.
  UsarKVS = true;
  // The printer has a name this time, but it is not in the list of installed ones.
  Comandera5 = QStringLiteral("NoInstalada");
  ImprimirCopiaDeComandas = true;
  ComanderaCopia = HostComandera(9);
  // The copy printer has to be a known printer as well.
  Impresoras << HostComandera(9);
  const QString cinco = CrearProducto(QStringLiteral("5"), QStringLiteral("Cerveza"), 5);
  Recargar();
  CrearItem(pedido, Item(1, idMila, QStringLiteral("Milanesa"), 1, 0));
  const QString de5 = CrearItem(pedido, Item(2, cinco, QStringLiteral("Cerveza"), 1, 0));
  EXPECT_NO_THROW(Imprimir(5));
  const auto t = Trabajos();
  // Printer 2's job and its copy; printer 5 has no job of its own, only the copy.
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(De(t, HostComandera(2)).size(), 1u);
  const auto copias = De(t, HostComandera(9));
  // One copy per kitchen printer, including the absent one, so with printer 2's own job the total
  // is three.
  ASSERT_EQ(copias.size(), 2u);
  // A copy is the original ticket byte for byte behind a heading line.
  EXPECT_EQ(copias[0].Datos, "COPIA\r\n" + De(t, HostComandera(2))[0].Datos);
  EXPECT_TRUE(copias[1].Datos.startsWith("COPIA\r\n") && copias[1].Datos.contains("Cerveza"));
  EXPECT_EQ(copias[0].Contenido, QStringLiteral("Comanda mesa 5"));
  // The item counts as sent although no job of its own was printed, so it does not come back on
  // every run.
  EXPECT_EQ(ValorItem(de5, QStringLiteral("iCantidadImpreso")), 1.0);
}

TEST_F(Comandas, EncabezadoDeUnaVentaDeMostrador) {
  // No tables: this sale is identified by customer name and receipt number instead of a table.
  iCantidadDeMesas = 0;
  // Spaces and capitals are deliberate: the country still has to be recognised, and for Argentina
  // the ticket adds the line saying that it is not an invoice.
  sPais = QStringLiteral(" ARGENTINA ");
  HacerSonidoEnLaComandera = true;
  CrearVendedor(QStringLiteral("V1"), QStringLiteral("Gomez"), QStringLiteral("Ana"));
  Recargar();
  const QString id = CrearPedido({QStringLiteral("gral-1"), 0, QStringLiteral("Otro nombre"), QStringLiteral("Sin cebolla"),
                                  QStringLiteral("V1"), QStringLiteral("Mitre 55"), 0});
  CrearItem(id, Item(1, idMila, QStringLiteral("Milanesa"), 1, 0));
  // The last receipt belongs to this same order id, so its number and customer name are the ones
  // printed, and the name stored in the order is left out.
  Ultima = {QStringLiteral("FCB"), 1234, QStringLiteral("Juan"), id};
  Imprimir(0, id);
  const auto t = Trabajos();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].Contenido, QStringLiteral("Comanda"));
  const QByteArray& d = t[0].Datos;
  EXPECT_TRUE(d.contains("Vendedor : Gomez, Ana\r\n"));
  // The receipt number 1234 is padded to eight digits.
  EXPECT_TRUE(d.contains("NUMERO: 0001-00001234\r\n"));
  // The pick-up block is centred, double width and bold. B34 is the letter of receipt type FCB
  // followed by the last two digits of 1234.
  EXPECT_TRUE(d.contains("\x1b\x61\x31\x1d\x21\x10\x1b\x45\x01NUMERO: B34\r\nNOMBRE: Juan\r\n\x1d\x21\x00"));
  EXPECT_FALSE(d.contains("Otro nombre"));
  EXPECT_TRUE(d.contains("OBSERVACIONES: Sin cebolla\r\n"));
  EXPECT_TRUE(d.contains("NO VALIDO COMO FACTURA"));
  // The ticket ends with the sound command and then the paper cut, in that order.
  EXPECT_TRUE(d.endsWith(QByteArray("\x1b\x42\x04\x01\r\n\x1d\x56\x42\r\n", 11)));
  CompararConDorado(QStringLiteral("comanda_mostrador"), d);
}

TEST_F(Comandas, CodigoDeRetiro) {
  // The code is the third letter of an invoice or credit note type plus the number modulo 100,
  // without padding: NCM 7 gives M7 and 1234 gives 34. PSP puts a space in place of the letter,
  // and an unknown type gives the digits alone.
  const struct {
    const char* tipo;
    qint64 numero;
    const char* codigo;
  } casos[] = {{"FCA", 5, "A5"}, {"FCB", 1234, "B34"}, {"PSP", 1234, " 34"}, {"NCM", 7, "M7"}, {"XYZ", 1234, "34"},
               {"NCC", 10, "C10"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    EXPECT_EQ(CodigoRetiroComanda(QString::fromLatin1(c.tipo), c.numero), QString::fromLatin1(c.codigo));
  }
}

TEST_F(Comandas, MeseroSoloConVariosVendedoresYElRegistroDeMesas) {
  // A country other than Argentina, so the line about not being an invoice has to be missing
  // below.
  sPais = QStringLiteral("Uruguay");
  ImprimirDireccionEnComanda = true;
  // No WHERE is needed here or in the updates below, because the order from SetUp is the only one
  // in the table.
  Ejecutar(QStringLiteral("UPDATE Pedidos SET sDomicilio = 'Mitre 55'"));
  CrearVendedor(QStringLiteral("V1"), QStringLiteral("Gomez"), QStringLiteral("Ana"));
  Recargar();
  Ejecutar(QStringLiteral("UPDATE Pedidos SET sCodVendedor = 'V1'"));
  // ESC @ is the printer's reset command; passed through from a product name, it would undo the
  // formatting of the ticket.
  CrearItem(pedido, Item(1, idMila, QStringLiteral("Mila\x1b\x40nesa"), 1, 0));
  DebugMesas = true;
  QByteArray d = Correr();
  // The order has a seller, but with just one registered the line would tell the kitchen nothing
  // new.
  EXPECT_FALSE(d.contains("MESERO"));
  EXPECT_TRUE(d.contains("MESA : 5\r\nDOMICILIO : Mitre 55\x1b\x61\x31- - - -"));
  EXPECT_FALSE(d.contains("NO VALIDO"));
  // The ESC of the name never reaches the printer.
  EXPECT_TRUE(d.contains("Mila@nesa"));
  EXPECT_FALSE(d.contains("\x1b\x40"));
  // With DebugMesas on, the run writes to a log named after the table number.
  QFile log(CarpetaLog() + QStringLiteral("5.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray registro = log.readAll();
  // The log holds the cleaned text too, with no control bytes in it.
  EXPECT_TRUE(registro.contains("IMPRESION COMANDA") && registro.contains("Mila@nesa") && !registro.contains('\x1b'));
  DebugMesas = false;
  // Two sellers: the waiter line; a seller not found: no line, logged.
  CrearVendedor(QStringLiteral("V2"), QStringLiteral("Perez"), QStringLiteral("Luis"));
  Recargar();
  // One more unit each time, as a run with no difference in quantity would print no ticket to look
  // at.
  Ejecutar(QStringLiteral("UPDATE PedidosItems SET rCantidad = 2"));
  d = Correr();
  EXPECT_TRUE(d.contains("MESERO : Gomez, Ana\r\nMESA : 5\r\n"));
  Ejecutar(QStringLiteral("UPDATE Pedidos SET sCodVendedor = 'V9'"));
  Ejecutar(QStringLiteral("UPDATE PedidosItems SET rCantidad = 3"));
  d = Correr();
  EXPECT_FALSE(d.contains("MESERO"));
  // A missing seller does not stop the ticket: the waiter line is dropped and the code that was
  // not found goes to the log.
  EXPECT_TRUE(m_canal[0]->Contiene(QStringLiteral("Al Imprimir comanda no se encuentra el vendedor sCodVendedor=V9")));
}

TEST_F(Comandas, DuranteLaPreguntaNadaMasImprimeNiEscribePedidos) {
  // 3 printed and 1 ordered makes the run ask; the second item is new and has to wait until the
  // answer.
  const QString item = CrearItem(pedido, Item(1, idMila, QStringLiteral("Milanesa"), 1, 3));
  const QString otro = CrearItem(pedido, Item(2, idMila, QStringLiteral("Otra"), 1, 0));
  // Starts as true so that the check after the run passes only if the thread really tried the lock
  // and was refused.
  std::atomic<bool> otroHiloEntro{true};
  // Runs while the question is open, in the middle of the outer Imprimir, which is the moment when
  // other work could interfere.
  AlPreguntar = [&](const TSolicitudMensaje&) {
    // A nested run (the 30-second check) does nothing.
    Imprimir(5);
    EXPECT_TRUE(Trabajos().empty());
    EXPECT_EQ(ValorItem(otro, QStringLiteral("iCantidadImpreso")), 0.0);
    // Another thread (an HTTP connection) cannot take the orders lock until the answer.
    std::thread hilo([&] {
      otroHiloEntro = CriticalSectionPedidos.tryLock();
      if (otroHiloEntro) CriticalSectionPedidos.unlock();
    });
    // Joining here ends the attempt before the answer is given, while the outer run still holds
    // the lock.
    hilo.join();
  };
  Respuestas = {TBoton::Cancelar};
  const QByteArray d = Correr();
  EXPECT_FALSE(otroHiloEntro);
  EXPECT_EQ(Preguntas.size(), 1u);
  // Cancelling one item does not stop the run; the other item is printed after the answer.
  EXPECT_TRUE(d.contains("Otra") && !d.contains("Milanesa"));
  EXPECT_EQ(ValorItem(item, QStringLiteral("rCantidad")), 3.0);
  EXPECT_EQ(ValorItem(otro, QStringLiteral("iCantidadImpreso")), 1.0);
  // Tries again from another thread once the run is over, to show that the lock was given back.
  std::thread despues([&] {
    otroHiloEntro = CriticalSectionPedidos.tryLock();
    if (otroHiloEntro) CriticalSectionPedidos.unlock();
  });
  despues.join();
  EXPECT_TRUE(otroHiloEntro);
}

TEST_F(Comandas, ElFiltroDeProductosVuelveYUnaReservaFallidaReimprime) {
  // This filter hides the Milanesa, so the run has to get round it to find the product and
  // afterwards restore both the text and the active state.
  Productos.SetFilter(QStringLiteral("sNombre = 'Nada'"));
  Productos.SetFiltered(true);
  const QString item = CrearItem(pedido, Item(1, idMila, QStringLiteral("Milanesa"), 1, 0));
  // The bookings cannot be stored (the table is read-only for this run): the job goes, the item stays unsent.
  Ejecutar(QStringLiteral("CREATE TRIGGER sin_reservas BEFORE UPDATE ON PedidosItems BEGIN SELECT RAISE(ABORT, 'no'); END"));
  // The job is sent before its booking is stored, so a failure at that point cannot hold back the
  // ticket.
  EXPECT_FALSE(Correr().isEmpty());
  EXPECT_TRUE(Productos.Filtered());
  EXPECT_EQ(Productos.Filter(), QStringLiteral("sNombre = 'Nada'"));
  EXPECT_EQ(ValorItem(item, QStringLiteral("iCantidadImpreso")), 0.0);
  // The warning may arrive on either of the two channels, and one is enough.
  EXPECT_TRUE(m_canal[2]->Contiene(QStringLiteral("no se pudieron registrar")) ||
              m_canal[0]->Contiene(QStringLiteral("no se pudieron registrar")));
  // With the trigger gone the booking can be stored, so the next run both prints and records the
  // item.
  Ejecutar(QStringLiteral("DROP TRIGGER sin_reservas"));
  EXPECT_FALSE(Correr().isEmpty());  // printed again, a second ticket rather than a lost one
  EXPECT_EQ(ValorItem(item, QStringLiteral("iCantidadImpreso")), 1.0);
}

}  // namespace
