#pragma once
// The state of the line editor (TfrmEditarRenglon) without its widgets: the six sections and what
// each shows, the keypad's typing and the value it applies, the display lines, the quick actions,
// the +/- rules, the discount kind, the option groups (grouping, bounds, headers, messages) with
// their rows, the add-on rows, and the editor's money format. The window draws what these calls
// answer after every one of them; tests drive the rules directly. Main thread only.
//
// The chosen lists (OpcionesElegidas, AdicionalesElegidos) are the edited line's own lists: an
// option change is written into them at once; the add-on lines of the sale are only rebuilt on
// accept (ReconstruirAdicionales, sale/ueditarrenglon_venta.h).

#include "sale/uRengVentas.h"
#include "sale/upanelrenglon.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;

// "Opcionales" is the name of the group of options that name none.
inline constexpr const char* kGrupoSinNombre = "Opcionales";

// An option group of the editor: it does not own its items (the editor does).
class TGrupoOpcional {
public:
  QString Nombre;
  int Minimo = 0;
  int Maximo = 0;  // 0: no maximum
  QString Origen;  // "configurado en opcionales" or "heredado del padre"
  std::vector<TProductoOpcional*> Opciones;
  std::vector<TProductoOpcional*> Seleccionados;

  // The sum of the chosen options' quantities, each rounded to a whole number.
  int Cantidad() const;
  bool Valido() const;
  bool Lleno() const { return Maximo > 0 && Cantidad() >= Maximo; }
  // The message of an invalid group; empty when valid.
  QString Mensaje() const;
  // The bold header over the group's rows ("Bebidas (seleccione 2)").
  QString Encabezado() const;
};

// What the window shows for the current section.
struct TPartesSeccion {
  bool Teclado = false;
  bool AccionesRapidas = false;
  bool MasMenos = false;
  bool TipoDescuento = false;
  bool Comentario = false;
  bool FilasOpcionales = false;
  bool FilasAdicionales = false;
  bool PanelTitulo = true;
};

// The title panel's three lines.
struct TDisplayEditor {
  QString Titulo;
  QString ValorGrande;
  bool ValorGrandeVisible = false;
  QString InfoAdicional;
  bool InfoAdicionalVisible = false;
};

struct TAccionRapida {
  QString Caption;
  int Tag = 0;  // the value × 100
  bool Habilitado = true;
};

struct TAccionesRapidas {
  bool Visible = false;
  QString Etiqueta;
  std::vector<TAccionRapida> Botones;  // six while visible
};

// An amount in the editor's own money format: the company decimals ("0.00"), and the grouping
// separator (SeparadorAgrupamiento) every three integer digits from four digits on: 12345.5 with
// two decimals and "," as decimal separator reads "12.345,50". A half rounds away from zero.
QString FormatearMonedaEditor(double Valor, int Decimales);
// The typed text read with "," or "." as decimal separator; 0 when it is not a number.
double ValorTextoEditor(const QString& Texto);

class TEstadoEditarRenglon {
public:
  TEstadoEditarRenglon() = default;
  TEstadoEditarRenglon(const TEstadoEditarRenglon&) = delete;
  TEstadoEditarRenglon& operator=(const TEstadoEditarRenglon&) = delete;

  // --- What the caller fills before opening ---
  int SeccionInicial = 0;  // set by the caller, back to 0 after each opening
  int TipoDescuento = 0;   // 0 percentage, 1 amount
  double Cantidad = 0;
  double Precio = 0;
  double PrecioOriginal = 0;
  double PorcentajeDescuento = 0;  // negative: a surcharge
  double DescuentoMaximo = 0;      // 0 or less: 100
  bool CantidadConDecimales = true;
  bool PermiteEditarCantidad = false;
  bool PermiteEditarPrecio = false;
  bool PreferirPrecio = false;
  bool EditandoRenglon = false;
  QString idRenglonEditado;
  QString idProductoEditado;
  QString NombreProducto;
  QString Comentario;
  int MinimoOpcionales = 0;
  int MaximoOpcionales = 0;
  TListaOpcionales* OpcionesElegidas = nullptr;    // the line's Opcionales (not a copy)
  TListaOpcionales* AdicionalesElegidos = nullptr;  // the line's Adicionales
  // The unit price an add-on line of that product is charged at (an add-on is a sale line of its
  // own; an option costs nothing, it only takes its stock); unset or negative: no price shown.
  std::function<double(const QString& idProducto)> PrecioAdicional;
  // The section buttons shown, by TSeccionRenglon's ordinal (sbCantidad ... sbAdicionales).
  bool BotonVisible[6] = {true, true, true, true, true, true};

