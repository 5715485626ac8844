/*
 * Connects the data routines to the settings globals through small functions that read or write
 * them when called, so a later change of a setting is seen without installing again.
 */
#include "settings/uajustes_datos.h"

#include "data/globales.h"
#include "settings/udatosempresa.h"
#include "settings/uservicios.h"
#include "settings/variables_configuracion.h"

void InstalarAjustesEnDatos() {
  TGanchosBackup backup;
  backup.CantidadDeBackup = [] { return CantidadDeBackup; };
  backup.NombreUltimoBackup = [] { return NombreUltimoBackup; };
  backup.EstablecerNombreUltimoBackup = [](const QString& nombre) { NombreUltimoBackup = nombre; };
  backup.RecargarConfiguracion = [] { CrearArchivoConfiguracion(); };
  InstalarGanchosBackup(backup);

  InstalarLectorAjustesRetencion([] {
    // Filled anew on each call, so the caller gets the current three values together instead of
    // those at installation.
    TAjustesRetencion a;
    a.DiasDatosALimpiar = DiasDatosALimpiar;
    a.LimpiarDatosViejos = LimpiarDatosViejos;
    a.DiasPedidosALimpiar = DiasPedidosALimpiar;
    return a;
  });

  TValoresStock stock;
  stock.MesesStock = [] { return iMesesStock; };
  stock.UltimoCalculo = [] { return fUltimoCalculodeStock; };
  stock.GuardarUltimoCalculo = [](TFechaHora momento) { fUltimoCalculodeStock = momento; };
  InstalarValoresStock(stock);
}
