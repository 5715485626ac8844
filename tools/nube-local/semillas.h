#pragma once
// The seeds of the stand-in: the demo account and the variants the tests need (README.md lists
// them). Each fills a new data file.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>

class TBaseNube;

// The password of the demo operators: test data of this tool, never a password of the program.
extern const char* const ClaveDemo;

QStringList SemillasConocidas();

// The variants any seed can take, applied after it.
// SinMesasNiDelivery: the company has no tables (0) and does not use delivery, and no riders are
// stored, as a shop without a dining room has it.
// TipoPuntoDeVenta: when not 0, the kind (itipo) of point of sale 1: 1 ticket, 2 fiscal printer,
// 3 electronic invoice. Its A invoices go to the demo's customer 3, registered for VAT.
// PantallaAlCliente: point of sale 1 shows a customer display (the settings window then offers to
// open it on a second monitor by itself).
// FacturaElectronica: when not empty, a folder holding the point of sale's certificate and key
// ("pv.crt", "pv.key", as afip-local writes them), and point of sale 1, which must be of kind 3,
// invoices electronically with them: homologation, or production with
// FacturaElectronicaEnProduccion; CAEA point of sale 5; the generic customer's document
// "99999999", the placeholder a final consumer's e-invoice carries.
struct TOpcionesSemilla {
  bool SinMesasNiDelivery = false;
  int TipoPuntoDeVenta = 0;
  bool PantallaAlCliente = false;
  QString FacturaElectronica = {};
  bool FacturaElectronicaEnProduccion = false;
};

// The kind of point of sale a --tipo-pv text names (1, 2 or 3); raises an Excepcion for any other.
int TipoPuntoDeVentaDeTexto(const QString& Texto);

// Raises an Excepcion naming the fault when the options do not go together (e-invoicing without a
// point of sale of kind 3, production without e-invoicing) or when the e-invoicing folder's
// certificate or key is missing, unreadable or empty. CargarSemilla checks the same first.
void ComprobarOpcionesSemilla(const TOpcionesSemilla& opciones);

// Fills the stored tables; raises an Excepcion for an unknown seed.
void CargarSemilla(TBaseNube& bd, const QString& semilla, const TOpcionesSemilla& opciones = {});

// The demo's web order, as the cloud pushes it (NEW_ORDER's payload text): a delivery
// (imodoenvio 0) of two demo products ("YERBA MATE 1 KG" x 2, "GASEOSA COLA 2.25 L" x 1).
QString DemoPedidosWeb();

// The demo company's customer display pictures, as the cloud's storage folder of the account holds
// them: file name (company id, "-", number, ".png") to PNG bytes, for the advertising pictures 1
// and 2 and the promotions background 11. The stand-in's web site serves them under
// TNubeLocal::UrlImagenesPantallaCliente().
std::map<QString, QByteArray> DemoPantallaCliente();

// The weather cache's answer for the demo: for the demo branch's place, "La Plata,ARGENTINA"
// (its locality and country, letter case ignored), or for La Plata's coordinates (within a
// hundredth of a degree of -34.9214, -57.9544), a reply of the weather service's shape
// ({"data": {"name", "weather": [{"description", "icon"}], "main": {"temp", "temp_min",
// "temp_max"}}}); "{}" for any other place. Ciudad, Latitud, Longitud: the query's values, empty
// when absent.
QByteArray DemoClima(const QString& Ciudad, const QString& Latitud, const QString& Longitud);
