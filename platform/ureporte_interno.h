#pragma once
// The report engine's inner pieces shared by its files (not for callers).

#include "platform/ureporte.h"

#include <QFont>
#include <QHash>
#include <QPointF>

class TDataSet;

// Reads a template; raises Excepcion with the reason.
void LeerPlantillaReporte(const QByteArray& Xml, TPaginaReporte& Pagina, std::vector<TBandaReporte>& Bandas,
                          QString& Titulo);

// What a memo text needs to resolve its placeholders.
struct TContextoTexto {
  const QHash<QString, TDataSet*>* Fuentes = nullptr;  // keys in lower case
  QString FuenteMaestra;  // lower case; its row is FilaMaestra while a master band prints
  int FilaMaestra = -1;
  QDateTime Impresion;
  QChar Decimal = QLatin1Char('.');
  QChar Miles = QLatin1Char(',');
};

// The text with every placeholder replaced.
QString ResolverTexto(const QString& Texto, const TContextoTexto& Contexto);
// A condition; an empty one is true. A condition that does not read is false.
bool EvaluarCondicion(const QString& Condicion, const TContextoTexto& Contexto);

// The font of a memo (families mapped as the engine draws them).
QFont LetraDeObjeto(const TObjetoReporte& Objeto);

// One drawn item of a prepared page, in mm from the page's top-left corner.
struct TElementoPagina {
  TTipoObjetoReporte Tipo = TTipoObjetoReporte::Memo;
  QRectF Rect;
  QString Texto;          // a memo's text, a barcode's value
  QString Simbologia;     // a barcode's, chosen when the page is laid out
  const TObjetoReporte* Objeto = nullptr;
};
struct TPaginaPreparada {
  std::vector<TElementoPagina> Elementos;
};

// The memo's drawn height in mm for a text at its width (wrapping when it wraps).
double AltoTextoMm(const TObjetoReporte& Objeto, const QString& Texto);
inline constexpr double kDpiMedida = 1200.0;

class QPainter;
// Draws a barcode element in the rectangle r (device pixels, px per mm).
void DibujarCodigoBarras(QPainter& Pintor, const TElementoPagina& Elemento, const QRectF& r, double px);
