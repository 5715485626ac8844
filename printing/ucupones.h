#pragma once
// Small ticket-printer jobs that describe no sale: the Mercado Pago payment coupon, the coupons
// of the program folder ("cupon.txt"/"cupon.png", "cuponfav.txt"/"cuponfav.png"), the ESC/POS
// and TSPL test pages and the stand-alone cash-drawer opening.

#include "printing/uimpresion.h"

#include <QString>
#include <functional>

class IEtiquetaEstado;
class TDataSet;

// The coupon text of a Mercado Pago payment: the Mercado Pago client's access token and then its
// ticket text for the payment, with the company's client credentials. Empty for a failed token.
// The payments work installs it; while none is installed no coupon prints.
using TTextoCuponMercadoPago = std::function<QString(const QString& IdPago)>;
void InstalarTextoCuponMercadoPago(TTextoCuponMercadoPago Texto);

// Nothing when the point-of-sale type is zero or less, the token fails or the text is blank;
// "Mercado Pago" / "Mostrova - Cupon MP". The label shows "Imprimiendo Cupon" and is emptied at
// the end, also on failure.
void ImprimirCuponMercadoPago(const QString& IdPago, const QString& Impresora, IEtiquetaEstado* Etiqueta,
                              bool MostrarEstado);
// The job of a coupon from its two files of the program folder; empty when neither exists.
TListaTrabajo ArmarCupon(const QString& ArchivoImagen, const QString& ArchivoTexto);
// "Cupon" / "Mostrova - Comanda".
void ImprimirCupon(const QString& Impresora);
// Once when the sale lines hold a favourite product: "Cupon Favorito" / "Mostrova - Comanda".
void ImprimirCuponFavoritos(const QString& Impresora, TDataSet* Renglones);
// "Prueba" / "Mostrova - Documento".
TListaTrabajo ArmarPruebaESCPOS();
void ImprimirPruebaESCPOS(const QString& Impresora);
// The TSPL heading label, on an installed printer only.
QList<QByteArray> ArmarPruebaTSPL();
void ImprimirPruebaTSPL(const QString& Impresora);
// The drawer job "Abrir Cajon" / "Mostrova - Abrir Cajon".
void AbrirCajonESCPOS(const QString& Impresora);
