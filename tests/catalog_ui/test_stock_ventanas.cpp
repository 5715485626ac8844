// The stock recalculation and stock recovery windows over the demo account's synchronised
// database, offscreen: the recalculation's scopes as the operator meets them, the button held off
// during a run and the failing product named; the recovery opened from the product list over its
// products, its result list, the synchronisation at the end and the saved log. Each window is
// rendered to build/capturas/.
#include "catalog/ui/uRecalcularStock.h"
#include "catalog/ui/urecuperarstock.h"
#include "tests/catalog_ui/lista_productos_prueba.h"
#include "tests/support/capturas_prueba.h"

#include "data/globales_stock.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uelegirarchivo.h"
#include "platform/sqlbd_pruebas.h"
#include "sync/usubida.h"
#include "tools/nube-local/modelo.h"

#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The main window as the recovery uses it: it counts the synchronisation runs asked for.
class TPrincipalSincro : public TVentanaPrincipalCatalogo {
public:
  void EjecutarSincronizacion() override { ++Sincronizaciones; }
  int Sincronizaciones = 0;
};

class StockVentanas : public EntornoListaProductos {
protected:
  void SetUp() override {
    EntornoListaProductos::SetUp();
    ASSERT_NO_FATAL_FAILURE(DescargarTablas({"Depositos", "TiposMovStock", "Stockenfecha", "Ventas", "VentasItems",
                                             "MovStock", "MovStockItems", "Compras", "ComprasItems"}));
    principal = std::make_shared<TPrincipalSincro>();
    InstalarVentanaPrincipalCatalogo(principal);
  }
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    InstalarElegirArchivo({});
    InstalarVentanaPrincipalCatalogo(nullptr);
    EntornoListaProductos::TearDown();
  }
  std::shared_ptr<TPrincipalSincro> principal;
};

