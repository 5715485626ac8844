// The product list's bulk changes and families without its window, on an encrypted database
// holding the demo account's catalogue with the cloud's stand-in as the cloud: the ticked rows
// changed in the cloud, the local file, the main window's products and the list; a write the
// cloud refuses at each position of the run; a family born active whatever the dialog said.
#include "catalog/ubalanzaslistado.h"
#include "catalog/ulistproductos_cambios.h"
#include "catalog/ulistproductos_consulta.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "sync/udescarga.h"
#include "sync/unube.h"
#include "tests/sync/nube_prueba.h"

#include <gtest/gtest.h>
#include <QUrl>

namespace {

// Given in the order the product list shows them. The refusal test uses an index here as the
// product's position in the run, so reordering the names breaks it.
const QStringList kGaseosas = {"GASEOSA COLA 2.25 L", "GASEOSA LIMA 2.25 L", "AGUA MINERAL 2 L"};

// Each test starts from the demo account downloaded into the local database, with two tables in
// memory filled from it: productos and lista, the list's rows. A change is then looked up in four
// places: Local reads the database, ProductoEnNube the cloud, EnMemoria productos and EnLista
// lista.
class ListaProductosCambios : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbrirDemoSincronizada());
    for (const char* t : {"Productos", "ProductosExtendido", "Familias", "Proveedores"}) Descargar(t);
    CreaEstructuraEnDataSet("Productos", productos);
    CargarTablaEnMemoria("Productos", productos);
    // Comes last because Filtros works out its columns from productos, which must already be
    // loaded.
    LeerLista();
  }
  void TearDown() override {
    InstalarGanchosBalanzasListado({});
    ComprobarLogSinSecretos(QString());
    EntornoNube::TearDown();
  }
  void Descargar(const char* Tabla) {
    QString nota, ids;
    ASSERT_GE(Descarga::SincronizarTabla(Tabla, nota, ids, QString(), QString()), 0) << Tabla;
  }
  TFiltrosListaProductos Filtros() {
    TFiltrosListaProductos f;
    f.VersionDatos = 35;
    f.Columnas = ColumnasDeProductos(productos);
    return f;
  }
  // Without F the plain filters apply. Each reading replaces the rows and their ticks:
  // Seleccionado comes back set on every row, so Tildar has to be called again afterwards.
  void LeerLista(const TFiltrosListaProductos* F = nullptr) {
    lista.Close();
    ASSERT_TRUE(CargarQueryDesdeFS(SentenciaListaProductosConMarca(F ? *F : Filtros()), lista));
  }
  // Only the named rows ticked.
  void Tildar(const QStringList& Nombres) {
    // Every row is written, 0 as well as 1, because the list arrives fully ticked. An empty list
    // of names therefore unticks everything.
    for (int i = 0; i < lista.RecordCount(); ++i) {
      lista.MoverA(i);
      lista.Edit();
      lista.FieldByName("Seleccionado").SetAsInteger(Nombres.contains(lista.FieldByName("Nombre").AsString()) ? 1 : 0);
      lista.Post();
    }
    lista.First();
  }
  QString Local(const QString& Nombre, const QString& Columna) {
    return ObtenerValorQueryDesdeFS("SELECT " + Columna + " FROM Productos WHERE sNombre = " + QuotedStr(Nombre))
        .toString();
  }
  // Locate moves the list's cursor, so check RecNo before calling this. A missing row gives "?",
  // which equals neither "T" nor "F" and makes the comparison fail.
  QString EnLista(const QString& Nombre, const QString& Columna) {
    return lista.Locate("Nombre", Nombre) ? lista.FieldByName(Columna).AsString() : QString("?");
  }
  QString EnMemoria(const QString& Nombre, const QString& Columna) {
    return productos.Locate("sNombre", Nombre) ? productos.FieldByName(Columna).AsString() : QString("?");
  }
  // Asks for the row by its id and reads one column of the first match. The JSON filter is
  // percent-encoded because of its braces and quotes. An answer that doesn't parse, isn't an
  // array, is empty or lacks the column gives "?". Callers pass the cloud's lower-case names:
  // "bactivo" for the local "bActivo".
  QString EnNube(const QString& Recurso, const QString& Id, const char* Columna) {
    QString datos;
    ObtenerDatosDesdeApi(Recurso + "?filter=" + QUrl::toPercentEncoding("{\"where\":{\"id\":\"" + Id + "\"}}"), datos);
    TJsonDocumento d;
    if (!JsonParsear(datos.toUtf8(), d) || !d.IsArray() || d.Empty()) return "?";
    const TJsonValor* v = JsonMiembro(d[0], Columna);
    return v ? JsonValorComoTexto(*v) : QString("?");
  }
  QString ProductoEnNube(const QString& Nombre, const char* Columna) {
    return EnNube("Productos", Local(Nombre, "id"), Columna);
  }
  // Counts over all the requests the cloud has recorded, not just the last run, so an expected
  // number holds only until the next write. The match is on part of the text: a PUT to
  // ProductosExtendido would count for "Productos" too.
  int Puts(const QString& Recurso) const {
    int n = 0;
    for (const QString& p : nube->Peticiones()) n += p.startsWith("PUT ") && p.contains(Recurso, Qt::CaseInsensitive);
    return n;
  }
  // The one write of synchronised rows as installed, with the cloud refusing the Fallar-th call
  // (0-based; -1 none) of the run.
  void FallarLlamada(int Fallar) {
    TGanchosNube g = GanchosNube();
    // Whatever is installed now becomes the inner function, so restaurar must run before the next
    // FallarLlamada; otherwise the new wrapper would sit on the old one.
    auto original = g.GuardarRegistroSincronizado;
    // Shared, because copying a std::function copies its lambda; with a plain counter each copy
    // would count its own calls.
    auto llamadas = std::make_shared<int>(0);
    g.GuardarRegistroSincronizado = [this, original, llamadas, Fallar](const QString& t, const QString& c, TMemTable& d,
                                                                       bool n, QString& e) {
      // The refusal is armed in the cloud just before the real write goes out, so the code under
      // test meets a rejected request and not a made-up error. With Fallar 1, call 0 passes, call
      // 1 arms one failure for its table and call 2 passes.
      if ((*llamadas)++ == Fallar) nube->FallarEscrituras(t, 1);
      return original(t, c, d, n, e);
    };
    InstalarGanchosNube(g);
    // Reads the hooks again and puts back just this function, so another hook changed in the
    // meantime is kept.
    restaurar = [original] {
      TGanchosNube g = GanchosNube();
      g.GuardarRegistroSincronizado = original;
      InstalarGanchosNube(g);
    };
  }

  TMemTable productos, lista;
  std::function<void()> restaurar = [] {};
};

}  // namespace

