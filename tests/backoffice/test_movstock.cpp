// Stock move documents over the checkout fixture with the stock tables built from the models:
// numbering and kinds by data version, the list and its rows' commands and painting, applying,
// cancelling and receiving once and whole, and the information lines.
#include "backoffice/umovstock.h"
#include "backoffice/umovstock_importar.h"
#include "backoffice/umovstock_items.h"
#include "tests/backoffice/ventas_tab_prueba.h"

#include "data/globales_esquema.h"
#include "platform/sqlbd_pruebas.h"
#include "sync/umodelo.h"
#include "sync/usubida.h"
#include "tools/nube-local/modelo.h"

#include <functional>
#include <vector>

namespace {

// Written by the state changes, while Registrar stores 'cajero@prueba' as the creating operator;
// the two differ so that a check can tell who created a document from who changed it.
const QString kLogin = QStringLiteral("supervisor@prueba");
const QString kTipoEntrada = QStringLiteral("aaaaaaaa-0000-0000-0000-000000000001");
const QString kTipoSalida = QStringLiteral("aaaaaaaa-0000-0000-0000-000000000002");
const QString kTipoTransferencia = QStringLiteral("aaaaaaaa-0000-0000-0000-000000000003");
// A second kind with iTipo 1 whose id sorts after kTipoTransferencia. With two candidates in the
// family, the lookup by version has a choice to make and the numbering test can pin which one it
// takes.
const QString kTipoTransferenciaOtro = QStringLiteral("bbbbbbbb-0000-0000-0000-000000000003");
const QString kTipoReposicion = QStringLiteral("aaaaaaaa-0000-0000-0000-000000000004");

// Base for the document tests. SetUp creates four tables and fills the deposits and kinds,
// Registrar inserts documents straight through SQL, and the readers (Ids, Listada, Doc, Lineas)
// fetch what the code under test left behind. Deposit 1 is "here" and deposit 2 is the other
// branch in the tests below.
class MovStockTab : public EntornoVentasTab {
protected:
  void SetUp() override {
    EntornoVentasTab::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the tables would be created over a half-built environment.
    if (HasFatalFailure()) return;
    // Each table comes from its model document rather than from SQL written here, so a column that
    // a test names must exist in the model.
    for (const char* t : {"Movstock", "Movstockitems", "Tiposmovstock", "Depositos"}) {
      const QString tabla = QLatin1String(t);
      QString error;
      ASSERT_TRUE(EjecutarQuery(
          tabla, Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla))), error))
          << t << ": " << error.toStdString();
    }
    // VersionParametros and idDeposito are globals shared with the code under test. They are saved
    // before being changed, and TearDown puts them back so that later tests see the values they
    // expect.
    m_version = VersionParametros;
    m_deposito = idDeposito;
    VersionParametros = 7;
    idDeposito = 1;
    Ejecutar(QStringLiteral("INSERT INTO Depositos (id, idempresa, iddeposito, sdescripcion) VALUES "
                            "('d1', %1, 1, 'CENTRAL'), ('d2', %1, 2, 'SUCURSAL NORTE')")
                 .arg(QuotedStr(kIdEmpresa)));
    // iTipo gives the family (0 plain, 1 transfer, 2 replenishment) and iSumaResta the sign of the
    // lines. The five ids fill %1 to %5 and the company fills %6, which is repeated in each row.
    Ejecutar(
        QStringLiteral("INSERT INTO Tiposmovstock (id, idempresa, stipomovstock, isumaresta, itipo, bactivo) VALUES "
                       "(%1, %6, 'ENTRADA', 1, 0, 'T'), (%2, %6, 'SALIDA', -1, 0, 'T'), "
                       "(%3, %6, 'TRANSFERENCIA', -1, 1, 'T'), (%4, %6, 'OTRA TRANSFERENCIA', -1, 1, 'T'), "
                       "(%5, %6, 'REPOSICION', 1, 2, 'T')")
            .arg(QuotedStr(kTipoEntrada), QuotedStr(kTipoSalida), QuotedStr(kTipoTransferencia),
                 QuotedStr(kTipoTransferenciaOtro), QuotedStr(kTipoReposicion), QuotedStr(kIdEmpresa)));
  }
  // The globals go back before the base class takes its own environment down.
  void TearDown() override {
    VersionParametros = m_version;
    idDeposito = m_deposito;
    EntornoVentasTab::TearDown();
  }
  int m_version = 0, m_deposito = 1;

  // The columns of a stored document that tests vary. Left alone it is a pending entry, neither
  // cancelled nor deleted, numbered 1, dated now and with deposit 1 at both ends, which makes it a
  // document that is not a transfer.
  struct TDoc {
    qint64 Numero = 1;
    QString Tipo = kTipoEntrada;
    int Origen = 1, Destino = 1;
    QString Aplicado = QStringLiteral("F"), Anulado = QStringLiteral("F");
    QString Recepcion;  // UTC ISO; empty: NULL
    // Without a value the column is stored as NULL, which the information lines show as
    // "Pendiente".
    std::optional<int> Estado;
    std::optional<TFechaHora> Fecha;  // local; empty: now
    // Writes the document's own date into deletedon; the row itself stays in the table.
    bool Borrado = false;
  };
  // Starts from the defaults and lets the caller change a few fields, so that a test spells out
  // just what matters to it.
  static TDoc Con(const std::function<void(TDoc&)>& Ajuste) {
    TDoc d;
    Ajuste(d);
    return d;
  }
  // A stored document with its lines at the origin: product code and quantity, with the sign.
  QString Registrar(const TDoc& D, std::initializer_list<std::pair<const char*, double>> Lineas = {}, int Signo = 1) {
    const QString id = CrearGUID();
    // One moment serves fmovimiento, fcarga and, for a deleted document, deletedon, so moving
    // Fecha moves them together.
    const TFechaHora fecha = D.Fecha.value_or(AhoraFH());
    // The first arg() call fills %1 to %9 and the second one the markers left, %10 to %12, so a
    // new column must keep both groups in step. Point of sale 3 and the observation 'OBS' are
    // fixed, and the checks on the receipt number and the information lines rely on them.
    Ejecutar(
        QStringLiteral("INSERT INTO Movstock (id, idempresa, idpv, idnumdoc, fmovimiento, fcarga, bAplicado, "
                       "idDepOrigen, idDepDestino, fRecepcion, bAnulado, sObservacion, idTipoMovStock, iEstado, "
                       "sOperadorCreacion, deletedon) VALUES (%1, %2, 3, %3, %4, %4, %5, %6, %7, %8, %9, 'OBS', %10, "
                       "%11, 'cajero@prueba', %12)")
            .arg(QuotedStr(id), QuotedStr(kIdEmpresa), QString::number(D.Numero), FechaAISOUTCSQL(fecha),
                 QuotedStr(D.Aplicado), QString::number(D.Origen), QString::number(D.Destino),
                 D.Recepcion.isEmpty() ? QStringLiteral("NULL") : QuotedStr(D.Recepcion), QuotedStr(D.Anulado))
            .arg(QuotedStr(D.Tipo), D.Estado ? QString::number(*D.Estado) : QStringLiteral("NULL"),
                 D.Borrado ? FechaAISOUTCSQL(fecha) : QStringLiteral("NULL")));
    // Counts the lines to space their creation times: n / 86400.0 of a day is n seconds, so the
    // third line is dated about two seconds after the first.
    int n = 0;
    // The lines take the document's number and its origin deposit. Signo is stored as given and is
    // not worked out from the kind, so a test that registers a transfer passes -1 itself.
    for (const auto& [codigo, cantidad] : Lineas)
      Ejecutar(QStringLiteral(
                   "INSERT INTO Movstockitems (id, idmovstock, idempresa, idpv, idnumdoc, iddeposito, idproducto, "
                   "rcantidad, isumaresta, fcreacion) VALUES (%1, %2, %3, 3, %4, %5, %6, %7, %8, %9)")
                   .arg(QuotedStr(CrearGUID()), QuotedStr(id), QuotedStr(kIdEmpresa), QString::number(D.Numero),
                        QString::number(D.Origen), QuotedStr(IdProducto(QLatin1String(codigo))),
                        FormatearNumeroSQL(cantidad), QString::number(Signo),
                        FechaAISOUTCSQL(AhoraFH().SumarDias(n++ / 86400.0))));
    return id;
  }
  // Covers today alone and takes the version in force at the call, so a test that changes
  // VersionParametros has to do it before asking for the filter.
  TFiltroMovStock Filtro() {
    TFiltroMovStock f;
    f.Desde = f.Hasta = AhoraFH().Fecha();
    f.Version = VersionParametros;
    return f;
  }
  QStringList Ids(const TFiltroMovStock& F) {
    TMemTable t;
    QString error;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns a list.
    EXPECT_TRUE(CargarQueryDesdeFS(SentenciaListaMovStock(F), t, &error)) << error.toStdString();
    QStringList ids;
    for (t.First(); !t.Eof(); t.Next()) ids << t.FieldByName(QStringLiteral("ID")).AsString();
    return ids;
  }
  // The listed row of one document.
  void Listada(const QString& Id, TMemTable& Destino) {
    QString error;
    TFiltroMovStock f = Filtro();
    // The range reaches 30 days back, so a document registered just before midnight is still
    // listed when the date changes during the test.
    f.Desde = f.Desde.addDays(-30);
    ASSERT_TRUE(CargarQueryDesdeFS(SentenciaListaMovStock(f), Destino, &error)) << error.toStdString();
    // Besides checking that the document is listed, Locate leaves the cursor on its row, and the
    // callers read their fields from that current row.
    ASSERT_TRUE(Destino.Locate(QStringLiteral("ID"), Id));
  }
  // A missing document gives an empty map, whose values read as null or empty strings. The keys
  // are the column names in lower case.
  QVariantMap Doc(const QString& Id) {
    return Filas(QStringLiteral("SELECT * FROM Movstock WHERE id=") + QuotedStr(Id)).value(0);
  }
  // Ordered by deposit and then by product: in an applied transfer the origin's lines come first
  // and the copies follow in the same product order, which lets a test pair them by position.
  QList<QVariantMap> Lineas(const QString& Id) {
    return Filas(QStringLiteral("SELECT * FROM Movstockitems WHERE idmovstock=") + QuotedStr(Id) +
                 QStringLiteral(" ORDER BY iddeposito, idproducto"));
  }
};