  // --- Opening ---
  // The options and add-ons queries of the product (its id quoted).
  static QString SqlOpcionales(const QString& idProducto);
  static QString SqlAdicionales(const QString& idProducto);
  // The first eight quick comments (sComentario of COMENTARIOS in order); none when the table
  // cannot be read (logged).
  static QStringList CargarComentariosRapidos();
  // Reads the options and add-ons of idProductoEditado and prepares the editor; raises the
  // failure of either query.
  void Abrir();
  // The opening over rows already read: PrecioOriginal := Precio, the groups and the rows, the
  // options and add-ons buttons, the first section; SeccionInicial back to 0.
  void Preparar(TDataSet& Opciones, TDataSet& Adicionales);

  // --- Sections ---
  TSeccionRenglon SeccionActual() const { return m_seccion; }
  // The caption of the window for a section ("Cantidad", "Precio", "Descuento %", ...).
  static QString CaptionSeccion(TSeccionRenglon Seccion);
  void CambiarSeccion(TSeccionRenglon Seccion);
  TPartesSeccion Partes() const;
  TDisplayEditor Display() const;
  TAccionesRapidas AccionesRapidas() const;
  const QString& TextoIngresado() const { return m_texto; }
  bool Escribiendo() const { return m_escribiendo; }

  // --- Keypad and keyboard (quantity, price and discount sections; nothing elsewhere) ---
  void Digito(QChar Tecla);
  void PuntoDecimal();
  void Retroceso();
  // "-" from the keyboard in the discount section: a leading minus sign on or off.
  void AlternarSigno();
  // A typed character: a digit, "." or ",", "-", or '\b'. False when it means nothing here.
  bool Tecla(QChar Caracter);

  // --- Buttons ---
  void AccionRapida(int Tag);
  void Mas();
  void Menos();
  void CambiarTipoDescuento(int Tipo);
  double Subtotal() const { return Precio * Cantidad; }
  double Tope() const { return DescuentoMaximo <= 0 ? 100 : DescuentoMaximo; }

  // --- Options ---
  const std::vector<std::unique_ptr<TGrupoOpcional>>& Grupos() const { return m_grupos; }
  // The option's quantity by Delta (+1 or -1), never below 0 and never past a full group; the
  // chosen list follows at once.
  void CambiarOpcion(TGrupoOpcional& Grupo, TProductoOpcional& Opcion, int Delta);
  static bool MenosHabilitado(const TProductoOpcional& Item) { return Item.Cantidad() > 0; }
  static bool MasHabilitado(const TGrupoOpcional& Grupo) { return !Grupo.Lleno(); }
  bool GruposValidos() const;
  // "• " + the message of every invalid group.
  QStringList ErroresGrupos() const;
  // The accept's message text: "Por favor corrija lo siguiente:", two line breaks, the lines.
  QString TextoOpcionalesIncompletos() const;

  // --- Add-ons ---
  const TListaOpcionales& FilasAdicionales() const { return m_adicionales; }
  void CambiarAdicional(TProductoOpcional& Adicional, int Delta);

  // --- Comments ---
  // The memo's text with one more comment: after ", " when it is not empty.
  static QString AnexarComentario(const QString& Memo, const QString& Texto);

  // The editor's money format with the company decimals.
  static QString Moneda(double Valor);

private:
  void AplicarTexto();
  void Agrupar(TDataSet& Opciones);
  void PrepararFilasOpcionales();
  void PrepararFilasAdicionales(TDataSet& Adicionales);
  void SeccionDeApertura();
  bool SeccionDeTeclado() const;

  TSeccionRenglon m_seccion = TSeccionRenglon::srCantidad;
  QString m_texto;
  bool m_escribiendo = false;
  std::vector<std::unique_ptr<TGrupoOpcional>> m_grupos;
  TListaOpcionales m_opciones;     // the option rows' items
  TListaOpcionales m_adicionales;  // the add-on rows' items
};
