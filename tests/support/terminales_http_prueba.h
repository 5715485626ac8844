#pragma once
// The kitchen, upload and order-by-product routes' fixture, header only: the HTTP server's fixture
// (tests/support/servidor_api_prueba.h) over an encrypted database whose order, product,
// customer, sale and movement tables are built from the cloud's model documents, with a small
// catalogue, the generic customer, a fixed clock, and a main window that records every hand-over
// (name and table) on the test's main thread while a request runs on another thread.

#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "httpapi/uhttpdatosrutas.h"
#include "httpapi/uhttpservidor.h"
#include "httpapi/uhttptokens.h"
#include "httpapi/uventanaprincipalhttp.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tests/support/servidor_api_prueba.h"
#include "tools/nube-local/modelo.h"

#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <thread>

// Records what the routes hand over, in order: "RepintarMesas", "RecargarMesa 4", "Aviso <text>".
class TVentanaRegistroHTTP : public TVentanaPrincipalHTTP {
public:
  void RepintarMesas() override { Anotar(QStringLiteral("RepintarMesas")); }
  void RepintarMesasPorPedido() override { Anotar(QStringLiteral("RepintarMesasPorPedido")); }
  void BroadcastCustomerDisplay(const QString& Lugar) override { Anotar(QStringLiteral("Display ") + Lugar); }
  void RecargarMesa(int Mesa) override { Anotar(QStringLiteral("RecargarMesa %1").arg(Mesa)); }
  void CargarListasDelivery() override { Anotar(QStringLiteral("CargarListasDelivery")); }
  void AvisarNuevoPedido() override { Anotar(QStringLiteral("AvisarNuevoPedido")); }
  void AvisarAtencionEnMesa(int Mesa) override { Anotar(QStringLiteral("Atencion %1").arg(Mesa)); }
  void AvisarNuevoDelivery() override { Anotar(QStringLiteral("AvisarNuevoDelivery")); }
  void MostrarAviso(const QString& Texto) override { Anotar(QStringLiteral("Aviso ") + Texto); }
  void MostrarMensaje(const QString& Texto) override { Anotar(QStringLiteral("Mensaje ") + Texto); }

  QStringList Llamadas() {
    QMutexLocker l(&m_mutex);
    return m_llamadas;
  }
  void Limpiar() {
    QMutexLocker l(&m_mutex);
    m_llamadas.clear();
  }

private:
  void Anotar(const QString& s) {
    QMutexLocker l(&m_mutex);
    m_llamadas << s;
  }
  QMutex m_mutex;
  QStringList m_llamadas;
};

class EntornoTerminalesHTTP : public EntornoApi {
protected:
  static inline const QString kEmpresa = QStringLiteral("e0e0e0e0-0000-0000-0000-000000000001");
  static inline const QString kGenerico = QStringLiteral("c1c1c1c1-0000-0000-0000-000000000001");
  // The pair of the seeded waiter v-1 (EntornoApi), as a body's first members.
  static inline const QByteArray kPar = "\"param_idvendedor\":\"v-1\",\"param_codigo\":\"4821\"";
  // The LAN pair of the shop's other points of sale (EntornoApi's settings).
  static inline const QByteArray kParLanTerminal = "\"param_idvendedor\":\"kiosqueraml\",\"param_codigo\":\"9135\"";

  void SetUp() override {
    EntornoApi::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"Pedidos", "Pedidositems", "Pedidosstock", "Productos", "Productosextendido", "Clientes",
                          "Ventas", "Ventasitems", "Movstock", "Movcaja"}) {
      const QString tabla = QLatin1String(t);
      const QString sql = Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla)));
      QString error;
      ASSERT_TRUE(EjecutarQuery(tabla, sql, error)) << t << ": " << error.toStdString();
    }
    idEmpresa = kEmpresa;
    idPV = 3;
    idClienteGenerico = 1;
    iCantidadDeMesas = 12;
    Reloj = std::make_unique<TRelojFijo>(QDateTime(QDate(2026, 3, 10), QTime(12, 30), Qt::UTC));
    Ejecutar(QStringLiteral("INSERT INTO Clientes (id, scodcliente, srazonsocial, bactivo) VALUES (%1, '1', "
                            "'Consumidor Final', 'T'), ('c-2', '2', 'Otro', 'T')")
                 .arg(QuotedStr(kGenerico)));
    Ejecutar(QStringLiteral(
        "INSERT INTO Productos (id, scodproducto, snombre, stipoproducto, rpreciou, rporciva, rporcdgr, rcostou, idfamilia, "
        "bactivo) VALUES ('p-cafe', 'CAF', 'Café', 'P', 121, 21, 0, 50, 'f-1', 'T'), "
        "('p-te', 'TE', 'Té', 'P', 100, 10.5, 0, 40, 'f-2', 'T'), "
        "('p-varios', 'VAR', 'Varios', 'U', 1, 21, 3, 0, 'f-9', 'T')"));
    Ejecutar(QStringLiteral("INSERT INTO Productosextendido (id, idproducto, rcantidad) VALUES ('x-azucar', 'p-cafe', 2)"));
    InstalarRutasDatosHTTP(Rutas());
    Ventana = std::make_shared<TVentanaRegistroHTTP>();
    InstalarVentanaPrincipalHTTP(Ventana);
  }
  void TearDown() override {
    InstalarVentanaPrincipalHTTP(nullptr);
    Reloj.reset();
    EntornoApi::TearDown();
  }

  // A GET from another thread while the main thread serves the hand-overs.
  TRespuestaHttp Leer(const QString& Ruta, const TCabecerasHttp& Cabeceras = {}) {
    return EnOtroHilo([&] { return Get(Ruta, Cabeceras); });
  }

  int Contar(const QString& Tabla, const QString& Donde = QStringLiteral("1=1")) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT count(*) FROM ") + Tabla + QStringLiteral(" WHERE ") + Donde).toInt();
  }
  // One column expression of the first row as text ("<null>" for NULL, "" when there is no row).
  QString Valor(const QString& Tabla, const QString& Columna, const QString& Donde) {
    const QVariant v = ObtenerValorQueryDesdeFS(QStringLiteral("SELECT coalesce(CAST(") + Columna +
                                                QStringLiteral(" AS TEXT), '<null>') FROM ") + Tabla +
                                                QStringLiteral(" WHERE ") + Donde);
    return v.isValid() ? v.toString() : QString();
  }
  // Every row of the order tables, for proving that nothing changed.
  QString FotoPedidos() {
    QStringList t;
    for (const char* tabla : {"Pedidos", "PedidosItems", "Pedidosstock"}) {
      TMemTable m;
      (void)CargarQueryDesdeFS(QStringLiteral("SELECT * FROM ") + QLatin1String(tabla) + QStringLiteral(" ORDER BY id"), m, nullptr);
      for (int f = 0; f < m.RecordCount(); ++f) {
        QStringList fila;
        for (int c = 0; c < m.FieldCount(); ++c) fila << m.ValorEnFila(f, c).toString();
        t << QLatin1String(tabla) + QLatin1Char(':') + fila.join(QLatin1Char('|'));
      }
    }
    return t.join(QLatin1Char('\n'));
  }

  std::shared_ptr<TVentanaRegistroHTTP> Ventana;
  std::unique_ptr<TRelojFijo> Reloj;
};
