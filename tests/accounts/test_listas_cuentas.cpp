// The customer and seller lists without their windows, and the password change's check.
#include "accounts/ucambioclave.h"
#include "accounts/ulistas.h"
#include "platform/sqlbd.h"
#include "tests/support/cuentas_prueba.h"

namespace {

// Runs the list queries against the fixture's database with no window in between.
class ListasCuentas : public EntornoCuentas {
protected:
  // Loads the query text built from the filter and returns the Codigo column in row order, so
  // comparing lists also checks the sorting. A query that fails to load is reported with its SQL,
  // and the test goes on.
  QStringList Codigos(const TFiltroClientes& F) {
    TQuerySQL q;
    EXPECT_TRUE(CargarQueryDesdeFS(ConsultaListaClientes(F), q)) << ConsultaListaClientes(F).toStdString();
    QStringList c;
    for (q.First(); !q.Eof(); q.Next()) c << q.FieldByName(QStringLiteral("Codigo")).AsString();
    return c;
  }
};

TEST_F(ListasCuentas, CompradoresRecientesSegunElRelojEnUTC) {
  // Now is 2026-03-10 15:00 UTC. Customer "2" bought 29 days and 23 hours ago, "3" 30 days and an
  // hour ago (inside the window in local time, outside in UTC).
  VentaCliente(10, 10, QStringLiteral("FCB"), QStringLiteral("CRE"), -1, QStringLiteral("2026-02-08T16:00:00.000Z"));
  Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idempresa, idpv, fdocumento, idtipodoc, scondventa, rtotbruto, iaplicstock, "
                          "idcliente) VALUES ('v3', %1, 3, '2026-02-08T14:00:00.000Z', 'FCB', 'CDO', 5, -1, %2)")
               .arg(QuotedStr(kIdEmpresa), QuotedStr(IdCliente(QStringLiteral("3")))));
  TFiltroClientes f;
  // Thirty days back from now is 2026-02-08 15:00 UTC: the sale at 16:00 falls inside and the one
  // at 14:00 outside. With 31 the limit moves to 15:00 of the day before and both enter.
  f.DiasConVentas = 30;
  EXPECT_EQ(Codigos(f), QStringList{QStringLiteral("2")});
  f.DiasConVentas = 31;
  EXPECT_EQ(Codigos(f), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
}