TEST_F(ListaProductosCambios, LasPreguntasCuentanLasFilasTildadasYSinTildadasNadaSeEscribe) {
  const struct {
    TOpcionCambioValores opcion;
    bool activar;
    int k;
    const char* texto;
  } casos[] = {{TOpcionCambioValores::Activo, true, 3, "¿Confirma ACTIVAR 3 Productos?"},
               {TOpcionCambioValores::Activo, false, 0, "¿Confirma INACTIVAR 0 Productos?"},
               {TOpcionCambioValores::RG532923, true, 1, "¿Confirma ACTIVAR la RG 5329/23 en 1 Productos?"},
               {TOpcionCambioValores::RG532923, false, 2, "¿Confirma INACTIVAR la RG 5329/23 en 2 Productos?"},
               {TOpcionCambioValores::Familias, false, 50, "¿Confirma cambiar la familia de 50 productos?"}};
  for (const auto& c : casos) EXPECT_EQ(PreguntaCambioValores(c.opcion, c.activar, c.k), QString::fromUtf8(c.texto));

  // Every row starts ticked.
  EXPECT_EQ(ContarSeleccionados(lista), lista.RecordCount());
  Tildar({});
  EXPECT_EQ(ContarSeleccionados(lista), 0);
  const TResultadoCambioValores r =
      CambiarValoresSeleccionados(lista, productos, TOpcionCambioValores::Activo, false, {});
  EXPECT_EQ(r.Cambiados, 0);
  EXPECT_TRUE(MensajeErrorCambioValores(r).isEmpty());
  EXPECT_EQ(Puts("Productos"), 0);
  EXPECT_EQ(Local(kGaseosas[0], "bActivo"), "T");
}

