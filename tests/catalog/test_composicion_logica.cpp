// The composition rows of a product without its window, on an encrypted database holding the demo
// account's catalogue (the recipe "SANDWICH DE MILANESA" made of bread and a milanesa), with the
// cloud's stand-in as the cloud and a main window of the test's own whose ProductosExtendido is
// the store: what a search offers and the quantity it reads, what an addition and a change store
// in the store, the file and the cloud, and what a refused write leaves.
#include "catalog/ucomposicion_logica.h"
#include "catalog/uventanaprincipalcatalogo.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "sync/udescarga.h"
#include "sync/unube.h"
#include "tests/support/textos_gtest.h"
#include "tests/catalog/composicion_prueba.h"
#include "tests/sync/nube_prueba.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>
#include <QUrl>

namespace {

class ComposicionDemo : public EntornoComposicionDemo {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EntornoComposicionDemo::SetUp());
    harina = Id("Productos", "sNombre = 'HARINA 000 1 KG'");
  }
  QString Id(const QString& Tabla, const QString& Condicion) {
    return ObtenerValorQueryDesdeFS("SELECT id FROM " + Tabla + " WHERE " + Condicion).toString();
  }
  void Sql(const QString& Sentencia) {
    QString error;
    ASSERT_TRUE(EjecutarQuery("Productosextendido", Sentencia, error)) << error.toStdString();
  }
  // A column of the local row and of the cloud's row of a composition row ("" when it has none).
  QString Local(const QString& id, const QString& Columna) {
    return ObtenerValorQueryDesdeFS("SELECT " + Columna + " FROM Productosextendido WHERE id = " + QuotedStr(id))
        .toString();
  }
  QString Nube(const QString& id, const char* Columna) {
    QString datos;
    ObtenerDatosDesdeApi("Productosextendido?filter=" + QUrl::toPercentEncoding("{\"where\":{\"id\":\"" + id + "\"}}"),
                         datos);
    TJsonDocumento d;
    if (!JsonParsear(datos.toUtf8(), d) || !d.IsArray() || d.Empty()) return {};
    const TJsonValor* v = JsonMiembro(d[0], Columna);
    return v ? JsonValorComoTexto(*v) : QString();
  }
  int Escrituras() const { return int(Puts().size()); }
  QStringList Nombres(TComposicionLogica& c) {
    QStringList r;
    for (int i = 0; i < c.Filas.RecordCount(); ++i)
      r << c.Filas.ValorEnFila(i, c.Filas.IndiceCampo("sNombre")).toString();
    return r;
  }
  QString IdDeFila(TComposicionLogica& c, const QString& Nombre) {
    return c.Filas.Locate("sNombre", Nombre) ? c.Filas.FieldByName("id").AsString() : QString();
  }

  QString harina;
};

}  // namespace