TEST_F(ListasCuentas, BusquedaPorColumnaTipoCreditoYTexto) {
  Ejecutar(QStringLiteral("INSERT INTO TiposCliente (id, idempresa, stipocliente, bactivo) VALUES ('t1', %1, 'MAYORISTA', 'T')")
               .arg(QuotedStr(kIdEmpresa)));
  Ejecutar(QStringLiteral("UPDATE Clientes SET idTipoCliente='t1' WHERE id=") + QuotedStr(IdCliente(QStringLiteral("3"))));
  TFiltroClientes f;
  f.ColumnaBusqueda = QStringLiteral("Tipo");
  // Part of the type's name is enough, and letter case does not count: "mayor" finds MAYORISTA.
  f.Busqueda = QStringLiteral("mayor");
  EXPECT_EQ(Codigos(f), QStringList{QStringLiteral("3")});
  // The word "ninguno" finds the customers that have no type; only "3" was given one above.
  f.Busqueda = QStringLiteral("ninguno");
  EXPECT_EQ(Codigos(f), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  // The filter starts again from its defaults, otherwise the search text left from the previous
  // step would combine with the type.
  f = {};
  f.IdTipoCliente = QStringLiteral("t1");
  EXPECT_EQ(Codigos(f), QStringList{QStringLiteral("3")});
  f = {};
  f.SoloConCredito = true;
  EXPECT_EQ(Codigos(f), QStringList{QStringLiteral("2")});
  // A quote in the search is a quote, and an unknown column searches the name.
  f = {};
  f.ColumnaBusqueda = QStringLiteral("x; DROP TABLE Clientes");
  f.Busqueda = QStringLiteral("'");
  // Codigos already expects the query to load, so an empty list means that nothing matched the
  // quote and not that the SQL broke.
  EXPECT_TRUE(Codigos(f).isEmpty());
  EXPECT_TRUE(ExisteTabla(QStringLiteral("Clientes")));
  EXPECT_TRUE(EsClientePredeterminado(QStringLiteral("MOSTROVA")));
  // The name of the default customer is compared with its letter case.
  EXPECT_FALSE(EsClientePredeterminado(QStringLiteral("mostrova")));
}

TEST_F(ListasCuentas, FiltroDelSelectorDesdeElInicioYCodigoExacto) {
  // The filter is tried on a table in memory that has the columns it names, so no customer of the
  // database takes part.
  TMemTable c;
  c.AddFieldDef(QStringLiteral("sCodCliente"), TTipoCampo::Texto, 20);
  for (const char* n : {"sRazonSocial", "sDomicilio", "sTelefono", "sCUIT", "sDocumento"}) c.AddFieldDef(QLatin1String(n), TTipoCampo::Texto, 100);
  c.AddFieldDef(QStringLiteral("bActivo"), TTipoCampo::Texto, 1);
  c.CreateTable();
  c.Open();
  const struct {
    const char *cod, *razon, *dom, *tel, *cuit, *doc, *activo;
  } filas[] = {{"12", "PEREZ JUAN", "SAN MARTIN 45", "3415551234", "20-12345678-6", "12345678", "T"},
               {"120", "O'BRIEN", "BELGRANO 12", "1144445555", "27-22222222-3", "22222222", "T"},
               {"7", "INACTIVO SA", "PEREZ 10", "341", "30-1", "1", "F"}};
  // The values go in by position, so the members listed in the inner loop must keep the order in
  // which the fields were added. The inactive row has PEREZ in its address and 341 as its
  // telephone, so it would show up in the first two searches if the active flag were ignored.
  for (const auto& f : filas) {
    c.Append();
    int i = 0;
    for (const char* v : {f.cod, f.razon, f.dom, f.tel, f.cuit, f.doc, f.activo}) c.Fields(i++).SetValue(QString::fromUtf8(v));
    c.Post();
  }
  // The picker filters without regard to letter case, as its window sets.
  c.SetFilterCaseInsensitive(true);
  c.SetFiltered(true);
  auto codigos = [&c](const QString& t) {
    // Each call replaces the previous filter, and the walk then sees just the rows that pass it.
    c.SetFilter(FiltroSeleccionCliente(t));
    QStringList r;
    for (c.First(); !c.Eof(); c.Next()) r << c.FieldByName(QStringLiteral("sCodCliente")).AsString();
    return r;
  };
  EXPECT_EQ(codigos(QStringLiteral("perez")), QStringList{QStringLiteral("12")});        // name anywhere; the inactive one hidden
  EXPECT_EQ(codigos(QStringLiteral("341")), QStringList{QStringLiteral("12")});          // telephone from its start
  EXPECT_TRUE(codigos(QStringLiteral("5551")).isEmpty());                                 // not in the middle
  EXPECT_EQ(codigos(QStringLiteral("27-22")), QStringList{QStringLiteral("120")});       // CUIT from its start
  // In row 120 the text "12" appears only at the start of the code and at the end of the address.
  EXPECT_EQ(codigos(QStringLiteral("12")), (QStringList{QStringLiteral("12"), QStringLiteral("120")}));  // code, name, document
  EXPECT_EQ(codigos(QStringLiteral("1234")), QStringList{QStringLiteral("12")});         // document from its start
  EXPECT_EQ(codigos(QStringLiteral("o'b")), QStringList{QStringLiteral("120")});         // a quote inside the text
  // An empty text still hides the inactive row.
  EXPECT_EQ(codigos(QString()), (QStringList{QStringLiteral("12"), QStringLiteral("120")}));
}

TEST_F(ListasCuentas, SiguienteCodigoNumericoYTextosDeCamareros) {
  // The fixture's sellers go first, so that the numbering starts from an empty table.
  Ejecutar(QStringLiteral("DELETE FROM Vendedores"));
  EXPECT_EQ(SiguienteCodigoVendedor(), QStringLiteral("1"));
  for (const char* c : {"1", "2", "10"})
    Ejecutar(QStringLiteral("INSERT INTO Vendedores (id, idempresa, scodvendedor, snombre, bactivo) VALUES ('v%1', %2, '%1', 'N', 'T')")
                 .arg(QLatin1String(c), QuotedStr(kIdEmpresa)));
  // The codes are compared as numbers: the highest is 10 and the next is 11. Compared as text, "2"
  // would be the highest and the answer would be 3.
  EXPECT_EQ(SiguienteCodigoVendedor(), QStringLiteral("11"));
  EXPECT_EQ(TextosVendedores(0).Caption, QStringLiteral("Listado de Vendedores"));
  EXPECT_FALSE(TextosVendedores(0).Camareros);
  const TTextosVendedores m = TextosVendedores(12);
  EXPECT_TRUE(m.Camareros);
  EXPECT_EQ(m.Caption, QStringLiteral("Listado de Camareros"));
  EXPECT_EQ(m.TituloDatos, QStringLiteral("Datos del Camarero"));
  EXPECT_EQ(m.Entidad, QStringLiteral("camarero"));
  TQuerySQL q;
  ASSERT_TRUE(CargarQueryDesdeFS(ConsultaListaVendedores(true, QStringLiteral("Codigo"), QStringLiteral("1")), q));
  EXPECT_EQ(q.RecordCount(), 2);  // "1" and "10"
}

TEST(CambioClave, DatosCompletosListaCadaProblema) {
  // Two spaces count as an empty current password. Both new entries are filled in, so the only
  // thing wrong with them is that they differ.
  EXPECT_EQ(ProblemasCambioClave(QStringLiteral("  "), QStringLiteral("nueva"), QStringLiteral("otra")),
            QStringLiteral("- Contraseña Actual\r\n- La Contraseña nueva no coincide con su segundo ingreso.\r\n"));
  // Three empty fields give three missing entries and no mismatch line, since two empty texts are
  // equal.
  EXPECT_EQ(ProblemasCambioClave({}, {}, {}), QStringLiteral("- Contraseña Actual\r\n- Contraseña Nueva\r\n- Repetir Contraseña\r\n"));
  EXPECT_TRUE(ProblemasCambioClave(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")).isEmpty());
}

}  // namespace