// --- Numbering and kinds -------------------------------------------------------------------------

TEST_F(MovStockTab, LaNumeracionEsDeTodaLaTablaYElTipoSegunLaVersion) {
  EXPECT_EQ(SiguienteNumeroMovStock(), 1);
  (void)Registrar(Con([](TDoc& d) { d.Numero = 7; }));
  (void)Registrar(Con([](TDoc& d) {
    // A lower number stored later and at another deposit: the next number must still follow the
    // highest, 7, and not the last one inserted or this deposit's own.
    d.Numero = 4;
    d.Origen = d.Destino = 2;
  }));
  EXPECT_EQ(SiguienteNumeroMovStock(), 8);
  (void)Registrar(Con([](TDoc& d) {
    d.Numero = 9;
    // A deleted document keeps its number taken: with 9 deleted the next is 10, not 8.
    d.Borrado = true;
  }));
  EXPECT_EQ(SiguienteNumeroMovStock(), 10);

  // Version 5 has no kind id to give and answers with a fixed name, although the kinds table is
  // filled. From version 6 both id and name come from that table.
  const TTipoMovStock v5 = TipoMovStockTransferencia(5);
  EXPECT_TRUE(v5.Id.isEmpty());
  EXPECT_EQ(v5.Nombre, QStringLiteral("Transferencia"));
  EXPECT_EQ(TipoMovStockPedidoReposicion(5).Nombre, QStringLiteral("Pedido de reposicion"));
  const TTipoMovStock v6 = TipoMovStockTransferencia(6);
  EXPECT_EQ(v6.Id, kTipoTransferencia);  // the lowest of the family
  EXPECT_EQ(v6.Nombre, QStringLiteral("TRANSFERENCIA"));
  EXPECT_EQ(TipoMovStockPedidoReposicion(7).Id, kTipoReposicion);
  // No kind has family 9, and the lookup answers with an empty id instead of failing.
  EXPECT_TRUE(TipoMovStockDeFamilia(9).Id.isEmpty());
}

// --- The list ------------------------------------------------------------------------------------