TEST_F(ListaProductosCambios, TresDesactivadosEnLaNubeLaBaseLaMemoriaYLaListaYLaDescargaNoLosDeshace) {
  Tildar(kGaseosas);
  ASSERT_EQ(ContarSeleccionados(lista), 3);
  const TResultadoCambioValores r =
      CambiarValoresSeleccionados(lista, productos, TOpcionCambioValores::Activo, false, {});
  EXPECT_EQ(r.Cambiados, 3);
  EXPECT_TRUE(MensajeErrorCambioValores(r).isEmpty()) << MensajeErrorCambioValores(r).toStdString();
  EXPECT_EQ(Puts("Productos"), 3);
  // Checked before the loop below, where EnLista moves the cursor. The run has to leave the list
  // on its first row, counted from 0.
  EXPECT_EQ(lista.RecNo(), 0);
  // The next download brings the cloud's rows back: they carry the change.
  Descargar("Productos");
  for (const QString& n : kGaseosas) {
    SCOPED_TRACE(n.toStdString());
    EXPECT_EQ(Local(n, "bActivo"), "F");
    EXPECT_EQ(ProductoEnNube(n, "bactivo"), "F");
    EXPECT_EQ(EnMemoria(n, "bActivo"), "F");
    EXPECT_EQ(EnLista(n, "Activo"), "F");
  }
  EXPECT_EQ(Local("YERBA MATE 1 KG", "bActivo"), "T");
  EXPECT_EQ(EnLista("YERBA MATE 1 KG", "Activo"), "T");

  // The RG 5329/23 flag the same way, on and off again.
  for (bool activar : {true, false}) {
    // The ticks outlast a run, so the same three rows change again without another Tildar.
    const TResultadoCambioValores g =
        CambiarValoresSeleccionados(lista, productos, TOpcionCambioValores::RG532923, activar, {});
    EXPECT_EQ(g.Cambiados, 3);
    EXPECT_EQ(Local(kGaseosas[1], "brg532923"), activar ? "T" : "F");
    EXPECT_EQ(ProductoEnNube(kGaseosas[1], "brg532923"), activar ? "T" : "F");
    EXPECT_EQ(EnLista(kGaseosas[1], "RG 5329/23"), activar ? "T" : "F");
  }
}

