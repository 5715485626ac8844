#pragma once
// What the record editor computes without a window: the definition lines it is built from, the
// layout of its fields, the price and margin arithmetic, the VAT-condition rule, the checks made
// before saving and the duplicate-code check against the caller's rows.

#include "platform/dataset.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// --- Definition lines ----------------------------------------------------------------------

enum class TTipoLineaDefinicion { Ninguna, TableDef, FormDef, GridDef };

// The kind of a definition line: "TableDef" or "FormDef" at its start, "GridDef" anywhere.
TTipoLineaDefinicion TipoLineaDefinicion(const QString& linea);

// The fields of a line split at ";"; a field past the end reads as empty.
QString CampoLinea(const QStringList& campos, int indice);

// The text between the first "{{" and the next "}}"; empty when there is none.
QString TextoEntreLlaves(const QString& texto);
// The text before the first "{{" (the whole text when there is none).
QString TextoAntesDeLlaves(const QString& texto);

struct TLineaTableDef {
  QString Nombre;
  TTipoCampo Tipo = TTipoCampo::Desconocido;
  int Tamano = 0;
  bool Requerido = false;
};
// A TableDef line ("TableDef;n;column;type;size;options"). Raises Excepcion on a size that is
// not a number or on an unknown type.
TLineaTableDef LeerLineaTableDef(const QString& linea);

struct TLineaFormDef {
  int Columna = 0;        // 0: a window-level line; 1 to 5: a field of the form
  int Fuente = 0;         // the source number (51/52 captions, 1 to 9 data sources, 0 free controls)
  // Window-level lines.
  QString Texto;
  QString Extra;
  // Field lines.
  QString Disposicion;    // "L", "T" or another letter
  QString Tipo;           // the control kind, upper-cased, without the mode word
  QString PalabraModo;    // the word between "{{" and "}}" after the kind, upper-cased
  QString Titulo;         // the caption as written
  QString Campo;          // the column name, without its default
  std::optional<QString> Defecto;  // the default between "{{" and "}}" after the column
  QString Opciones;       // the options field, upper-cased
  QString Items;          // the items between "{{" and "}}"
};
// A FormDef line. Raises Excepcion when the column or the source is not a number (a faulty line
// ends the building of the window).
TLineaFormDef LeerLineaFormDef(const QString& linea);

struct TLineaGridDef {
  QString Campo;
  int Ancho = 0;
  QString Titulo;
  int Alineacion = 1;     // 1 left, 2 right, 3 centred
  QString Color;
};
// A GridDef line ("GridDef;column;width;title;alignment;colour"). Raises Excepcion on a width or
// alignment that is not a number.
TLineaGridDef LeerLineaGridDef(const QString& linea);

// Whether a control whose kind carried the mode word exists in the editor's mode: "APPEND" only
// when creating (mode 0), "EDIT" only when editing (mode 1); any other word is ignored.
bool ControlPermitidoEnModo(const QString& palabraModo, int modo);

// The choices of a combo box: each piece followed by a "|" ("Producto|Servicio|").
QStringList ItemsCombo(const QString& items);

struct TItemsLookup {
  QString Sql;
  QString CampoClave;
  QString CampoMostrado;
};
// The three parts of a lookup's items ("SELECT ...|id|sRazonSocial").
TItemsLookup LeerItemsLookup(const QString& items);

// A caption with the tax-id caption "C.U.I.T.:" (and, for a LABEL, "C.U.I.T.") replaced by the
// country's tax-id label.
QString TituloConEtiquetaCUIT(const QString& titulo, bool esLabel, const QString& etiquetaCUIT);

// --- Layout ---------------------------------------------------------------------------------

// The position of the five layout columns while the form is built. Sizes are screen pixels: the
// design sizes (96 dots per inch) multiplied by the scale.
class TDisposicionDynForm {
public:
  explicit TDisposicionDynForm(double escala = 1.0);

  double Escala() const { return m_escala; }
  int Escalar(int disenio) const;
  // The row advance: 28 design pixels, scaled and rounded.
  int Fila() const { return m_fila; }
  int MaximoAncho() const { return Escalar(640); }

  int Top(int columna) const;
  int Left(int columna) const;
  void AvanzarTop(int columna, int pixeles);
  int AnchoContenido() const { return m_anchoContenido; }