TEST(ComposicionTexto, LaCantidadAntesDelAsteriscoConCualquierSeparador) {
  const struct {
    const char* texto;
    double cantidad;
    const char* buscado;
  } casos[] = {{"2,5*harina", 2.5, "harina"},
               {"2.5*harina", 2.5, "harina"},
               {" 3 *pan", 3, "pan"},
               {"0*leche", 1, "0*leche"},
               {"x*leche", 1, "x*leche"},
               {"leche", 1, "leche"},
               {"4*", 4, ""},
               {"*12", 1, "*12"},
               {"2*a*b", 2, "a*b"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const TTextoBusquedaComposicion t = PartirTextoBusquedaComposicion(QString::fromUtf8(c.texto));
    EXPECT_DOUBLE_EQ(t.Cantidad, c.cantidad);
    EXPECT_EQ(t.Texto, QString::fromUtf8(c.buscado));
  }
  EXPECT_EQ(PartirTextoBusquedaComposicion("2*" + QString(150, 'x')).Texto.size(), 99);
}

TEST_F(ComposicionDemo, CargaLosInsumosVivosDeUnTipo) {
  TComposicionLogica receta("R"), opcionales("O");
  receta.Preparar(sandwich);
  opcionales.Preparar(sandwich);
  QString error;
  ASSERT_TRUE(receta.CargarProductosExtendidos(error)) << error.toStdString();
  ASSERT_TRUE(opcionales.CargarProductosExtendidos(error)) << error.toStdString();
  EXPECT_EQ(Nombres(receta), (QStringList{"PAN DE SANDWICH", "MILANESA DE CARNE"}));
  EXPECT_EQ(receta.Filas.RecNo(), 0);
  ASSERT_TRUE(receta.Filas.Locate("sNombre", "PAN DE SANDWICH"));
  EXPECT_DOUBLE_EQ(receta.Filas.FieldByName("rCantidad").AsFloat(), 2.0);
  EXPECT_EQ(receta.Filas.FieldByName("bActivo").AsString(), "T");
  EXPECT_EQ(receta.Filas.FieldByName("idProducto").AsString(), Id("Productos", "sCodProducto = '4002'"));
  EXPECT_EQ(opcionales.Filas.RecordCount(), 0);

  // A deleted row and a row of a deleted component are not shown.
  Sql("UPDATE Productosextendido SET DeletedOn = '2026-01-01T00:00:00.000Z' WHERE idProducto = " +
      QuotedStr(Id("Productos", "sCodProducto = '4002'")));
  ASSERT_TRUE(receta.CargarProductosExtendidos(error));
  EXPECT_EQ(Nombres(receta), QStringList{"MILANESA DE CARNE"});
  Ejecutar("UPDATE Productos SET DeletedOn = '2026-01-01T00:00:00.000Z' WHERE sCodProducto = '4003'");
  ASSERT_TRUE(receta.CargarProductosExtendidos(error));
  EXPECT_EQ(receta.Filas.RecordCount(), 0);

  // The id is a literal whatever it holds.
  TComposicionLogica ajena("R");
  ajena.Preparar("x' OR '1'='1");
  EXPECT_TRUE(ajena.CargarProductosExtendidos(error)) << error.toStdString();
  EXPECT_EQ(ajena.Filas.RecordCount(), 0);
}

TEST_F(ComposicionDemo, LaBusquedaNoOfreceServiciosYVaAlCodigoExacto) {
  // A service, and a product saved without a type, among the products the search sees.
  ASSERT_TRUE(productos.Locate("sNombre", "LECHE ENTERA 1 L"));
  productos.Edit();
  productos.FieldByName("sTipoProducto").SetAsString("S");
  productos.Post();
  ASSERT_TRUE(productos.Locate("sNombre", "DULCE DE LECHE 400 G"));
  productos.Edit();
  productos.FieldByName("sTipoProducto").Clear();
  productos.Post();

  TBusquedaComposicion b;
  ASSERT_TRUE(b.Buscar(productos, "LeChE"));
  QStringList vistos;
  for (productos.First(); !productos.Eof(); productos.Next()) vistos << productos.FieldByName("sNombre").AsString();
  EXPECT_FALSE(vistos.contains("LECHE ENTERA 1 L"));
  EXPECT_TRUE(vistos.contains("DULCE DE LECHE 400 G"));
  EXPECT_TRUE(vistos.contains("CREMA DE LECHE 200 ML"));
  EXPECT_FALSE(b.idSeleccionado.isEmpty());
  EXPECT_DOUBLE_EQ(b.Cantidad, 1.0);

  // A name holding the code does not hide the product of that very code.
  productos.SetFiltered(false);
  ASSERT_TRUE(productos.Locate("sCodProducto", "1"));
  productos.Edit();
  productos.FieldByName("sNombre").SetAsString("YERBA 33");
  productos.Post();
  ASSERT_TRUE(b.Buscar(productos, "3*33"));
  EXPECT_GE(productos.RecordCount(), 2);
  EXPECT_EQ(productos.FieldByName("sCodProducto").AsString(), "33");
  EXPECT_DOUBLE_EQ(b.Cantidad, 3.0);

  // Nothing found: nothing selected. An empty text lets every product through again.
  ASSERT_TRUE(b.Buscar(productos, "0*leche"));
  EXPECT_DOUBLE_EQ(b.Cantidad, 1.0);
  EXPECT_TRUE(b.idSeleccionado.isEmpty());
  EXPECT_FALSE(b.Buscar(productos, ""));
  EXPECT_FALSE(productos.Filtered());
  EXPECT_TRUE(b.idSeleccionado.isEmpty());
}

TEST_F(ComposicionDemo, UnaAltaLlegaALaNubeUnaVezPorPestana) {
  TComposicionLogica receta("R"), opcionales("O"), adicionales("A");
  QString error;
  for (TComposicionLogica* c : {&receta, &opcionales, &adicionales}) {
    c->Preparar(sandwich);
    ASSERT_TRUE(c->CargarProductosExtendidos(error));
  }
  // A main window that has not opened its copy yet.
  almacen.Close();
  ASSERT_EQ(receta.AgregarProductoExtendido(harina, "HARINA 000 1 KG", 2.5), TComposicionLogica::TAlta::Agregada);
  EXPECT_TRUE(mensajes.empty());
  const QString id = IdDeFila(receta, "HARINA 000 1 KG");
  ASSERT_EQ(id.size(), 36);
  EXPECT_EQ(Nombres(receta), (QStringList{"PAN DE SANDWICH", "MILANESA DE CARNE", "HARINA 000 1 KG"}));
  // The store, opened for it, holds the row; the file and the cloud hold it too.
  ASSERT_TRUE(almacen.Active());
  ASSERT_TRUE(almacen.Locate("id", id));
  for (auto [columna, valor] : {std::pair{"sTipoExtendido", QString("R")}, std::pair{"idProducto", harina},
                                std::pair{"idProductoExtendido", sandwich}, std::pair{"bActivo", QString("T")},
                                std::pair{"idEmpresa", QString(IdEmpresaDemo)}}) {
    SCOPED_TRACE(columna);
    EXPECT_EQ(almacen.FieldByName(columna).AsString(), valor);
    EXPECT_EQ(Local(id, columna), valor);
    EXPECT_EQ(Nube(id, QString(columna).toLower().toLatin1().constData()), valor);
  }
  EXPECT_DOUBLE_EQ(almacen.FieldByName("rCantidad").AsFloat(), 2.5);
  EXPECT_DOUBLE_EQ(Nube(id, "rcantidad").toDouble(), 2.5);
  EXPECT_TRUE(nube->Peticiones().filter("PUT /api/Productosextendido").size() == 1)
      << nube->Peticiones().join('\n').toStdString();

  // Twice in one tab is refused, this session's addition included; an optional and an add-on may
  // be the same product.
  const int antes = Escrituras();
  for (const char* nombre : {"HARINA 000 1 KG", "PAN DE SANDWICH"}) {
    SCOPED_TRACE(nombre);
    mensajes.clear();
    const QString idProducto = Id("Productos", "sNombre = " + QuotedStr(nombre));
    EXPECT_EQ(receta.AgregarProductoExtendido(idProducto, nombre, 1), TComposicionLogica::TAlta::Duplicada);
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].Texto, "El insumo ya fue agregado anteriormente.");
  }
  EXPECT_EQ(Escrituras(), antes);
  EXPECT_EQ(receta.Filas.RecordCount(), 3);
  mensajes.clear();
  EXPECT_EQ(opcionales.AgregarProductoExtendido(harina, "HARINA 000 1 KG", 1), TComposicionLogica::TAlta::Agregada);
  EXPECT_EQ(adicionales.AgregarProductoExtendido(harina, "HARINA 000 1 KG", 1), TComposicionLogica::TAlta::Agregada);
  EXPECT_TRUE(mensajes.empty());
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT group_concat(sTipoExtendido, '') FROM (SELECT sTipoExtendido FROM "
                                     "Productosextendido WHERE idProducto = " +
                                     QuotedStr(harina) + " ORDER BY sTipoExtendido)")
                .toString(),
            "AOR");
}