TEST_F(MovStockTab, ElListadoFiltraEstadoTipoFechasYBusquedaYTraeLasColumnasDeLaVersion) {
  const QDate hoy = AhoraFH().Fecha();
  const QString pendiente = Registrar(Con([](TDoc& d) { d.Numero = 1; }));
  const QString aplicado = Registrar(Con([](TDoc& d) {
    d.Numero = 2;
    d.Tipo = kTipoSalida;
    d.Aplicado = QStringLiteral("T");
  }));
  // Half a second before the end of the day: still that day.
  const QString ultimo = Registrar(Con([hoy](TDoc& d) {
    d.Numero = 3;
    d.Fecha = TFechaHora::Desde(hoy.year(), hoy.month(), hoy.day(), 23, 59, 59, 500);
  }));
  (void)Registrar(Con([hoy](TDoc& d) {
    // Midnight tomorrow, the first moment outside today's range. Together with the document at
    // 23:59:59.500 it fixes the upper limit from both sides.
    d.Numero = 4;
    d.Fecha = TFechaHora::Desde(hoy.addDays(1).year(), hoy.addDays(1).month(), hoy.addDays(1).day(), 0, 0, 0, 0);
  }));
  (void)Registrar(Con([](TDoc& d) {
    d.Numero = 5;
    // Dated today but deleted, so it must be missing from each expected list below.
    d.Borrado = true;
  }));
  struct TCaso {
    const char* nombre;
    std::function<void(TFiltroMovStock&)> ajuste;
    QStringList esperados;
  };
  // Each case adjusts a fresh filter for today, and the documents numbered 4 and 5 belong to none.
  // Numbers 1 and 3 are pending entries and number 2 is an applied exit, so state and kind pick
  // out different rows.
  const std::vector<TCaso> casos = {
      {"hoy", [](TFiltroMovStock&) {}, {pendiente, aplicado, ultimo}},
      {"pendientes", [](TFiltroMovStock& f) { f.Estado = 0; }, {pendiente, ultimo}},
      {"aplicados", [](TFiltroMovStock& f) { f.Estado = 1; }, {aplicado}},
      {"tipo", [](TFiltroMovStock& f) { f.IdTipo = kTipoSalida; }, {aplicado}},
      // Before any title click the search goes on the kind's name.
      {"búsqueda sin columna", [](TFiltroMovStock& f) { f.TextoBuscar = QStringLiteral("SALI"); }, {aplicado}},
      {"columna elegida",
       [](TFiltroMovStock& f) {
         // The chosen column replaces the kind's name as the place to search: "3" finds the
         // document numbered 3, while no kind's name contains it.
         f.CampoBuscar = QStringLiteral("idNumDoc");
         f.TextoBuscar = QStringLiteral("3");
       },
       {ultimo}},
      {"texto con comillas", [](TFiltroMovStock& f) { f.TextoBuscar = QStringLiteral("O'B"); }, {}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TFiltroMovStock f = Filtro();
    c.ajuste(f);
    QStringList ids = Ids(f), esperados = c.esperados;
    // The case is about which documents are listed and not their order, so both sides are sorted
    // before they are compared.
    ids.sort();
    esperados.sort();
    EXPECT_EQ(ids, esperados);
  }

  for (const int version : {5, 6, 7}) {
    SCOPED_TRACE(version);
    // Set before Listada, whose filter copies it; the columns of the list depend on that version.
    VersionParametros = version;
    TMemTable t;
    Listada(aplicado, t);
    EXPECT_EQ(t.IndiceCampo(QStringLiteral("Comprobante")) >= 0, version >= 6);
    EXPECT_EQ(t.IndiceCampo(QStringLiteral("iEstado")) >= 0, version >= 7);
    // Below 6 the name is the document's own (none here), from 6 the kind's.
    EXPECT_EQ(t.FieldByName(QStringLiteral("sTipoMovStock")).AsString(),
              version >= 6 ? QStringLiteral("SALIDA") : QString());
    EXPECT_EQ(t.FieldByName(QStringLiteral("DepOrigen")).AsString(), QStringLiteral("CENTRAL"));
    // The sign comes from the kind SALIDA, stored with iSumaResta -1, as this document has no
    // lines to take one from.
    EXPECT_EQ(t.FieldByName(QStringLiteral("iSumaResta")).AsInteger(), -1);
    if (version >= 6) {
      // The point of sale in four digits and the number in eight: 3 and 2 give 0003-00000002.
      EXPECT_EQ(t.FieldByName(QStringLiteral("Comprobante")).AsString(), QStringLiteral("0003-00000002"));
    }
  }
  EXPECT_EQ(CamposExportarMovStock().size(), 6);
  EXPECT_EQ(CamposExportarMovStockItems().size(), 3);
}

TEST_F(MovStockTab, LosComandosYLaPinturaDeLaFilaSegunElDocumento) {
  // What a row allows, given the deposits that exist and the data version. The field sugeridos
  // stands for both suggestion commands, which are expected to go together.
  struct TCaso {
    const char* nombre;
    TFilaMovStock fila;
    int depositos, version;
    bool anular, aplicar, recibir, recibirHabilitado, sugeridos, editable;
    const char* tituloAplicar;
  };
  // Builds a row in memory, so the rules are tried without the database. Kind 0 and an empty
  // reception date are the defaults.
  auto fila = [](const char* aplicado, const char* anulado, int origen, int destino, int tipo = 0,
                 const char* recepcion = "") {
    TFilaMovStock f;
    f.Id = QStringLiteral("x");
    f.bAplicado = QLatin1String(aplicado);
    f.bAnulado = QLatin1String(anulado);
    f.idDepOrigen = origen;
    f.idDepDestino = destino;
    f.iTipo = tipo;
    f.fRecepcion = QLatin1String(recepcion);
    return f;
  };
  // Applying and editing need a pending document whose origin is deposit 1, and cancelling is
  // expected exactly where applying is not. Receiving shows for an uncancelled transfer that comes
  // here from elsewhere, and is enabled once it is applied and not yet received. The suggestions
  // need a pending replenishment, more than one deposit and version 6 or later; missing any of
  // these, the title falls back to the usual one.
  const std::vector<TCaso> casos = {
      {"aplicado", fila("T", "F", 1, 1), 2, 7, true, false, false, false, false, false, "A&plicar Movimiento"},
      {"pendiente aquí", fila("F", "F", 1, 1), 2, 7, false, true, false, false, false, true, "A&plicar Movimiento"},
      {"pendiente de otro depósito", fila("F", "F", 2, 2), 2, 7, true, false, false, false, false, false,
       "A&plicar Movimiento"},
      {"reposición", fila("F", "F", 1, 1, 2), 2, 6, false, true, false, false, true, true,
       "Guardar Pedido de Reposicion"},
      {"reposición con un depósito", fila("F", "F", 1, 1, 2), 1, 7, false, true, false, false, false, true,
       "A&plicar Movimiento"},
      {"reposición versión 5", fila("F", "F", 1, 1, 2), 2, 5, false, true, false, false, false, true,
       "A&plicar Movimiento"},
      {"transferencia entrante", fila("T", "F", 2, 1, 1), 2, 7, true, false, true, true, false, false,
       "A&plicar Movimiento"},
      {"transferencia recibida", fila("T", "F", 2, 1, 1, "01/01/2026 10:00:00"), 2, 7, true, false, true, false, false,
       false, "A&plicar Movimiento"},
      {"transferencia entrante pendiente", fila("F", "F", 2, 1, 1), 2, 7, true, false, true, false, false, false,
       "A&plicar Movimiento"},
      {"transferencia anulada", fila("T", "T", 2, 1, 1), 2, 7, true, false, false, false, false, false,
       "A&plicar Movimiento"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The second argument, 1, is the deposit the user works at; origins and destinations in the
    // rows are judged against it.
    const TComandosFilaMovStock k = ComandosFilaMovStock(c.fila, 1, c.depositos, c.version);
    EXPECT_EQ(k.Anular, c.anular);
    EXPECT_EQ(k.Aplicar, c.aplicar);
    EXPECT_EQ(k.Recibir, c.recibir);
    EXPECT_EQ(k.RecibirHabilitado, c.recibirHabilitado);
    EXPECT_EQ(k.SugeridoDias, c.sugeridos);
    EXPECT_EQ(k.SugeridoMinimo, c.sugeridos);
    EXPECT_EQ(k.Editable, c.editable);
    EXPECT_TRUE(k.Exportar && k.Info);
    // Depends on the number of deposits alone and not on the row, which is why it also holds for
    // the empty row below.
    EXPECT_EQ(k.PedidoReposicion, c.depositos > 1);
    EXPECT_EQ(k.TituloAplicar, QLatin1String(c.tituloAplicar));
  }
  // A row without an id stands for an empty list: the commands that act on a document go off,
  // while creating a replenishment order stays possible.
  const TComandosFilaMovStock vacia = ComandosFilaMovStock({}, 1, 2, 7);
  EXPECT_FALSE(vacia.Anular || vacia.Aplicar || vacia.Exportar || vacia.Info || vacia.Editable);
  EXPECT_TRUE(vacia.PedidoReposicion);
  // Of the three combinations only true together with -1 gives true; neither the flag nor the
  // negative value is enough alone.
  EXPECT_FALSE(ExportarDetalleMovStock(true, 1));
  EXPECT_TRUE(ExportarDetalleMovStock(true, -1));
  EXPECT_FALSE(ExportarDetalleMovStock(false, -1));

  // Painting: bold replaces the strike-out; a transfer green when it comes here, red otherwise.
  struct TPintura {
    TFilaMovStock fila;
    bool tachado, negrita;
    QColor fuente;
  };
  // A cancelled row is struck out when it had been applied and bold when it was still pending.
  // These rows leave iTipo at 0, so the green and the red follow from the two deposits being
  // different and not from the kind.
  const TPintura pinturas[] = {
      {fila("T", "T", 1, 1), true, false, QColor()},
      {fila("F", "T", 1, 1), false, true, QColor()},
      {fila("T", "F", 2, 1), false, false, QColor(0x00, 0x80, 0x00)},
      {fila("T", "F", 1, 2), false, false, QColor(0xFF, 0x00, 0x00)},
  };
  for (const TPintura& p : pinturas) {
    const TEstiloFilaMovStock e = EstiloFilaMovStock(p.fila, 1);
    EXPECT_EQ(e.Tachado, p.tachado);
    EXPECT_EQ(e.Negrita, p.negrita);
    EXPECT_EQ(e.Fuente, p.fuente);
  }
}

// --- State changes --------------------------------------------------------------------------------

TEST_F(MovStockTab, AplicarUnaTransferenciaCopiaSusLineasAlDestinoUnaSolaVez) {
  // Goes from deposit 1 to deposit 2, with its lines stored as leaving the origin (-1).
  const QString t = Registrar(Con([](TDoc& d) {
                                d.Tipo = kTipoTransferencia;
                                d.Destino = 2;
                              }),
                              {{"1001", 2}, {"1002", 3}, {"1003", 1.5}}, -1);
  const TResultadoMovStock r = AplicarMovStock(t, kLogin);
  ASSERT_TRUE(r.Hecho) << r.Error.toStdString();
  const QVariantMap d = Doc(t);
  EXPECT_EQ(d.value("baplicado").toString(), QStringLiteral("T"));
  EXPECT_EQ(d.value("soperadormodificacion").toString(), kLogin);
  // Registrar leaves both columns unset, so this checks that applying does not stamp them.
  EXPECT_TRUE(d.value("insertedon").isNull());
  EXPECT_TRUE(d.value("updatedon").isNull());
  const QList<QVariantMap> l = Lineas(t);
  ASSERT_EQ(l.size(), 6);
  // Lineas sorts by deposit first: positions 0 to 2 are the origin's lines and 3 to 5 their
  // copies. A copy keeps product and quantity, turns the sign to +1 and belongs to deposit 2.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l[i].value("iddeposito").toInt(), 1);
    EXPECT_EQ(l[i].value("isumaresta").toInt(), -1);
    EXPECT_EQ(l[i + 3].value("iddeposito").toInt(), 2);
    EXPECT_EQ(l[i + 3].value("isumaresta").toInt(), 1);
    EXPECT_EQ(l[i + 3].value("idproducto"), l[i].value("idproducto"));
    EXPECT_EQ(l[i + 3].value("rcantidad"), l[i].value("rcantidad"));
    // A copy has a GUID of its own, written without braces: 32 digits and 4 hyphens make 36
    // characters.
    EXPECT_EQ(l[i + 3].value("id").toString().size(), 36);
  }
  // A stale list applies again: refused, no line copied twice.
  EXPECT_EQ(AplicarMovStock(t, kLogin).Error, QString::fromUtf8(kMovStockYaAplicado));
  EXPECT_EQ(Lineas(t).size(), 6);

  // Equal deposits copy nothing; a cancelled document is not applied.
  const QString manual = Registrar(Con([](TDoc& d) { d.Numero = 2; }), {{"1001", 4}});
  // Origin and destination are both deposit 1, so the state changes but there is no second deposit
  // to write lines for, and the single line stays single.
  ASSERT_TRUE(AplicarMovStock(manual, kLogin).Hecho);
  EXPECT_EQ(Lineas(manual).size(), 1);
  const QString anulado = Registrar(Con([](TDoc& d) {
                                      d.Numero = 3;
                                      d.Anulado = QStringLiteral("T");
                                    }),
                                    {{"1001", 4}});
  // A cancelled document is refused with the same message as an applied one; the state read
  // afterwards shows that nothing was written.
  EXPECT_EQ(AplicarMovStock(anulado, kLogin).Error, QString::fromUtf8(kMovStockYaAplicado));
  EXPECT_EQ(Doc(anulado).value("baplicado").toString(), QStringLiteral("F"));
  EXPECT_EQ(AplicarMovStock(CrearGUID(), kLogin).Error, QString::fromUtf8(kMovStockNoEncontrado));
}

// Applying is all or nothing. The test makes a later write fail on each pass until one attempt
// gets through, and checks the stored state after each attempt.
TEST_F(MovStockTab, UnFalloAlAplicarDejaLaTransferenciaPendienteConSusTresLineas) {
  const QString t = Registrar(Con([](TDoc& d) {
                                d.Tipo = kTipoTransferencia;
                                d.Destino = 2;
                              }),
                              {{"1001", 2}, {"1002", 3}, {"1003", 1}}, -1);
  bool hecho = false;
  // The same document is used again on each pass, so a failed attempt must leave it fit to be
  // applied. The limit of nine attempts keeps the loop finite if applying never succeeds.
  for (int n = 1; n < 10 && !hecho; ++n) {
    SCOPED_TRACE(n);
    PruebasSQL::ArmarFalloEscritura(n);
    const TResultadoMovStock r = AplicarMovStock(t, kLogin);
    // Disarmed before anything is checked, so that a failure still waiting cannot reach the work
    // that follows.
    PruebasSQL::DesarmarFalloEscritura();
    hecho = r.Hecho;
    const bool aplicado = Doc(t).value("baplicado").toString() == QLatin1String("T");
    // The mark and the lines must agree: either "T" with six lines or "F" with the original three.
    // A mark without copies, or copies without the mark, would show a write outside the
    // transaction.
    EXPECT_EQ(aplicado, hecho);
    EXPECT_EQ(Lineas(t).size(), hecho ? 6 : 3);
    if (!hecho) {
      EXPECT_FALSE(r.Error.isEmpty());
    }
  }
  // Without this the test could pass on failures alone. It shows that some attempt got beyond the
  // last write and completed.
  EXPECT_TRUE(hecho);
}

TEST_F(MovStockTab, AnularYRecibirUnaSolaVez) {
  const QString t = Registrar(Con([](TDoc& d) {
                                d.Tipo = kTipoTransferencia;
                                // The destination keeps its default, 1, so this is an applied
                                // transfer coming from deposit 2 to this one, the case that can be
                                // received.
                                d.Origen = 2;
                                d.Aplicado = QStringLiteral("T");
                              }),
                              {{"1001", 2}}, -1);
  // The whole row is kept so that the loop below can compare each column, including ones this test
  // does not name.
  const QVariantMap antes = Doc(t);
  const TResultadoMovStock r = RecibirMovStock(t, kLogin);
  ASSERT_TRUE(r.Hecho) << r.Error.toStdString();
  QVariantMap d = Doc(t);
  // Only the reception's columns change.
  for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
    if (it.key() == QLatin1String("frecepcion") || it.key() == QLatin1String("soperadorrecepcion") ||
        it.key() == QLatin1String("updatedon"))
      continue;
    EXPECT_EQ(d.value(it.key()), it.value()) << it.key().toStdString();
  }
  EXPECT_FALSE(d.value("frecepcion").toString().isEmpty());
  EXPECT_EQ(d.value("soperadorrecepcion").toString(), kLogin);
  EXPECT_TRUE(d.value("updatedon").isNull());
  EXPECT_EQ(Lineas(t).size(), 1);
  // Kept to show that a second reception, by another operator, is refused and does not move the
  // first date.
  const QString recibido = d.value("frecepcion").toString();
  EXPECT_EQ(RecibirMovStock(t, QStringLiteral("otro@prueba")).Error, QString::fromUtf8(kMovStockYaRecibido));
  EXPECT_EQ(Doc(t).value("frecepcion").toString(), recibido);

  // Having been received does not prevent cancelling.
  ASSERT_TRUE(AnularMovStock(t, kLogin).Hecho);
  d = Doc(t);
  EXPECT_EQ(d.value("banulado").toString(), QStringLiteral("T"));
  EXPECT_EQ(d.value("soperadoranulacion").toString(), kLogin);
  const QString anulado = d.value("fanulacion").toString();
  EXPECT_FALSE(anulado.isEmpty());
  // The first operator and moment stay.
  EXPECT_EQ(AnularMovStock(t, QStringLiteral("otro@prueba")).Error,
            QStringLiteral("El movimiento de stock ya está anulado."));
  EXPECT_EQ(Doc(t).value("soperadoranulacion").toString(), kLogin);
  EXPECT_EQ(Doc(t).value("fanulacion").toString(), anulado);
}