TEST_F(ListaProductosCambios, UnaEscrituraRechazadaEnCadaLugarDeLaCorrida) {
  QString familiaLimpieza = ObtenerValorQueryDesdeFS("SELECT id FROM Familias WHERE sFamilia = 'LIMPIEZA'").toString();
  ASSERT_FALSE(familiaLimpieza.isEmpty());
  Tildar(kGaseosas);
  // The list shows the three in their code order: cola, lime, water.
  QStringList orden;
  // A row's place in the list decides which call of the run it gets, so i and n below can index
  // kGaseosas only if this order matches.
  for (lista.First(); !lista.Eof(); lista.Next())
    if (lista.FieldByName("Seleccionado").AsInteger() == 1) orden << lista.FieldByName("Nombre").AsString();
  ASSERT_EQ(orden, kGaseosas);
  // Each product makes one call of the hook, so refusing call n means refusing product n. The
  // three are put back after each option. That also shows Cambiados counting rows written, not
  // values that differ: with n = 0 all three are still active, and activating them gives 3.
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    // "Activo" stops at the refusal: the rows before it stay stored, the rest are not tried.
    FallarLlamada(n);
    const TResultadoCambioValores a =
        CambiarValoresSeleccionados(lista, productos, TOpcionCambioValores::Activo, false, {});
    restaurar();
    EXPECT_EQ(a.Cambiados, n);
    EXPECT_TRUE(a.Error.startsWith(kGaseosas[n] + ": ")) << a.Error.toStdString();
    EXPECT_TRUE(MensajeErrorCambioValores(a).startsWith("Error guardando el producto: \r\n" + kGaseosas[n]));
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(kGaseosas[i].toStdString());
      // With n = 1, cola was stored and is F; lime was refused and water not tried, so both stay T
      // in all four places.
      const QString esperado = i < n ? "F" : "T";
      EXPECT_EQ(Local(kGaseosas[i], "bActivo"), esperado);
      EXPECT_EQ(ProductoEnNube(kGaseosas[i], "bactivo"), esperado);
      EXPECT_EQ(EnMemoria(kGaseosas[i], "bActivo"), esperado);
      EXPECT_EQ(EnLista(kGaseosas[i], "Activo"), esperado);
    }
    // Back to active for the next position.
    ASSERT_EQ(CambiarValoresSeleccionados(lista, productos, TOpcionCambioValores::Activo, true, {}).Cambiados, 3);

    // "Familias" goes on past the refusal and names the product it left.
    const QString antes = Local(kGaseosas[n], "idFamilia");
    FallarLlamada(n);
    const TResultadoCambioValores f =
        CambiarValoresSeleccionados(lista, productos, TOpcionCambioValores::Familias, false, familiaLimpieza);
    restaurar();
    // Two whatever n is, because the run carries on. With n = 1, cola and water move to LIMPIEZA
    // and lime keeps the family in antes. All three are then given antes back, so they must share
    // a family to begin with.
    EXPECT_EQ(f.Cambiados, 2);
    ASSERT_EQ(f.NoCambiados.size(), 1);
    EXPECT_TRUE(f.NoCambiados[0].startsWith(kGaseosas[n] + ": "));
    EXPECT_TRUE(MensajeErrorCambioValores(f).contains(kGaseosas[n]));
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(kGaseosas[i].toStdString());
      const QString esperado = i == n ? antes : familiaLimpieza;
      EXPECT_EQ(Local(kGaseosas[i], "idFamilia"), esperado);
      EXPECT_EQ(ProductoEnNube(kGaseosas[i], "idfamilia"), esperado);
      EXPECT_EQ(EnMemoria(kGaseosas[i], "idFamilia"), esperado);
    }
    // Back to the drinks.
    ASSERT_EQ(CambiarValoresSeleccionados(lista, productos, TOpcionCambioValores::Familias, false, antes).Cambiados, 3);
  }
}

TEST_F(ListaProductosCambios, LaFamiliaDeTodoElCatalogoYLaListaLeidaDeNuevo) {
  const QString limpieza = ObtenerValorQueryDesdeFS("SELECT id FROM Familias WHERE sFamilia = 'LIMPIEZA'").toString();
  const int todos = lista.RecordCount();
  ASSERT_GT(todos, 35);
  const TResultadoCambioValores r =
      CambiarValoresSeleccionados(lista, productos, TOpcionCambioValores::Familias, false, limpieza);
  EXPECT_EQ(r.Cambiados, todos);
  EXPECT_TRUE(r.NoCambiados.isEmpty());
  EXPECT_EQ(Puts("Productos"), todos);
  // In SQL a null idFamilia is not <> anything, so a product left without a family would slip past
  // this count. The filtered list read below catches it, as it has to return all the rows.
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM Productos WHERE DeletedOn IS NULL AND idFamilia <> " +
                                     QuotedStr(limpieza))
                .toInt(),
            0);
  TFiltrosListaProductos f = Filtros();
  f.Familia = true;
  f.IdFamilia = limpieza;
  LeerLista(&f);
  EXPECT_EQ(lista.RecordCount(), todos);
  lista.First();
  EXPECT_EQ(lista.FieldByName("Familia").AsString(), "LIMPIEZA");
}

