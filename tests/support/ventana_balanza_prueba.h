/*
 * Stands in for the page an upload talks to, so a test can run the upload and then inspect what it
 * did. The test fills Filas through Agregar, sets Marcas, Modelo and Configuracion, and passes the
 * object as an IVentanaEnvioBalanza. Selection, filtering and view calls act on that same table,
 * so they share its cursor and filter state. Diario keeps the order of the journalled calls, while
 * progress steps go to a counter.
 */
#pragma once
// The product list's scale page without a window: the check list's ticks, a product table with
// the columns the uploads read, and a journal of what an upload did to the page.

#include "catalog/ubalanzaslistado.h"
#include "platform/memtable.h"

#include <QString>
#include <QStringList>

#include <vector>

struct TProductoBalanzaPrueba {
  QString Codigo;
  QString Nombre;
  double Precio = 0;
  double Precio2 = 0;
  QString Fraccionado = QStringLiteral("T");  // bEsFraccionado
  int DiasVencimiento = 0;
  int DiasConsumoPreferente = 0;
  QString ImprimirFechaEnvasado = QStringLiteral("F");
  QString Id;
  QString UrlImagen;
  int Seleccionado = 1;
};

// Fields without a parameter keep the struct's defaults, so the product starts selected, with
// Precio2 at 0 and an empty Id; a test changes them on the returned copy.
inline TProductoBalanzaPrueba ProductoBalanza(const QString& Codigo, const QString& Nombre, double Precio = 0,
                                              const QString& Fraccionado = QStringLiteral("T")) {
  TProductoBalanzaPrueba p;
  p.Codigo = Codigo;
  p.Nombre = Nombre;
  p.Precio = Precio;
  p.Fraccionado = Fraccionado;
  return p;
}

class TVentanaBalanzaPrueba : public IVentanaEnvioBalanza {
public:
  TVentanaBalanzaPrueba() {
    Filas.AddFieldDef(QStringLiteral("Seleccionado"), TTipoCampo::Entero);
    Filas.AddFieldDef(QStringLiteral("id"), TTipoCampo::Texto, 40);
    Filas.AddFieldDef(QStringLiteral("Codigo"), TTipoCampo::Texto, 40);
    Filas.AddFieldDef(QStringLiteral("Nombre"), TTipoCampo::Texto, 200);
    Filas.AddFieldDef(QStringLiteral("Precio"), TTipoCampo::Flotante);
    Filas.AddFieldDef(QStringLiteral("Precio2"), TTipoCampo::Flotante);
    Filas.AddFieldDef(QStringLiteral("iDiasVencimiento"), TTipoCampo::Entero);
    Filas.AddFieldDef(QStringLiteral("iDiasConsumoPreferente"), TTipoCampo::Entero);
    Filas.AddFieldDef(QStringLiteral("bImprimirFechaEnvasado"), TTipoCampo::Texto, 1);
    Filas.AddFieldDef(QStringLiteral("bEsFraccionado"), TTipoCampo::Texto, 1);
    Filas.AddFieldDef(QStringLiteral("sUrlImage1"), TTipoCampo::Texto, 500);
    Filas.CreateTable();
    Filas.Open();
  }

  void Agregar(const TProductoBalanzaPrueba& p) {
    // The values are positional and must follow the order of the AddFieldDef calls in the
    // constructor; a column added there needs its value at the same place here.
    Filas.AgregarFila({p.Seleccionado, p.Id, p.Codigo, p.Nombre, p.Precio, p.Precio2, p.DiasVencimiento,
                       p.DiasConsumoPreferente, p.ImprimirFechaEnvasado, p.Fraccionado, p.UrlImagen});
  }

  // The check list: one tick per scale line.
  std::vector<bool> Marcas;
  TMemTable Filas;
  int Modelo = 0;
  bool Configuracion = false;
  std::unique_ptr<TEstadoEnvioBalanza> Estado;
  // What the upload did, one entry per call ("progreso 0/3", "avance", "boton off", "accion on",
  // "cursor on", "filtro on", "vista off", "todos", "mensajes").
  QStringList Diario;
  // IniciarProgreso resets this to 0 and each AvanzarProgreso adds one, with no cap at
  // MaximoProgreso.
  int Progreso = 0;
  int MaximoProgreso = 0;

  int LineasBalanza() const override { return int(Marcas.size()); }
  // An index outside Marcas counts as unticked: with three ticks, -1 and 3 both give false.
  bool LineaBalanzaMarcada(int Linea) const override { return Linea >= 0 && Linea < int(Marcas.size()) && Marcas[size_t(Linea)]; }
  TMemTable& FilasProductos() override { return Filas; }
  void SeleccionarTodos() override {
    Diario << QStringLiteral("todos");
    const bool filtrada = Filas.Filtered();
    // The filter comes off first so that rows it hides are selected too; the previous state is put
    // back after the loop.
    Filas.SetFiltered(false);
    for (Filas.First(); !Filas.Eof(); Filas.Next()) {
      Filas.Edit();
      Filas.FieldByName(QStringLiteral("Seleccionado")).SetAsInteger(1);
      Filas.Post();
    }
    Filas.SetFiltered(filtrada);
    // Runs after the filter is restored, leaving the cursor on the first row that the caller can
    // see.
    Filas.First();
  }
  void FiltroSeleccionados(bool Activo) override {
    Diario << (Activo ? QStringLiteral("filtro on") : QStringLiteral("filtro off"));
    if (Activo) {
      Filas.SetFilter(QStringLiteral("Seleccionado = 1"));
      Filas.SetFiltered(true);
    } else {
      // Only switches filtering off; the expression stays set on the table.
      Filas.SetFiltered(false);
    }
  }
  void SuspenderVista() override {
    Diario << QStringLiteral("vista off");
    Filas.DisableControls();
  }
  void ReanudarVista() override {
    Diario << QStringLiteral("vista on");
    // Without a suspended view, the call only adds its journal entry.
    if (Filas.ControlsDisabled()) Filas.EnableControls();
  }
  int& ModeloBalanza() override { return Modelo; }
  void IniciarProgreso(int Maximo) override {
    Progreso = 0;
    MaximoProgreso = Maximo;
    Diario << QStringLiteral("progreso 0/%1").arg(Maximo);
  }
  void AvanzarProgreso() override { ++Progreso; }
  void HabilitarBotonActualizar(bool h) override { Diario << (h ? QStringLiteral("boton on") : QStringLiteral("boton off")); }
  void HabilitarAccionActualizar(bool h) override {
    Diario << (h ? QStringLiteral("accion on") : QStringLiteral("accion off"));
  }
  void CursorEspera(bool a) override { Diario << (a ? QStringLiteral("cursor on") : QStringLiteral("cursor off")); }
  bool EnviarConfiguracion() const override { return Configuracion; }
  void ProcesarMensajes() override {}
  // Returns the owning pointer by reference, so the caller can create, replace or release the
  // state while the page keeps it between calls.
  std::unique_ptr<TEstadoEnvioBalanza>& EstadoEnvio() override { return Estado; }
};
