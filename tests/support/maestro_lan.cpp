// maestro-lan: a LAN master terminal for the tests of the LAN client, as a process of its own.
// The program's HTTP server (TTCPHttpDaemon) with every route it answers, over an encrypted
// database of its own in the data folder its environment names (XDG_DATA_HOME, as the program
// finds it), holding the order tables built from the cloud's model documents as the
// synchronisation builds them, the customers, the waiters and the device lists. The main
// window's hand-overs of the routes run on this process's main thread: a table cleared by
// "limpiarmesa" loses its order, its items and its options; a table whose order was stored has
// its unprinted items printed in the kitchen at once (recorded as printed, as the master's
// kitchen-order check records what it printed, and listed in ComandasMaestro); the repaints do
// nothing.
//
//   maestro-lan --id IDENTIDAD --codigo CODIGO [--direccion 127.0.0.2] [--mesas 10] [--realm maestro]
//
// It listens on a free port of the address and prints, once it listens, the lines
// "PUERTO <port>" and "BASE <database file>" on standard output; it runs until it is ended.
// Exit 1 with the reason on standard error when it cannot start.
#include "data/dmConexion.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "data/utabla.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "httpapi/uventanaprincipalhttp.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QMutexLocker>
#include <QTextStream>
#include <QThread>
#include <exception>
#include <memory>