TEST_F(MovStockTab, LaInformacionSegunElDocumentoYLaVersion) {
  const QString manual = Registrar(Con([](TDoc& d) {
    d.Numero = 12;
    d.Aplicado = QStringLiteral("T");
  }));
  const QString transferencia = Registrar(Con([](TDoc& d) {
    d.Numero = 13;
    d.Tipo = kTipoTransferencia;
    d.Destino = 2;
  }));
  const QString reposicion = Registrar(Con([](TDoc& d) {
    d.Numero = 14;
    d.Tipo = kTipoReposicion;
  }));
  // One table serves the three documents: Listada loads it again and leaves the cursor on the row
  // that LineasInfoMovStock describes.
  TMemTable t;
  Listada(manual, t);
  QStringList l = LineasInfoMovStock(t, 7);
  // Eight lines are common to every document here. A transfer adds three, and a replenishment adds
  // one for its state from version 7 on.
  ASSERT_EQ(l.size(), 8);
  EXPECT_EQ(l[0], QStringLiteral("Punto de Venta: 3"));
  EXPECT_EQ(l[1], QStringLiteral("Numero: 12"));
  EXPECT_EQ(l[4], QStringLiteral("Operador: cajero@prueba"));
  EXPECT_EQ(l[5], QStringLiteral("Aplicado: Si"));
  EXPECT_EQ(l[6], QStringLiteral("Anulado: No"));
  EXPECT_EQ(l[7], QStringLiteral("Observacion: OBS"));

  Listada(transferencia, t);
  l = LineasInfoMovStock(t, 7);
  ASSERT_EQ(l.size(), 11);
  EXPECT_EQ(l[8], QStringLiteral("Transferencia de CENTRAL -> SUCURSAL NORTE"));
  // The document has not been received, so the line is present with nothing after the label.
  EXPECT_EQ(l[9], QStringLiteral("Fecha de Recepcion: "));

  Listada(reposicion, t);
  l = LineasInfoMovStock(t, 7);
  ASSERT_EQ(l.size(), 9);
  // Registrar stored iEstado as NULL, and a missing state reads as pending.
  EXPECT_EQ(l[8], QStringLiteral("Estado: Pendiente"));
  // Changed before listing again, because below version 7 the list has no iEstado column; the
  // state line then drops out and the common eight remain.
  VersionParametros = 6;
  Listada(reposicion, t);
  EXPECT_EQ(LineasInfoMovStock(t, 6).size(), 8);
}

}  // namespace