TEST_F(ComposicionDemo, UnaAltaRechazadaSeMuestraConElTextoDeSuTipoYQuedaEnLaGrilla) {
  const struct {
    const char* tipo;
    const char* texto;
  } casos[] = {{"R", "Error guardando el Insumo de la Receta: "},
               {"O", "Error guardando el Insumo de Opcionales: "},
               {"A", "Error guardando el Insumo de Adicionales: "}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    TComposicionLogica tab(c.tipo);
    tab.Preparar(sandwich);
    mensajes.clear();
    nube->FallarEscrituras("Productosextendido", 1);
    EXPECT_EQ(tab.AgregarProductoExtendido(harina, "HARINA 000 1 KG", 1), TComposicionLogica::TAlta::NoGuardada);
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].Titulo, "Error");
    EXPECT_TRUE(mensajes[0].Texto.startsWith(QString(c.texto) + "\r\n")) << mensajes[0].Texto.toStdString();
    EXPECT_GT(mensajes[0].Texto.size(), QString(c.texto).size() + 2);
    // The grid shows it; neither the store, the file nor the cloud holds it.
    EXPECT_EQ(Nombres(tab), QStringList{"HARINA 000 1 KG"});
    const QString id = IdDeFila(tab, "HARINA 000 1 KG");
    EXPECT_FALSE(almacen.Locate("id", id));
    EXPECT_FALSE(almacen.Locate("idProducto", harina));
    EXPECT_TRUE(Local(id, "id").isEmpty());
    EXPECT_TRUE(Nube(id, "id").isEmpty());
    // Changing that row has no stored row to change.
    const int antes = Escrituras();
    tab.Filas.Edit();
    tab.Filas.FieldByName("rCantidad").SetAsFloat(4);
    tab.Filas.Post();
    EXPECT_EQ(tab.GuardarCambioFila(), TComposicionLogica::TCambio::SinFila);
    EXPECT_EQ(Escrituras(), antes);
  }
}