  // A LABEL line: the label's place; the column then advances one row.
  QPoint ColocarLabel(int columna);
  // A BEVEL line: the line's rectangle; the column then advances 7.
  QRect ColocarBevel(int columna);

  struct TColocacion {
    QRect Titulo;
    QRect Control;
    bool TituloDerecha = false;  // the caption is right-aligned (layout "L")
  };
  // A control with its caption. anchoTitulo is the caption's natural width; esCombo selects the
  // taller advance of layout "T".
  TColocacion Colocar(int columna, const QString& disposicion, int anchoControl, int altoControl,
                      int anchoTitulo, bool esCombo);

private:
  double m_escala;
  int m_fila;
  int m_top[6];
  int m_left[6];
  int m_anchoContenido;
};

// The widths of the controls, in screen pixels.
int AnchoDbEdit(int tamano, double escala);             // 50 + 3 per character, at most 400
int AnchoDbText(int tamano, double escala);             // 60 + 3 per character, at most 400
int AnchoCombo(const QStringList& items, double escala);  // 50 + 4 per character of the longest, at least 50 characters
int AnchoLookup(double escala);                         // 50 + 200, at most 400

// --- Numbers --------------------------------------------------------------------------------

// A typed or shown number with either separator: with both present the last one is the decimal
// point; a separator repeated groups thousands; a single one is the decimal point, except the
// locale's grouping separator followed by exactly three digits. 0 when not a number.
double LeerNumeroFlexible(const QString& texto);
// The value of rValorImpInterno: rounded to 4 decimals, plain notation, the locale separator.
QString TextoImpuestoInterno(double valor);

// Price from cost and margin: (margin / 100 + 1) x cost.
double PrecioDesdeCostoYMargen(double costo, double margen);
// The changed input is shown red unless both cost and margin are not 0.
bool CostoMargenEnRojo(double costo, double margen);
// Whether the computed price is written back (price > 0 and cost > 0).
bool AplicarPrecioCalculado(double precio, double costo);

struct TResultadoMargen {
  double Costo = 0;    // the cost the margin was computed on (the price when 0, then 1 when 0)
  double Margen = 0;
};
// Margin from price and cost: (price - cost) / cost x 100.
TResultadoMargen MargenDesdePrecioYCosto(double precio, double costo);

// --- VAT condition ------------------------------------------------------------------------

struct TReglaCondicionIVA {
  bool CuitHabilitado = false;
  bool CuitRequerido = false;
  QString TituloCuit;
  bool DocumentoHabilitado = false;
  bool DocumentoRequerido = false;
  QString TituloDocumento;
};
// Final consumers and occasional customers ("CONSUMIDOR FINAL", "EVENTUAL") give a document;
// every other condition gives a tax id.
TReglaCondicionIVA ReglaCondicionIVA(const QString& condicion, const QString& etiquetaCUIT);

// --- Checks before saving -----------------------------------------------------------------

extern const char* const kMensajeCampoRequerido;
extern const char* const kMensajeValorNoValidado;
extern const char* const kMensajeCodigoDuplicado;  // "%s" receives the quoted code
extern const char* const kMensajeConfirmarEliminar;
extern const char* const kMensajeUltimaFamilia;
extern const char* const kMensajeCambiosSinGuardar;

struct TEstadoEditVerificado {
  bool Requerido = false;
  QString Texto;
  bool Rojo = false;
};
enum class TResultadoVerificacion { Correcto, FaltaRequerido, NoValidado };
// The data-bound edits in creation order: the first one required and empty, or shown red,
// refuses the save.
TResultadoVerificacion VerificarEdits(const QList<TEstadoEditVerificado>& edits);
// The message of a refusal (empty for Correcto).
QString MensajeVerificacion(TResultadoVerificacion resultado);

// Whether another row of the caller's rows already has the code. The code is compared as text,
// literally (a quote in a code is just a character); a null value is no match. In mode 0 any
// match is a duplicate; in the other modes a match whose "id" differs from idActual (the edited
// record). The dataset's current record does not move.
bool CodigoDuplicado(TDataSet& datos, const QString& campoCodigo, const QVariant& valor, int modo,
                     const QVariant& idActual);
// The duplicate message with the quoted code.
QString MensajeCodigoDuplicado(const QString& codigo);
