#pragma once
// The taxpayer registry of the new-customer dialog (dialogs/upadron.h) on the tax authority's own
// client: the registry login of einvoice/uafip.h, its current ticket, and the A5 lookup, whose
// record is carried over field by field.

#include "dialogs/upadron.h"
#include "einvoice/uafip.h"

class TPadronAfip : public TPadronContribuyentes {
public:
  // IniciarSesionPadron of einvoice/uafip.h; raises its failures, and an Excepcion where the
  // registry does not apply (a country other than Argentina).
  void IniciarSesionPadron() override;
  // TokenPadron, SignPadron.
  QString Token() const override;
  QString Sign() const override;
  // TAFIPFEv1::ConsultarPadron for the tax number (hyphens and blanks ignored). Raises its
  // failures, and an Excepcion with the registry's own texts when the answer names nobody
  // (no name, surname or company name): the dialog then shows the error instead of blanking
  // the fields.
  void ConsultarPadron(const QString& Sign, const QString& Token, TDatosPadron& Datos, const QString& CUIT) override;
};

// The registry's record as the dialog takes it.
TDatosPadron DatosPadronDesdeA5(const A5Result& Resultado);

// Installs TPadronAfip as the dialog's registry; the program's start-up calls it.
void InstalarPadronAfip();