TEST_F(ListaProductosCambios, UnaFamiliaNuevaNaceActivaYUnaEditadaCompletaSusVacios) {
  TMemTable familias;
  QString error;
  ASSERT_TRUE(CargarFamiliasActivas(familias, error)) << error.toStdString();
  const int activas = familias.RecordCount();
  ASSERT_GT(activas, 0);
  familias.First();
  EXPECT_EQ(familias.FieldByName("sFamilia").AsString(), "ALMACEN");

  // The dialog left the new row posted with its box unticked.
  familias.Append();
  const QString id = CrearGUID();
  familias.FieldByName("id").SetAsString(id);
  familias.FieldByName("idEmpresa").SetAsString(idEmpresa);
  familias.FieldByName("sFamilia").SetAsString("CONGELADOS");
  familias.FieldByName("iTag").SetAsInteger(2);
  familias.FieldByName("iOrden").SetAsInteger(7);
  familias.FieldByName("bActivo").SetAsString("F");
  familias.FieldByName("bFavorito").SetAsString("F");
  familias.Post();
  // true marks the row as new, and bActivo is then stored as T over the F set above, in the cloud
  // and locally.
  ASSERT_TRUE(GuardarFamilia(familias, true, error)) << error.toStdString();
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT bActivo FROM Familias WHERE id = " + QuotedStr(id)).toString(), "T");
  EXPECT_EQ(EnNube("Familias", id, "bactivo"), "T");
  EXPECT_EQ(EnNube("Familias", id, "sfamilia"), "CONGELADOS");
  ASSERT_TRUE(CargarFamiliasActivas(familias, error));
  EXPECT_EQ(familias.RecordCount(), activas + 1);

  // An edited family without its marks gets them before the dialog, then is stored by its key.
  ASSERT_TRUE(familias.Locate("id", id));
  familias.Edit();
  familias.FieldByName("bFavorito").SetValue(QVariant());
  familias.FieldByName("bActivo").SetValue(QVariant());
  familias.Post();
  // Fills only what is missing: bFavorito becomes F, bActivo becomes T, and the name stays.
  CompletarFamiliaVacia(familias);
  EXPECT_EQ(familias.FieldByName("bFavorito").AsString(), "F");
  EXPECT_EQ(familias.FieldByName("bActivo").AsString(), "T");
  EXPECT_EQ(familias.FieldByName("sFamilia").AsString(), "CONGELADOS");
  familias.Edit();
  familias.FieldByName("sFamilia").SetAsString("CONGELADOS Y HELADOS");
  familias.Post();
  ASSERT_TRUE(GuardarFamilia(familias, false, error)) << error.toStdString();
  EXPECT_EQ(EnNube("Familias", id, "sfamilia"), "CONGELADOS Y HELADOS");
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT sFamilia FROM Familias WHERE id = " + QuotedStr(id)).toString(),
            "CONGELADOS Y HELADOS");

  // A new family the cloud refuses is not kept anywhere.
  nube->FallarEscrituras("Familias", 1);
  // The row is posted before GuardarFamilia is called, so it is already in the table in memory
  // when the cloud refuses it. The refusal must take it out again as well as leave the database
  // without it.
  familias.Append();
  const QString otra = CrearGUID();
  familias.FieldByName("id").SetAsString(otra);
  familias.FieldByName("sFamilia").SetAsString("MASCOTAS");
  familias.Post();
  EXPECT_FALSE(GuardarFamilia(familias, true, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(MensajeErrorFamilia(error).startsWith("Error guardando la Familia: \r\n"));
  EXPECT_FALSE(familias.Locate("id", otra));
  EXPECT_FALSE(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM Familias WHERE id = " + QuotedStr(otra)).toInt());
}

TEST(ListaProductosReglas, ImpresoraPaisYAyudaDeBalanzas) {
  // A number or numeric text is taken as the printer while in range: 4 is accepted and 5 is not.
  // Null, other text, negatives and values above the range give 0.
  const struct {
    QVariant valor;
    int impresora;
  } tags[] = {{QVariant(), 0}, {0, 0}, {3, 3}, {"4", 4}, {5, 0}, {-1, 0}, {"x", 0}};
  for (const auto& t : tags)
    EXPECT_EQ(ImpresoraInicialFamilia(t.valor), t.impresora) << t.valor.toString().toStdString();

  EXPECT_TRUE(OfrecerOpcionRG532923(" ARGENTINA ", true));
  EXPECT_FALSE(OfrecerOpcionRG532923("Argentina", false));
  EXPECT_FALSE(OfrecerOpcionRG532923("Uruguay", true));

  const QString suma = "Código de Suma: 20\r\n";
  // Type 0 is compared whole, line ends included. The types after it are checked only in part,
  // such as another baud rate for 3 or no baud rate line for 5.
  EXPECT_EQ(
      TextoAyudaBalanza(0, "20"),
      suma +
          "Codigos/PLU desde el Codigo 1 al 999999\r\nVelocidad de puerto (Baudrate): 9600\r\nBits de datos (DataBits): 8\r\n"
          "Bits de parada (Stop Bits): 2\r\nParidad: (ninguna, none)\r\n");
  EXPECT_TRUE(TextoAyudaBalanza(3, "20").contains("(Baudrate): 115200\r\n"));
  EXPECT_FALSE(TextoAyudaBalanza(5, "20").contains("Baudrate"));
  EXPECT_TRUE(TextoAyudaBalanza(7, "20").endsWith("Modelo Legacy - Protocolo 3600\r\n"));
  EXPECT_TRUE(TextoAyudaBalanza(8, "20").startsWith(
      "Codigos/PLU desde el Codigo 1 al 8000\r\nNumero de Equipo/Balanza: 20\r\n"));
  EXPECT_EQ(TextoAyudaBalanza(9, "20"), "");

  // No scale subsystem: no lines; once installed, one line per scale in order.
  InstalarGanchosBalanzasListado({});
  EXPECT_TRUE(LineasBalanzas().empty());
  TGanchosBalanzasListado g;
  g.CargarBalanzas = [] {
    return std::vector<TBalanzaListada>{{"Mostrador", "/dev/ttyS0"}, {"Fiambres", "127.0.0.5"}};
  };
  InstalarGanchosBalanzasListado(g);
  EXPECT_EQ(LineasBalanzas(), (std::vector<QString>{"Mostrador (/dev/ttyS0)", "Fiambres (127.0.0.5)"}));
  // This test has no fixture whose TearDown would clear the hooks, so it removes the two scales
  // itself.
  InstalarGanchosBalanzasListado({});
}

TEST_F(ListaProductosCambios, LaPrimeraFamiliaDeUnCatalogoSinFamilias) {
  QString error;
  // Only the local table is changed. The families are still there but inactive, so the load below
  // succeeds with 0 rows: an empty result is not an error.
  ASSERT_TRUE(EjecutarQuery("Familias", "UPDATE Familias SET bActivo = 'F'", error)) << error.toStdString();
  TMemTable familias;
  ASSERT_TRUE(CargarFamiliasActivas(familias, error)) << error.toStdString();
  EXPECT_EQ(familias.RecordCount(), 0);
  // No rows, but the columns the dialog writes are there.
  familias.Append();
  const QString id = CrearGUID();
  familias.FieldByName("id").SetAsString(id);
  familias.FieldByName("idEmpresa").SetAsString(idEmpresa);
  familias.FieldByName("sFamilia").SetAsString("PRIMERA");
  familias.Post();
  ASSERT_TRUE(GuardarFamilia(familias, true, error)) << error.toStdString();
  ASSERT_TRUE(CargarFamiliasActivas(familias, error));
  ASSERT_EQ(familias.RecordCount(), 1);
  EXPECT_EQ(familias.FieldByName("id").AsString(), id);
  EXPECT_EQ(EnNube("Familias", id, "bactivo"), "T");
}
