#pragma once
// The customer of the sale as the sale screen shows and chooses it, without a window: the
// filter of the customer search, the texts of the customer header, the price list a customer
// gives an empty sale, and the few questions the screen asks of the customer's row. The window
// (app/umain_cliente.cpp) applies them to Clientes and to its labels.

#include <QString>
#include <optional>

class TDataSet;

// The active customers: "bActivo = 'T' AND DeletedOn IS NULL".
QString FiltroClientesActivos();
// The search filter for a typed text T: name, address, phone (and the trade name, when the table
// has that column) anywhere, tax number and document from the start, the code exactly, among the
// active customers. Every value is quoted with single quotes, a quote inside T doubled. Empty for
// an empty T (the filter does not change).
QString FiltroClientes(const QString& Texto, bool ConNombreFantasia);

// The header of the sale's customer, as MostrarDatosCliente writes it.
struct TEncabezadoCliente {
  QString Nombre;     // NombreClienteVenta: the given name, the affiliate's, or sRazonSocial
  QString Domicilio;  // DomicilioClienteVenta: sDomicilio
  QString Telefono;   // sTelefono
  QString Documento;  // DocumentoClienteVenta when an affiliate document is given; else empty
  QString RazonSocial;  // lblClienteRazonSocial: sCodCliente + " / " + the name
  QString CUIT;         // lblClienteCUIT
  QString Direccion;    // lblClienteDireccion: the address + " / " + sLocalidad
  bool Credito = false; // bCredito is "T"
};
// From the current row of the customers table (a missing optional column reads as empty). Name:
// an order's customer name, empty for the customer's own; NombreAfiliado and DNIAfiliado: the
// affiliate of the sale, empty when none. Raises when a required column is missing.
TEncabezadoCliente EncabezadoCliente(TDataSet& Clientes, const QString& Nombre, const QString& NombreAfiliado,
                                     const QString& DNIAfiliado);

// The customer's own price list: iListaDePrecios of the current row, nothing when the column is
// missing or the value empty (null).
std::optional<int> ListaDePreciosCliente(TDataSet& Clientes);
// The price list of an empty sale for a customer: the branch's default when not 0, else the
// customer's own, else 1; above the company's number of lists it becomes 1. Then a customer list
// other than 0 wins, without that bound, when the branch lets customers override its prices.
int ElegirListaDePrecios(int ListaSucursal, std::optional<int> ListaCliente, int CantidadListas,
                         bool ClienteSobrescribe);

// The customers the system creates itself (soperadorcreacion "MOSTROVA") cannot be edited.
bool EsClientePredeterminado(TDataSet& Clientes);
// The customer's bFidelizar is "T" (false without the column or with an empty value).
bool ClienteFideliza(TDataSet& Clientes);
