#include "dialogs/upadron_afip.h"

#include "data/globales_fiscal.h"

#include <memory>

void TPadronAfip::IniciarSesionPadron() {
  if (!::IniciarSesionPadron())
    throw Excepcion(QStringLiteral("El Padrón de AFIP solo está disponible para puntos de venta de Argentina."));
}

QString TPadronAfip::Token() const { return TokenPadron(); }

QString TPadronAfip::Sign() const { return SignPadron(); }

void TPadronAfip::ConsultarPadron(const QString& Sign, const QString& Token, TDatosPadron& Datos, const QString& CUIT) {
  A5Result resultado;
  TAFIPFEv1::ConsultarPadron(Token, Sign, CUITANumero(CUIT), resultado);
  if (resultado.Nombre.trimmed().isEmpty() && resultado.Apellido.trimmed().isEmpty() &&
      resultado.RazonSocial.trimmed().isEmpty()) {
    const QString errores = resultado.ErrorConstancia.join(QStringLiteral(" "));
    throw Excepcion(errores.isEmpty()
                        ? QStringLiteral("El Padrón de AFIP no tiene datos del CUIT ") + CUIT + QLatin1Char('.')
                        : errores);
  }
  Datos = DatosPadronDesdeA5(resultado);
}

TDatosPadron DatosPadronDesdeA5(const A5Result& Resultado) {
  TDatosPadron d;
  d.Nombre = Resultado.Nombre;
  d.Apellido = Resultado.Apellido;
  d.Domicilio = Resultado.Direccion;
  d.Localidad = Resultado.Localidad;
  d.Provincia = Resultado.Provincia;
  d.ActividadesMonotributo = Resultado.Monotributo;
  d.ActividadesRegimenGeneral = Resultado.ResponsableInscripto;
  d.SinRegimen = Resultado.ConsumidorFinal;
  d.ExentoIVA = Resultado.Exento;
  return d;
}

void InstalarPadronAfip() { InstalarPadron(std::make_shared<TPadronAfip>()); }