TEST_F(StockVentanas, RecalcularAbreEnRapidoYNombraElProductoQueFalla) {
  TfrmRecalcularStock v;
  v.resize(520, 330);
  v.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(v.Header->text(), "RECALCULAR STOCK");
  EXPECT_TRUE(v.rbCompletoRapido->isChecked());
  EXPECT_EQ(v.rbCompletoRapido->text(), QString::fromUtf8("Completo (Rápido)"));
  EXPECT_EQ(v.rbModificadosEn24hs->text(), QString::fromUtf8("Con movimiento en las últimas 24hs"));
  EXPECT_EQ(v.Footer->Guardar->text(), "Recalcular");
  EXPECT_FALSE(v.Footer->Eliminar->isVisible());
  EXPECT_TRUE(v.Footer->Cancelar->isVisible());
  // The active families, by name.
  ASSERT_GT(v.cbFamilias->count(), 0);
  EXPECT_EQ(v.cbFamilias->count(), v.Familias.RecordCount());
  EXPECT_TRUE(GuardarCaptura(v, QStringLiteral("recalcular_stock")));

  // "Completo", the first product failing: the button stays off while the products go by.
  v.rbCompleto->setChecked(true);
  int pasos = 0, conBotonActivo = 0;
  QObject::connect(v.ProgressBar1, &QProgressBar::valueChanged, &v, [&](int) {
    ++pasos;
    if (v.Footer->Guardar->isEnabled() || v.actGrabar->isEnabled()) ++conBotonActivo;
  });
  PruebasSQL::ArmarFalloEscritura(0);
  EjecutarRecalculoStock(TAlcanceRecalculo::Familia, QString(), false);  // how many writes the indexes take
  const int indices = PruebasSQL::EscriturasContadas();
  PruebasSQL::DesarmarFalloEscritura();
  // The second product's recalculation fails.
  PruebasSQL::ArmarFalloEscritura(0);
  (void)RecalcularStock("WHERE Productos.id='x'");
  const int porProducto = PruebasSQL::EscriturasContadas();
  PruebasSQL::DesarmarFalloEscritura();
  PruebasSQL::ArmarFalloEscritura(indices + porProducto + 1);
  mensajes.clear();
  v.Footer->Guardar->click();
  PruebasSQL::DesarmarFalloEscritura();
  EXPECT_GT(pasos, 0);
  EXPECT_EQ(conBotonActivo, 0);
  EXPECT_TRUE(v.Footer->Guardar->isEnabled());
  EXPECT_EQ(v.ProgressBar1->value(), v.ProgressBar1->maximum());
  EXPECT_FALSE(v.UltimoResultado.Ok);
  EXPECT_EQ(v.UltimoResultado.Procesados, 2);
  TMemTable lista;
  ASSERT_TRUE(CargarQueryDesdeFS("SELECT id from Productos", lista));
  lista.MoverA(1);
  QString nombre;
  ObtenerValorTablaDesdeFS("sNombre", "Productos", "id=" + QuotedStr(lista.FieldByName("id").AsString()), nombre);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, "Error");
  EXPECT_EQ(mensajes[0].Texto, "No se puede recalcular stock del producto: " + nombre);

  // "De la familia:" with the family table empty ends at once, with nothing to show.
  v.Familias.Close();
  v.rbFamilias->setChecked(true);
  mensajes.clear();
  pasos = 0;
  v.actGrabar->trigger();
  EXPECT_TRUE(v.UltimoResultado.Ok);
  EXPECT_EQ(v.UltimoResultado.Total, 0);
  EXPECT_TRUE(mensajes.empty());
  // "Completo (Rápido)" runs once, and the bar ends full in its normal style.
  v.rbCompletoRapido->setChecked(true);
  v.actGrabar->trigger();
  EXPECT_TRUE(v.UltimoResultado.Ok);
  EXPECT_TRUE(mensajes.empty());
  EXPECT_GT(v.ProgressBar1->maximum(), 0);
  EXPECT_EQ(v.ProgressBar1->value(), v.ProgressBar1->maximum());
  // The window stays open for another run; Cancelar closes it.
  EXPECT_TRUE(v.isVisible());
  v.actCancelar->trigger();
  EXPECT_EQ(v.result(), mrCancel);
}

