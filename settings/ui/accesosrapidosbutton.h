#pragma once
// TAccesosRapidosButton: one button of the main window's quick-access panel, holding the
// TPanelItem it stands for. Its colours follow the item's kind (product, customer, family,
// expense, income, department); it paints the caption (cut to 32 characters and " ..." when it
// is longer than 36) in "Roboto-Light" in the contrast colour of its background, a favourite
// mark, and, with MostrarImagenesEnBotones on and an image address, the item's picture, which
// THiloImagen brings once into the account's cache; otherwise the built-in picture of its Tag.

#include "kit/SmallControls.h"

#include <QImage>
#include <QPointer>
#include <QString>

class TPanelItem;
class THiloImagen;

class TAccesosRapidosButton : public TColorSpeedButton {
  Q_OBJECT
public:
  explicit TAccesosRapidosButton(QWidget* parent = nullptr);
  ~TAccesosRapidosButton() override;

  // The item shown (not owned); setting one colours the button by its kind.
  TPanelItem* PanelItem() const { return m_item; }
  void SetPanelItem(TPanelItem* Item);
  bool DibujarFavorito() const { return m_dibujarFavorito; }
  void SetDibujarFavorito(bool Valor);
  bool Transparente() const { return m_transparente; }
  void SetTransparente(bool Valor);
  QString URLImagen;
  int Tag = 0;  // the kind of the fallback picture
  QImage Imagen;
  bool ImagenPedida() const { return m_imagenPedida; }
  // The caption as painted.
  static QString CaptionPintado(const QString& Caption);
  // The hover and normal colours of a kind (any other kind: the colour scheme's).
  static std::pair<QColor, QColor> ColoresDeTipo(int Tipo);
  // The built-in picture of a Tag: "PRODUCTO", "CLIENTE", "RUBRO" or "GUINDA_MOSTROVA".
  static QString NombreImagenDeTag(int Tag);
  void CargarImagen();

signals:
  void ImagenCargada();

protected:
  void paintEvent(QPaintEvent* evento) override;

private:
  TPanelItem* m_item = nullptr;
  bool m_dibujarFavorito = true;
  bool m_transparente = false;
  bool m_imagenPedida = false;
  QPointer<THiloImagen> m_hilo;
};