namespace {

void Ejecutar(const QString& Sql) {
  QString error;
  if (!EjecutarQuery(QString(), Sql, error)) throw Excepcion(QStringLiteral("No se pudo preparar la base: ") + error);
}

// The master's window as the order routes reach it: a charged table's order removed.
class TVentanaMaestro : public TVentanaPrincipalHTTP {
public:
  // The kitchen prints at once what the table's order has not printed yet: each print is a row of
  // ComandasMaestro (item, product, quantity), and the items record it as printed.
  void RecargarMesa(int Mesa) override {
    if (Mesa <= 0) return;
    QMutexLocker candado(&CriticalSectionPedidos);
    const QString items = QStringLiteral(" FROM PedidosItems WHERE coalesce(iCantidadImpreso, 0) < rCantidad AND idPedido IN "
                                         "(SELECT id FROM Pedidos WHERE iMesa=") +
                          QString::number(Mesa) + QLatin1Char(')');
    for (const QString& sql :
         {QStringLiteral("INSERT INTO ComandasMaestro (idItem, idProducto, rCantidad) SELECT id, idProducto, "
                         "rCantidad - coalesce(iCantidadImpreso, 0)") + items,
          QStringLiteral("UPDATE PedidosItems SET iCantidadImpreso = rCantidad, bImpreso = 'T' WHERE id IN (SELECT id") + items +
              QLatin1Char(')')}) {
      QString error;
      if (!EjecutarQuery(QStringLiteral("PedidosItems"), sql, error)) QTextStream(stderr) << "maestro-lan: " << error << '\n';
    }
  }
  void BorrarPedidoDeMesa(int Mesa, int Cuenta) override {
    if (Cuenta != 0) return;
    QMutexLocker candado(&CriticalSectionPedidos);
    const QString pedidos = QStringLiteral("(SELECT id FROM Pedidos WHERE iMesa=") + QString::number(Mesa) + QLatin1Char(')');
    for (const QString& sql : {QStringLiteral("DELETE FROM Pedidosstock WHERE idPedido IN ") + pedidos,
                               QStringLiteral("DELETE FROM PedidosItems WHERE idPedido IN ") + pedidos,
                               QStringLiteral("DELETE FROM Pedidos WHERE iMesa=") + QString::number(Mesa)}) {
      QString error;
      if (!EjecutarQuery(QStringLiteral("Pedidos"), sql, error)) QTextStream(stderr) << "maestro-lan: " << error << '\n';
    }
  }
};

void PrepararBase() {
  for (const char* t : {"Pedidos", "Pedidositems", "Pedidosstock", "Clientes"}) {
    const QString tabla = QString::fromLatin1(t);
    Ejecutar(Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla))));
    Modelo::CreaIndices(tabla);
  }
  // The columns later versions added, as the program's start-up brings a database up to date.
  ActualizarEstructuraBD();
  OlvidarListasColumnas();
  if (!CrearTablaWhitelist() || !CrearTablaPendingDevices()) throw Excepcion(QStringLiteral("No se pudo crear la lista de dispositivos"));
  Ejecutar(QStringLiteral("CREATE TABLE Vendedores (id TEXT PRIMARY KEY, sCodVendedor TEXT, sNombre TEXT, sApellido TEXT, "
                          "sCodigoEmparejamiento TEXT, bActivo TEXT, InsertedOn TEXT, UpdatedOn TEXT, DeletedOn TEXT)"));
  Ejecutar(QStringLiteral("CREATE TABLE Operadores (id TEXT PRIMARY KEY, sOperador VARCHAR(50), sClave VARCHAR(100), "
                          "bActivo VARCHAR(1), iNivel INTEGER, rLimiteDescuento REAL, sTokenApi VARCHAR(100), "
                          "InsertedOn TEXT, UpdatedOn TEXT, DeletedOn TEXT)"));
  Ejecutar(QStringLiteral("CREATE TABLE ComandasMaestro (idItem TEXT, idProducto TEXT, rCantidad REAL)"));
  Ejecutar(QStringLiteral("INSERT INTO Clientes (id, sCodCliente, sRazonSocial, bActivo) VALUES "
                          "('c-generico', '1', 'Consumidor Final', 'T')"));
  idClienteGenerico = 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Mostrova"));
  QTextStream salida(stdout), error(stderr);
  QCommandLineParser p;
  const QCommandLineOption id(QStringLiteral("id"), QStringLiteral("identidad LAN"), QStringLiteral("id"));
  const QCommandLineOption codigo(QStringLiteral("codigo"), QStringLiteral("código LAN"), QStringLiteral("codigo"));
  const QCommandLineOption direccion(QStringLiteral("direccion"), QStringLiteral("dirección"), QStringLiteral("ip"),
                                     QStringLiteral("127.0.0.2"));
  const QCommandLineOption mesas(QStringLiteral("mesas"), QStringLiteral("mesas"), QStringLiteral("n"), QStringLiteral("10"));
  const QCommandLineOption realm(QStringLiteral("realm"), QStringLiteral("cuenta"), QStringLiteral("realm"),
                                 QStringLiteral("maestro"));
  p.addOptions({id, codigo, direccion, mesas, realm});
  p.process(app);
  if (!QHostAddress(p.value(direccion)).isLoopback()) {
    error << "maestro-lan escucha solo en direcciones 127.0.0.x\n";
    return 1;
  }
  std::unique_ptr<TTCPHttpDaemon> daemon;
  try {
    RestablecerReloj();
    EstablecerClaveBaseDatos(QString());
    InicializarGlobales();
    RealmLogin = p.value(realm);
    UsuarioLogin = QStringLiteral("admin@") + RealmLogin;
    idEmpresa = QStringLiteral("33333333-0000-0000-0000-000000000001");
    iCantidadDeMesas = p.value(mesas).toInt();
    ServicioLANId = p.value(id);
    ServicioLANCodigo = p.value(codigo);
    QDir().mkpath(CarpetaDatos());
    DataModule().ArchivoBaseDatos = CarpetaDatos() + NombreArchivoRealm(RealmLogin);
    if (!DataModule().CargarLibreria()) throw Excepcion(QStringLiteral("No se pudo cargar la biblioteca de la base"));
    CrearConexionGlobal();
    PrepararBase();
    InstalarVentanaPrincipalHTTP(std::make_shared<TVentanaMaestro>());
    const QString htdocs = CarpetaDatos() + QStringLiteral("htdocs/");
    QDir().mkpath(htdocs);
    TLimitesHttp limites;
    limites.DespertarMs = 50;
    daemon = std::make_unique<TTCPHttpDaemon>(htdocs, p.value(direccion), 0, limites, TDespachadorHttp{});
    InstalarRutasHTTP(daemon->Rutas());
    daemon->start();
    for (int i = 0; i < 1000 && !daemon->Listening.load(); ++i) {
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
    if (!daemon->Listening.load()) throw Excepcion(QStringLiteral("El servidor no empezó a escuchar"));
  } catch (const std::exception& e) {
    error << QString::fromUtf8(e.what()) << '\n';
    return 1;
  }
  salida << "PUERTO " << daemon->PuertoEscuchado() << '\n' << "BASE " << DataModule().ArchivoBaseDatos << '\n';
  salida.flush();
  return app.exec();
}