TEST_F(StockVentanas, RecuperarDesdeLaListaDeProductosRepararSincronizaYGuardaElRegistro) {
  // A sale line only the cloud has, for a product that differs.
  TMemTable t;
  ASSERT_TRUE(CargarQueryDesdeFS(
      "SELECT id, sCodProducto, sNombre FROM Productos P WHERE NOT EXISTS (SELECT 1 FROM "
      "VentasItems I WHERE I.idProducto = P.id) AND NOT EXISTS (SELECT 1 FROM ComprasItems I WHERE I.idProducto = P.id) "
      "AND NOT EXISTS (SELECT 1 FROM MovStockItems I WHERE I.idProducto = P.id) ORDER BY sCodProducto LIMIT 1",
      t));
  t.First();
  const QString idProducto = t.FieldByName("id").AsString();
  const QString titulo = t.FieldByName("sCodProducto").AsString() + " - " + t.FieldByName("sNombre").AsString();
  const QString empresa = QuotedStr(QString::fromLatin1(IdEmpresaDemo));
  Sql("INSERT INTO Ventas (id, idEmpresa, idTipoDoc, idPV, idNumDoc, fDocumento, fCarga, iAplicStock, bAnulado, "
      "idDeposito, sOperadorCreacion, rTotBruto) VALUES ('V-VENT', " +
      empresa +
      ", 'FCB', 1, 9401, "
      "strftime('%Y-%m-%dT%H:%M:%fZ','now'), strftime('%Y-%m-%dT%H:%M:%fZ','now'), -1, 'F', 1, 'admin', 10)");
  Sql("INSERT INTO VentasItems (id, idVenta, idEmpresa, idNumLinea, idTipoDoc, idPV, idNumDoc, idProducto, rCantidad, "
      "rPrecioU, rTotal, sOperadorCreacion) VALUES ('VI-VENT', 'V-VENT', " +
      empresa + ", 1, 'FCB', 1, 9401, " + QuotedStr(idProducto) + ", 1, 10, 10, 'admin')");
  for (const char* tabla : {"Ventas", "VentasItems"}) ASSERT_TRUE(CargarTablaEnApi(tabla));
  Sql("DELETE FROM VentasItems WHERE id='VI-VENT'");
  // The cloud's stock is the product's count less the sale uploaded after it.
  QString conteo;
  ObtenerValorTablaDesdeFS("IFNULL((SELECT IFNULL(rStock, 0) FROM Stockenfecha WHERE idDeposito=" +
                               QString::number(idDeposito) + " AND idProducto=" + QuotedStr(idProducto) +
                               " ORDER BY fStock DESC LIMIT 1), 0)",
                           "Productos", "id=" + QuotedStr(idProducto), conteo);
  const QString web = TextoStockRecuperacion(conteo.toDouble() - 1);
  ASSERT_NE(web, "3");
  Abrir();
  ASSERT_TRUE(ventana->Productos->Locate("id", idProducto));
  ventana->Productos->Edit();
  ventana->Productos->FieldByName("rStock").SetAsFloat(3);
  ventana->Productos->Post();

  EXPECT_TRUE(ventana->sbRecuperarStock->isEnabled());
  int abiertas = 0;
  QPointer<TfrmRecuperarStock> abierta;
  const QString archivo = Carpeta() + "/recuperar.txt";
  InstalarElegirArchivo([&](QWidget*, const TPedidoArchivo& p) {
    EXPECT_EQ(p.Modo, TModoElegirArchivo::Guardar);
    EXPECT_EQ(p.Filtros, QStringList{"Archivo de texto (*.txt)"});
    return archivo;
  });
  InstalarEjecutorModalCatalogo([&](QDialog& d) {
    auto* v = qobject_cast<TfrmRecuperarStock*>(&d);
    if (!v) return int(mrCancel);
    ++abiertas;
    abierta = v;
    EXPECT_EQ(v->Productos, ventana->Productos);
    EXPECT_EQ(v->windowTitle(), "Recuperar Stock");
    v->resize(820, 520);
    v->show();
    QCoreApplication::processEvents();
    v->btnRecuperar->click();
    EXPECT_EQ(principal->Sincronizaciones, 1);
    EXPECT_TRUE(v->btnRecuperar->isEnabled());
    EXPECT_TRUE(v->btnGuardarRegistro->isEnabled());
    EXPECT_FALSE(v->pbProgreso->isVisible());
    EXPECT_EQ(v->lvRecuperados->topLevelItemCount(), v->Entradas.size());
    bool visto = false;
    for (int i = 0; i < v->lvRecuperados->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = v->lvRecuperados->topLevelItem(i);
      if (it->text(0) != titulo) continue;
      visto = true;
      EXPECT_EQ(it->text(1), "DESCARGADOS 1 ITEMS");
      EXPECT_EQ(it->text(2), "3");
      EXPECT_EQ(it->text(3), web);
    }
    EXPECT_TRUE(visto);
    EXPECT_TRUE(GuardarCaptura(*v, QStringLiteral("recuperar_stock")));
    v->btnGuardarRegistro->click();
    v->close();
    return int(mrCancel);
  });
  ventana->sbRecuperarStock->click();
  EXPECT_EQ(abiertas, 1);
  // Closed, it freed itself.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(abierta.isNull());
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(texto.contains(titulo + " ; DESCARGADOS 1 ITEMS ; Local: 3 ; Web: " + web + "\r\n")) << texto.toStdString();
  QString linea;
  ObtenerValorTablaDesdeFS("idVenta", "VentasItems", "id='VI-VENT'", linea);
  EXPECT_EQ(linea, "V-VENT");
}

}  // namespace
