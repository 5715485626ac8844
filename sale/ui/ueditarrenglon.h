#pragma once
// The line editor: the touch dialog in which the cashier edits one sale line (quantity, unit
// price, discount as a percentage or an amount, a comment with quick comments, the options group
// by group and the add-ons). Created once at start-up and reused; the caller fills Estado
// (PrepararEditorDesdeRenglon, sale/ueditarrenglon_venta.h), sets Mostrador, calls Abrir and runs
// it modally. OK rebuilds the add-on lines of the sale; the caller writes the rest back. The
// rules are TEstadoEditarRenglon's (sale/ueditarrenglon_estado.h).

#include "kit/uformbase.h"
#include "platform/memtable.h"
#include "sale/ueditarrenglon_estado.h"

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TMostradorVenta;
class TMostrovaLiteFormFooter;

class TfrmEditarRenglon : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmEditarRenglon(QWidget* parent = nullptr);

  TEstadoEditarRenglon Estado;
  // The sale whose add-on lines the accept rebuilds; without it the accept rebuilds none (logged).
  TMostradorVenta* Mostrador = nullptr;
  // The list of standard comments ("Agregar +"): the comment picked, nothing on Cancel or an
  // empty list. Empty: the button only logs.
  std::function<std::optional<QString>()> AbrirListaComentarios;

  // Reads the product's options and add-ons into the two memory tables and prepares the opening;
  // raises the failure of either query. Showing the window without it opens it the same way
  // (a failure is then logged and the editor opens empty).
  void Abrir();

  // --- Controls, by the names the program's other pieces use ---
  QWidget* HeaderProducto = nullptr;
  QLabel *lblNombreProducto = nullptr, *lblPrecioHeader = nullptr;
  QWidget* TituloPanel = nullptr;
  QLabel *lblSeccionTitulo = nullptr, *lblValorGrande = nullptr, *lblInfoAdicional = nullptr;
  QWidget* pnlTipoDescuento = nullptr;
  QPushButton *btnDescuentoPorcentaje = nullptr, *btnDescuentoMonto = nullptr;
  QWidget* pnlBotonesMasMenos = nullptr;
  QPushButton *btnMenos = nullptr, *btnMas = nullptr;
  QWidget* pnlMediosDePago = nullptr;
  QPushButton *sbCantidad = nullptr, *sbPrecio = nullptr, *sbDescuento = nullptr, *sbComentario = nullptr,
              *sbOpcionales = nullptr, *sbAdicionales = nullptr;
  QWidget* pnlNumerico1 = nullptr;
  // SpeedButton1..9 "1".."9", SpeedButton10 ".", SpeedButton11 "0", SpeedButton12 "<-".
  QPushButton* SpeedButtons[12] = {};
  QWidget* pnlAccionesRapidas = nullptr;
  QLabel* lblAccionesRapidas = nullptr;
  QPushButton* btnAccion[6] = {};
  QWidget* pnlComentario = nullptr;
  QLabel *lblTituloComentario = nullptr, *lblComentariosRapidos = nullptr;
  QPlainTextEdit* memoComentario = nullptr;
  QWidget* pnlComentariosRapidos = nullptr;
  QPushButton* btnComentario[8] = {};
  QPushButton* btnLimpiarComentario = nullptr;  // "Agregar +"
  QPushButton* btnBorrarComentario = nullptr;   // "Limpiar"
  QScrollArea* sbFilas = nullptr;               // the option or add-on rows
  TMemTable dssqlqryOpcionales;
  TMemTable dssqlqryAdicionales;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;

  // The section buttons (the section's ordinal).
  QPushButton* BotonSeccion(TSeccionRenglon Seccion) const;
  void CambiarSeccion(TSeccionRenglon Seccion);

  // One option or add-on row: its buttons and quantity, for the refresh and for tests.
  struct TFila {
    TGrupoOpcional* Grupo = nullptr;  // nullptr for an add-on
    TProductoOpcional* Item = nullptr;
    QPushButton* Menos = nullptr;
    QPushButton* Mas = nullptr;
    QLabel* Cantidad = nullptr;
    QLabel* Nombre = nullptr;
    QLabel* Precio = nullptr;  // an add-on's unit price; nullptr for an option (it costs nothing)
  };
  const std::vector<TFila>& FilasOpcionales() const { return m_filasOpciones; }
  const std::vector<TFila>& FilasAdicionales() const { return m_filasAdicionales; }
  // The bold header of each group, in the order shown.
  const std::vector<QLabel*>& Encabezados() const { return m_encabezados; }

  void actGrabarExecute();
  void actCancelarExecute() { done(mrCancel); }
  void btnComentarioRapidoClick(const QString& Texto);
  void btnLimpiarComentarioClick();

protected:
  void showEvent(QShowEvent* Evento) override;
  void hideEvent(QHideEvent* Evento) override;
  void keyPressEvent(QKeyEvent* Evento) override;

private:
  QWidget* ConstruirTitulo();
  QWidget* ConstruirSecciones();
  QWidget* ConstruirTeclado();
  QWidget* ConstruirAcciones();
  QWidget* ConstruirComentario();
  void ConstruirFilas();
  void RefrescarFilas(const std::vector<TFila>& Filas);
  void RefrescarComentariosRapidos();
  void Refrescar();
  void Teclear(const std::function<void()>& Cambio);

  QVBoxLayout* m_filas = nullptr;
  std::vector<TFila> m_filasOpciones;
  std::vector<TFila> m_filasAdicionales;
  std::vector<QLabel*> m_encabezados;
  QWidget* m_contenidoFilas = nullptr;
  bool m_abierto = false;
};
