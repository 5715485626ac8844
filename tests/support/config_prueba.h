#pragma once
// The settings window's fixture: a real encrypted database with the point-of-sale, settings-row,
// file, product, order and sale tables the window reads and the clean-ups delete from, the
// platform facts it reads (serial ports, screens) fixed, the modal seam answering and recording
// every question, and every setting back at the program's starting value before and after each
// test.

#include "data/ganchos.h"
#include "data/globales_fiscal.h"
#include "data/globales_utilidades.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/uconfig_logica.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"

#include <deque>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

// The values every setting had when it was first taken: each key of the settings store and each
// setting the window's copy table writes. A window test saves the whole form, so whatever it set
// would otherwise be what the next test of the program starts from. The settings of TAjustes go
// back to their defaults in one assignment; the others kept elsewhere (colour, zoom, company and
// point-of-sale values) are put back one by one.
class TAjustesIniciales {
public:
  TAjustesIniciales() {
    for (const TClaveConfiguracion& k : CatalogoClaves()) std::visit([this](auto* p) { Guardar(p); }, k.Variable);
    for (const TFilaCopiaConfig& f : TablaCopiaConfig())
      std::visit([this](auto p) {
        if constexpr (std::is_pointer_v<decltype(p)>) Guardar(p);
      }, f.Ajuste);
  }
  void Restablecer() const {
    RestablecerAjustes();
    for (const auto& r : m_restablecer) r();
  }
  // Taken once, by the program's first settings test, before any test changed a setting.
  static const TAjustesIniciales& DelPrograma() {
    static const TAjustesIniciales a;
    return a;
  }

private:
  template <typename T>
  void Guardar(T* p) {
    if (p && !EnAjustes(p)) m_restablecer.push_back([p, v = *p] { *p = v; });
  }
  static bool EnAjustes(const void* p) {
    const std::less<const void*> antes;
    const TAjustes* a = &Ajustes();
    return !antes(p, a) && antes(p, a + 1);
  }
  std::vector<std::function<void()>> m_restablecer;
};

// Answers the modal seam from queues (the default button when a queue is empty) and keeps every
// question asked.
class TModalGrabado {
public:
  std::vector<TSolicitudMensaje> Mensajes;
  std::deque<TBoton> Respuestas;
  std::vector<TSolicitudTexto> Textos;
  std::deque<std::optional<QString>> RespuestasTexto;

  void Instalar() {
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Mensajes.push_back(s);
      if (Respuestas.empty()) return BotonPorDefecto(s.Botones);
      const TBoton b = Respuestas.front();
      Respuestas.pop_front();
      return b;
    });
    InstalarGanchoTexto([this](const TSolicitudTexto& s) -> std::optional<QString> {
      Textos.push_back(s);
      if (RespuestasTexto.empty()) return std::nullopt;
      const bool hay = RespuestasTexto.front().has_value();
      const QString texto = RespuestasTexto.front().value_or(QString());
      RespuestasTexto.pop_front();
      if (!hay) return std::nullopt;
      return texto;
    });
  }
  // The texts shown, in order.
  QStringList TextosMostrados() const {
    QStringList l;
    for (const auto& m : Mensajes) l << m.Texto;
    return l;
  }
  bool Mostro(const QString& Texto) const { return TextosMostrados().contains(Texto); }
  void Limpiar() {
    Mensajes.clear();
    Textos.clear();
  }
};

class EntornoConfig : public EntornoDatos {
protected:
  void SetUp() override {
    TAjustesIniciales::DelPrograma().Restablecer();
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    Ejecutar(QStringLiteral("CREATE TABLE PuntosVenta (id TEXT, idSucursal INTEGER, idPV INTEGER, idPVCAEA INTEGER, "
                            "bActivo TEXT, sDescripcion TEXT, DeletedOn TEXT)"));
    Ejecutar(QStringLiteral("INSERT INTO PuntosVenta VALUES ('p1', 1, 1, 0, 'T', 'Caja 1', NULL), "
                            "('p2', 1, 2, 0, 'F', 'Caja 2', NULL), ('p3', 1, 3, 7, 'T', 'Caja 3', NULL)"));
    Ejecutar(QStringLiteral("CREATE TABLE Configuracion (id TEXT, idEmpresa TEXT, idPV INTEGER, idSucursal INTEGER)"));
    Ejecutar(QStringLiteral("INSERT INTO Configuracion VALUES ('c1', 'e1', 1, 1)"));
    Ejecutar(QStringLiteral("CREATE TABLE Archivos (id TEXT, sNombre TEXT, sUrl TEXT, InsertedOn TEXT, UpdatedOn TEXT, "
                            "DeletedOn TEXT)"));
    Ejecutar(QStringLiteral("CREATE TABLE Productos (id TEXT, sNombre TEXT, DeletedOn TEXT)"));
    Ejecutar(QStringLiteral("INSERT INTO Productos VALUES ('r7', 'Bebidas', NULL)"));
    for (const char* t : {"Pedidos", "PedidosItems", "Pedidosstock", "Ventas"})
      Ejecutar(QStringLiteral("CREATE TABLE %1 (id TEXT, InsertedOn TEXT, UpdatedOn TEXT, DeletedOn TEXT)").arg(QLatin1String(t)));
    // Synchronised rows 10 and 200 days old.
    for (const char* t : {"Pedidos", "Ventas"})
      Ejecutar(QStringLiteral("INSERT INTO %1 VALUES ('n', datetime('now', '-10 days'), datetime('now', '-10 days'), NULL), "
                              "('v', datetime('now', '-200 days'), datetime('now', '-200 days'), NULL)")
                   .arg(QLatin1String(t)));
    idPV = 1;
    iTipo = 1;
    iCantidadDeMesas = 20;
    iCantidadListasDePrecios = 3;
    bUsarPantallaAlCliente = true;
    TokenNube.clear();
    Color = QStringLiteral("Purpura Real");
    Zoom = 100;
    Impresoras.clear();
    InstalarGanchoImpresorasSistema([] { return QStringList{QStringLiteral("Oficina"), QStringLiteral("Caja")}; });
    Modal.Instalar();
  }
  void TearDown() override {
    InstalarGanchoImpresorasSistema({});
    InstalarProveedoresPago({});
    AsignarConectorClover(nullptr);
    AsignarConectorCliSiTef(nullptr);
    InstalarGanchosPrincipalPago({});
    EntornoDatos::TearDown();
    TAjustesIniciales::DelPrograma().Restablecer();
  }
  QString Valor(const QString& sql) {
    return ObtenerValorQueryDesdeFS(sql).toString();
  }

  TModalGrabado Modal;
};