// --- Entering lines -------------------------------------------------------------------------------

namespace {

// Adds what entering lines needs to the document fixture. Entrar follows the tab's steps (document
// from the list, lines loaded afresh, then the entry) and shares one working table between
// entries.
class MovStockLineas : public MovStockTab {
protected:
  void SetUp() override {
    MovStockTab::SetUp();
    if (HasFatalFailure()) return;
    InstalarGanchosSubida();
    // The lines are stored locally, by their table's sync kind.
    Ejecutar(QStringLiteral("CREATE TABLE IF NOT EXISTS Modelos (idTabla TEXT(50), iTipoSincro INTEGER)"));
    Ejecutar(QStringLiteral("INSERT INTO Modelos VALUES ('MovStock', 3), ('MovStockItems', 3)"));
  }
  // The document as the tab lists it, and its lines at this deposit.
  TDocMovStock Documento(const QString& Id) {
    TMemTable t;
    Listada(Id, t);
    // Built from the row on which Listada left the cursor, and seen from this deposit, which
    // decides whether the document can be edited here.
    return DocMovStockActual(t, idDeposito);
  }
  void CargarLineas(const QString& Id, TMemTable& Lineas) {
    QString error;
    // Loads just the lines of this deposit, so the copies an applied transfer has at its
    // destination stay out.
    ASSERT_TRUE(CargarQueryDesdeFS(SentenciaItemsMovStock(Id, idDeposito), Lineas, &error)) << error.toStdString();
  }
  // Enters the product as the tab does: the lines as loaded, the entry, the lines reloaded.
  TResultadoMovStock Entrar(const QString& Id, const char* Codigo, double Cantidad) {
    TMemTable lineas;
    CargarLineas(Id, lineas);
    return CrearLineaMovStock(Documento(Id), idDeposito, IdProducto(QLatin1String(Codigo)),
                              Currency::DesdeDouble(Cantidad), lineas, m_trabajo);
  }
  // Lives as long as the test, as it would in an open tab. Closing it imitates opening the tab
  // again, when earlier entries are known from the stored lines alone.
  TMemTable m_trabajo;
};

TEST_F(MovStockLineas, ElPrefijoDeCantidadYLaEtiquetaDeBalanza) {
  struct TCaso {
    const char* texto;
    double cantidad;
    const char* buscado;
  };
  // What stands before '*' is the quantity if it is a number other than zero, negatives included.
  // With zero, letters or nothing there, the quantity is 1 and the whole text, asterisk and all,
  // is searched. Currency keeps four decimals, so 1.23456 becomes 1.2346.
  const TCaso casos[] = {
      {"1001", 1, "1001"},     {"3*1001", 3, "1001"},   {"2.5*1001", 2.5, "1001"}, {"-1*1001", -1, "1001"},
      {"0*1001", 1, "0*1001"}, {"x*1001", 1, "x*1001"}, {"*1001", 1, "*1001"},     {"1.23456*a", 1.2346, "a"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.texto);
    const TPrefijoCantidad p = LeerPrefijoCantidad(QLatin1String(c.texto));
    EXPECT_DOUBLE_EQ(p.Cantidad.ADouble(), c.cantidad);
    EXPECT_EQ(p.Texto, QLatin1String(c.buscado));
  }
  // The 120 letters after the prefix are cut to 99 characters.
  EXPECT_EQ(LeerPrefijoCantidad(QStringLiteral("2*") + QString(120, QLatin1Char('a'))).Texto.size(), 99);
  // The flag decides whether the label's figure is multiplied by 1000: 1.25 gives 1250 without it
  // and stays 1.25 with it.
  EXPECT_DOUBLE_EQ(CantidadDeEtiqueta(Currency::DesdeDouble(1.25), false).ADouble(), 1250);
  EXPECT_DOUBLE_EQ(CantidadDeEtiqueta(Currency::DesdeDouble(1.25), true).ADouble(), 1.25);
}

TEST_F(MovStockLineas, ElMismoProductoDosVecesEsUnaLineaAunTrasRecargarOEditar) {
  const QString doc = Registrar({});
  ASSERT_TRUE(Entrar(doc, "1001", 2).Hecho);
  // Kept to check later that editing the quantity does not rewrite the creation date.
  const QString creada = Lineas(doc).value(0).value("fcreacion").toString();
  ASSERT_FALSE(creada.isEmpty());
  // A fresh working table, as after reopening the tab.
  m_trabajo.Close();
  const TResultadoMovStock r = Entrar(doc, "1001", 3);
  ASSERT_TRUE(r.Hecho) << r.Error.toStdString();
  QList<QVariantMap> l = Lineas(doc);
  // 2 and then 3 give one line of 5, even though the working table was closed in between: the
  // existing line has to be found among the ones loaded from the store.
  ASSERT_EQ(l.size(), 1);
  EXPECT_DOUBLE_EQ(l[0].value("rcantidad").toDouble(), 5);
  EXPECT_EQ(l[0].value("isumaresta").toInt(), 1);
  EXPECT_EQ(l[0].value("iddeposito").toInt(), 1);
  EXPECT_EQ(l[0].value("idnumdoc").toInt(), 1);

  // The grid's edit writes the quantity back and keeps the rest of the stored line.
  TMemTable lineas;
  CargarLineas(doc, lineas);
  lineas.First();
  lineas.Edit();
  // A null value, as from a cell that was emptied; it is saved as quantity 0 and the line is not
  // removed.
  lineas.FieldByName(QStringLiteral("rCantidad")).SetValue(QVariant());
  lineas.Post();
  // Saves the row under the cursor, after Post has closed the edit.
  ASSERT_TRUE(GuardarCantidadLineaMovStock(lineas, m_trabajo).Hecho);
  l = Lineas(doc);
  EXPECT_DOUBLE_EQ(l[0].value("rcantidad").toDouble(), 0);
  EXPECT_EQ(l[0].value("fcreacion").toString(), creada);
  ASSERT_TRUE(Entrar(doc, "1001", 4).Hecho);
  ASSERT_TRUE(Entrar(doc, "1002", 1).Hecho);
  l = Lineas(doc);
  ASSERT_EQ(l.size(), 2);
  // The line left at 0 is used again, 0 + 4 = 4, and the second line belongs to 1002.
  EXPECT_DOUBLE_EQ(l[0].value("rcantidad").toDouble(), 4);
}

// Tries each kind of document with one entry and checks whether a line is stored and with which
// sign. For the refused documents signo is unused, since there is no line to read it from.
TEST_F(MovStockLineas, ElSignoDeLaLineaSegunLaClaseYSoloEnDocumentosEditables) {
  struct TCaso {
    const char* nombre;
    TDoc doc;
    bool guarda;
    int signo;
  };
  const std::vector<TCaso> casos = {
      {"entrada", Con([](TDoc& d) { d.Tipo = kTipoEntrada; }), true, 1},
      {"salida", Con([](TDoc& d) { d.Tipo = kTipoSalida; }), true, -1},
      {"transferencia", Con([](TDoc& d) {
         d.Tipo = kTipoEntrada;  // the kind's sign does not matter: the lines leave this deposit
         d.Destino = 2;
       }),
       true, -1},
      {"aplicado", Con([](TDoc& d) { d.Aplicado = QStringLiteral("T"); }), false, 0},
      {"anulado", Con([](TDoc& d) { d.Anulado = QStringLiteral("T"); }), false, 0},
      {"de otro depósito", Con([](TDoc& d) { d.Origen = d.Destino = 2; }), false, 0},
  };
  qint64 numero = 0;
  // Copied by value because the loop writes the document's number into the case.
  for (TCaso c : casos) {
    SCOPED_TRACE(c.nombre);
    c.doc.Numero = ++numero;
    const QString doc = Registrar(c.doc);
    const TResultadoMovStock r = Entrar(doc, "1003", 2);
    EXPECT_EQ(r.Hecho, c.guarda);
    // A document that cannot be edited is turned down quietly: Hecho is false, but there is no
    // error text, unlike the state changes.
    EXPECT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    const QList<QVariantMap> l = Lineas(doc);
    ASSERT_EQ(l.size(), c.guarda ? 1 : 0);
    if (c.guarda) {
      EXPECT_EQ(l[0].value("isumaresta").toInt(), c.signo);
      EXPECT_EQ(l[0].value("iddeposito").toInt(), 1);
    }
  }
}

TEST_F(MovStockLineas, LosPedidosSugeridos) {
  struct TCaso {
    int dias;
    double promedio, stock, esperada;
  };
  // Days times daily average, less the stock, then the whole part plus one. 10 × 2.35 − 7 = 16.5
  // gives 17, and 10 × 0.75 − 7 = 0.5 gives 1. The third case tells this from rounding up: 3 × 1 −
  // 0 is exactly 3 and still gives 4.
  for (const TCaso& c : {TCaso{10, 2.35, 7, 17}, TCaso{10, 0.75, 7, 1}, TCaso{3, 1, 0, 4}}) {
    SCOPED_TRACE(c.esperada);
    EXPECT_DOUBLE_EQ(CantidadSugeridaDiasDeStock(c.dias, c.promedio, c.stock).ADouble(), c.esperada);
  }
  // The plain difference between minimum and stock, with no rounding: 2.5 − 1.25 stays 1.25.
  EXPECT_DOUBLE_EQ(CantidadSugeridaStockMinimo(10, 4).ADouble(), 6);
  EXPECT_DOUBLE_EQ(CantidadSugeridaStockMinimo(2.5, 1.25).ADouble(), 1.25);

  // Sales of the last 30 days on the program's clock count, older ones do not.
  Ejecutar(QStringLiteral("UPDATE Productos SET idiasdestock=10, rstock=7 WHERE scodproducto='1003'"));
  // With zero days of stock the other products drop out, so the query must return the single row
  // of 1003.
  Ejecutar(QStringLiteral("UPDATE Productos SET idiasdestock=0 WHERE scodproducto<>'1003'"));
  // Stores a sale of product 1003 made the given number of days before now, with its one item.
  const auto vender = [this](double Dias, double Cantidad) {
    const QString v = CrearGUID();
    Ejecutar(
        QStringLiteral("INSERT INTO Ventas (id, idempresa, idtipodoc, idpv, idnumdoc, fdocumento, iaplicstock) VALUES "
                       "(%1, %2, 'FCB', 3, 1, %3, -1)")
            .arg(QuotedStr(v), QuotedStr(kIdEmpresa), FechaAISOUTCSQL(AhoraFH().SumarDias(-Dias))));
    Ejecutar(QStringLiteral("INSERT INTO Ventasitems (id, idventa, idproducto, rcantidad) VALUES (%1, %2, %3, %4)")
                 .arg(QuotedStr(CrearGUID()), QuotedStr(v), QuotedStr(IdProducto(QStringLiteral("1003"))),
                      FormatearNumeroSQL(Cantidad)));
  };
  vender(29, 70.5);  // 2.35 a day
  // One day outside the window. If it counted, the average would be 370.5 / 30 = 12.35 instead of
  // 2.35.
  vender(31, 300);
  const QList<QVariantMap> f = Filas(SentenciaSugeridoDiasDeStock(AhoraFH()));
  ASSERT_EQ(f.size(), 1);
  EXPECT_NEAR(f[0].value("rpromedio").toDouble(), 2.35, 1e-9);
  // Joins the query to the formula: its row carries 10 days, 2.35 and a stock of 7, the first case
  // above, and so gives 17 again.
  EXPECT_DOUBLE_EQ(CantidadSugeridaDiasDeStock(f[0].value("idiasdestock").toInt(), f[0].value("rpromedio").toDouble(),
                                               f[0].value("rstock").toDouble())
                       .ADouble(),
                   17);
  Ejecutar(QStringLiteral("UPDATE Productos SET rstockminimo=10, rstock=4 WHERE scodproducto='1002'"));
  const QList<QVariantMap> m = Filas(SentenciaSugeridoStockMinimo());
  // Just 1002, with 4 in stock against a minimum of 10, may appear.
  ASSERT_EQ(m.size(), 1);
  EXPECT_EQ(m[0].value("id").toString(), IdProducto(QStringLiteral("1002")));
}

}  // namespace