TEST_F(ComposicionDemo, CadaCambioDeUnaFilaSeGuardaYUnoSinCambiosNoEscribe) {
  TComposicionLogica receta("R");
  receta.Preparar(sandwich);
  QString error;
  ASSERT_TRUE(receta.CargarProductosExtendidos(error));
  const QString pan = IdDeFila(receta, "PAN DE SANDWICH");
  ASSERT_FALSE(pan.isEmpty());
  auto cambiar = [&](const QVariant& Cantidad, const char* Activo) {
    EXPECT_TRUE(receta.Filas.Locate("id", pan));
    receta.Filas.Edit();
    receta.Filas.FieldByName("rCantidad").SetValue(Cantidad);
    receta.Filas.FieldByName("bActivo").SetAsString(Activo);
    receta.Filas.Post();
    return receta.GuardarCambioFila();
  };
  // "Activo" off and on again: both reach the cloud, the file and the store.
  for (const char* activo : {"F", "T"}) {
    SCOPED_TRACE(activo);
    const int antes = Escrituras();
    EXPECT_EQ(cambiar(2.0, activo), TComposicionLogica::TCambio::Guardado);
    EXPECT_EQ(Escrituras(), antes + 1);
    EXPECT_EQ(Nube(pan, "bactivo"), activo);
    EXPECT_EQ(Local(pan, "bActivo"), activo);
    ASSERT_TRUE(almacen.Locate("id", pan));
    EXPECT_EQ(almacen.FieldByName("bActivo").AsString(), activo);
  }
  // A row posted as it is writes nothing; the least change of quantity is a change; an emptied
  // quantity is stored as 0.
  const int antes = Escrituras();
  EXPECT_EQ(cambiar(2.0, "T"), TComposicionLogica::TCambio::SinCambios);
  EXPECT_EQ(Escrituras(), antes);
  EXPECT_EQ(cambiar(2.0000001, "T"), TComposicionLogica::TCambio::Guardado);
  EXPECT_DOUBLE_EQ(Nube(pan, "rcantidad").toDouble(), 2.0000001);
  EXPECT_EQ(cambiar(QVariant(), "T"), TComposicionLogica::TCambio::Guardado);
  EXPECT_DOUBLE_EQ(Local(pan, "rCantidad").toDouble(), 0.0);
  EXPECT_TRUE(mensajes.empty());

  // Refused: shown, and the grid and the store show what is stored again.
  EXPECT_EQ(cambiar(1.5, "T"), TComposicionLogica::TCambio::Guardado);
  nube->FallarEscrituras("Productosextendido", 1);
  EXPECT_EQ(cambiar(3.0, "F"), TComposicionLogica::TCambio::NoGuardado);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, "Error");
  EXPECT_TRUE(mensajes[0].Texto.startsWith("Error guardando el Insumo: \r\n")) << mensajes[0].Texto.toStdString();
  ASSERT_TRUE(receta.Filas.Locate("id", pan));
  EXPECT_DOUBLE_EQ(receta.Filas.FieldByName("rCantidad").AsFloat(), 1.5);
  EXPECT_EQ(receta.Filas.FieldByName("bActivo").AsString(), "T");
  ASSERT_TRUE(almacen.Locate("id", pan));
  EXPECT_DOUBLE_EQ(almacen.FieldByName("rCantidad").AsFloat(), 1.5);
  EXPECT_EQ(almacen.FieldByName("bActivo").AsString(), "T");
  EXPECT_DOUBLE_EQ(Nube(pan, "rcantidad").toDouble(), 1.5);
  EXPECT_EQ(Local(pan, "bActivo"), "T");
}

TEST_F(ComposicionDemo, SinVentanaPrincipalLaPestanaUsaSuCopiaDeLaTabla) {
  InstalarVentanaPrincipalCatalogo(nullptr);
  TComposicionLogica receta("R");
  receta.Preparar(sandwich);
  QString error;
  ASSERT_TRUE(receta.CargarProductosExtendidos(error));
  ASSERT_NE(receta.Almacen(), nullptr);
  EXPECT_NE(receta.Almacen(), &almacen);
  EXPECT_EQ(receta.AgregarProductoExtendido(harina, "HARINA 000 1 KG", 1), TComposicionLogica::TAlta::Agregada);
  EXPECT_EQ(Nube(IdDeFila(receta, "HARINA 000 1 KG"), "idproducto"), harina);
  // A row read from the file is found in that copy and changed.
  ASSERT_TRUE(receta.Filas.Locate("sNombre", "MILANESA DE CARNE"));
  receta.Filas.Edit();
  receta.Filas.FieldByName("bActivo").SetAsString("F");
  receta.Filas.Post();
  EXPECT_EQ(receta.GuardarCambioFila(), TComposicionLogica::TCambio::Guardado);
  EXPECT_EQ(Local(receta.Filas.FieldByName("id").AsString(), "bActivo"), "F");
  EXPECT_TRUE(mensajes.empty());
}
