#pragma once
// The program-wide values a sale's fiscal document reads, set to what the document tests assume
// while a test runs and put back as they were when it ends, so that the cases of one test program
// never see each other's company, currency, point of sale or printing flag.

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_impresion.h"
#include "data/globales_textos.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

class TGlobalesComprobante {
public:
  TGlobalesComprobante() {
    VersionParametros = 22;
    sSimboloMoneda = QStringLiteral("$");
    sCondicionIVA = QStringLiteral("Responsable Inscripto");
    bUsarPrecioNeto = false;
    bPedirNumerosTarjeta = false;
    ImpresionEnCurso = false;
  }
  ~TGlobalesComprobante() {
    VersionParametros = m_version;
    sSimboloMoneda = m_simbolo;
    sCondicionIVA = m_condicion;
    iCantidadDecimales = m_decimales;
    idPV = m_idPV;
    sDominio = m_dominio;
    bUsarPrecioNeto = m_precioNeto;
    bPedirNumerosTarjeta = m_pedirTarjetas;
    AnchoLineaImpresora = m_ancho;
    ImpresionEnCurso = false;
  }
  TGlobalesComprobante(const TGlobalesComprobante&) = delete;
  TGlobalesComprobante& operator=(const TGlobalesComprobante&) = delete;

private:
  const int m_version = VersionParametros;
  const QString m_simbolo = sSimboloMoneda;
  const QString m_condicion = sCondicionIVA;
  const int m_decimales = iCantidadDecimales;
  const int m_idPV = idPV;
  const QString m_dominio = sDominio;
  const bool m_precioNeto = bUsarPrecioNeto;
  const bool m_pedirTarjetas = bPedirNumerosTarjeta;
  const int m_ancho = AnchoLineaImpresora;
};
