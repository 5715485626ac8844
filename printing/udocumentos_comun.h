#pragma once
// Pieces shared by the ticket documents (sale document, exchange ticket, quote, test page).

#include "printing/uimpresion.h"

#include <QDateTime>
#include <QString>

class TDataSet;

// ESC @ and the company logo's raster, as one entry; appended only when the company has a logo
// (sLogo not empty) unless Siempre.
void AgregarLogo(TListaTrabajo& Lista, bool Siempre = false);
// Whether the company has a fantasy name that differs from its name.
bool HayNombreFantasia();
// The company name block: the fantasy name (double width when 20 characters or fewer), centred
// and wrapped, then "Razon Social: " + the company name, or the company name alone; then the
// tax-id line when ConIdentificacion. Ends in normal size, left.
void AgregarNombreEmpresa(TListaTrabajo& Lista, bool ConIdentificacion);
// Each non-empty line of sEncabezado1, sEncabezado2, /Encabezado1, /Encabezado2.
void AgregarEncabezados(TListaTrabajo& Lista);
// The non-empty footers sPie, sPie2, sPie3 and /Pie, doubled when /ImprimirPieConLetraGrande.
void AgregarPies(TListaTrabajo& Lista);
// The telephone line of a customer: the sale's typed telephone, else sTelefono; empty when both
// are blank.
QString LineaTelefonoCliente(TDataSet* Clientes);
// The same with the telephone typed given (empty: the stored one).
QString LineaTelefonoCliente(TDataSet* Clientes, const QString& TelefonoTecleado);
// The customer's lines of a quote or an exchange ticket: the name, "Codigo:" and the code, the
// address and locality when not blank, the telephone line; true when they were added (nothing for
// the "EVENTUAL" customer).
bool AgregarDatosCliente(TListaTrabajo& Lista, TDataSet* Clientes);
// Whether the sellers dataset is open and holds more than one record.
bool HayVariosVendedores(TDataSet* Vendedores);
// "VENDEDOR : " + sApellido + ", " + sNombre of the current seller.
QString LineaVendedor(TDataSet* Vendedores);
// The current local time (the clock seam).
QDateTime MomentoImpresion();
// A text field of the current record; empty when the dataset is missing.
QString Campo(TDataSet* Datos, const char* Nombre);
// The value to four decimals, half away from zero (a currency value).
double ACuatroDecimales(double Valor);