// --- Importing a spreadsheet ----------------------------------------------------------------------

namespace {

// The committed sheets, each as .xls, .xlsx and .ods, over a catalogue of three codes.
class ImportarStock : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    Productos.AddFieldDef(QStringLiteral("id"), TTipoCampo::Texto, 36);
    Productos.AddFieldDef(QStringLiteral("sCodProducto"), TTipoCampo::Texto, 20);
    Productos.CreateTable();
    Productos.Open();
    // Each id is "id-" plus the code, so an expected line such as "id-A-100=2.5" shows which
    // product the code was matched to.
    for (const char* codigo : {"1001", "A-100", "B-200", "1003"})
      Productos.AgregarFila({QStringLiteral("id-") + QLatin1String(codigo), QLatin1String(codigo)});
    // The operator's numbers, as an Argentine installation types them.
    EstablecerSeparadoresRegionales({QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/'), QLatin1Char(':')});
  }
  // The separators are a setting of the whole process; left changed, they would alter how later
  // tests read numbers.
  void TearDown() override { RestablecerSeparadoresRegionales(); }
  // The test parameter is the file extension, so one name reads the same sheet in each format.
  TPlanilla Leer(const char* Nombre) {
    return LeerPlanillaDeArchivo(QStringLiteral(MOSTROVA_FUENTES "/tests/settings/planillas/") + QLatin1String(Nombre) +
                                 QLatin1Char('.') + QLatin1String(GetParam()));
  }
  // Turns the imported lines into "id=quantity" texts, keeping their order and repetitions.
  // QString::number writes a decimal point whatever the regional separators, so a cell typed as
  // "2,5" is expected as 2.5.
  QStringList Lineas(const char* Nombre) {
    const TPlanilla p = Leer(Nombre);
    QStringList r;
    for (const TLineaImportadaStock& l : LineasImportacionStock(p, ColumnasImportacionStock(p.Encabezados), Productos))
      r << l.IdProducto + QLatin1Char('=') + QString::number(l.Cantidad);
    return r;
  }
  TMemTable Productos;
};

TEST_P(ImportarStock, LasColumnasDelEncabezadoYLasFilasHastaElPrimerCodigoVacio) {
  // Codes without regard to case, an unknown one skipped, a text quantity "2,5", the empty code
  // ends the import.
  EXPECT_EQ(Lineas("codigo_cantidad"), (QStringList{"id-1001=3", "id-A-100=2.5", "id-B-200=1.5"}));
  EXPECT_EQ(Lineas("asterisco_stock"), (QStringList{"id-A-100=2"}));
  // Two columns of each: the rightmost wins.
  EXPECT_EQ(Lineas("dos_codigos"), (QStringList{"id-A-100=6", "id-B-200=8"}));
  // A code that appears three times gives three lines; the import does not add them up or drop
  // repeats.
  EXPECT_EQ(Lineas("repetidas"), (QStringList{"id-A-100=5", "id-A-100=5", "id-A-100=5"}));

  // "Código" with its accent is not the code column; "Stock_Físico" is the quantity's.
  const TColumnasImportacionStock c = ColumnasImportacionStock(Leer("acento").Encabezados);
  EXPECT_EQ(c.Codigo, -1);
  EXPECT_EQ(c.Cantidad, 1);
  EXPECT_FALSE(c.Completas());
  // With the code column missing the import gives no lines at all, although the quantity column
  // was found.
  EXPECT_TRUE(Lineas("acento").isEmpty());
}

// Runs the same expectations for the three formats. Another extension here needs each sheet used
// above saved in that format too.
INSTANTIATE_TEST_SUITE_P(Formatos, ImportarStock, ::testing::Values("xls", "xlsx", "ods"));

// The header rules alone, without sheets or products; -1 means that the column was not found.
TEST(ImportarStockColumnas, ReglasDelEncabezado) {
  struct TCaso {
    QStringList encabezados;
    int codigo, cantidad;
  };
  // Upper and lower case are alike, and an asterisk before "codigo" is accepted, with or without a
  // space after it. A trailing space is not trimmed, so "codigo " is no match. With both
  // "cantidad" and "stock" present, the one further right is taken.
  const TCaso casos[] = {
      {{"CODIGO", "Cantidad"}, 0, 1},        {{"*Codigo", "STOCK"}, 0, 1},
      {{"* codigo", "stock_físico"}, 0, -1},  // only the exact "Stock_Físico"
      {{"codigo ", "cantidad"}, -1, 1},      {{"cantidad", "codigo", "stock"}, 1, 2},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.encabezados.join(QLatin1Char('|')).toStdString());
    const TColumnasImportacionStock r = ColumnasImportacionStock(c.encabezados);
    EXPECT_EQ(r.Codigo, c.codigo);
    EXPECT_EQ(r.Cantidad, c.cantidad);
  }
  // Only the first 101 columns count.
  QStringList anchos(110, QStringLiteral("x"));
  anchos[0] = QStringLiteral("codigo");
  // Index 105 is past the last one examined, 100, so the quantity column is not found even though
  // its name is right.
  anchos[105] = QStringLiteral("cantidad");
  EXPECT_EQ(ColumnasImportacionStock(anchos).Cantidad, -1);
  // One text covers either column missing or both, with the file's path added at the end.
  EXPECT_EQ(MensajeColumnasImportacionStock(QStringLiteral("/tmp/lista.xlsx")),
            QStringLiteral("No se encontro la columna \"Codigo\" y/o \"Cantidad\" en la planilla. /tmp/lista.xlsx"));
}

}  // namespace
