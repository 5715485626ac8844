// The quick-access panel entry holds the values it is built with, each in its place.
#include "data/panelclasses.h"

#include <gtest/gtest.h>

TEST(PanelItem, ElConstructorGuardaCadaValorEnSuCampo) {
  const TPanelItem producto(QStringLiteral("COCA 500"), QStringLiteral("id-1"), QStringLiteral("familia-1"),
                            QStringLiteral("GASEOSA COLA 500"), 99999999, true, TPanelItem::kProducto,
                            QStringLiteral("http://127.0.0.1/coca.png"));
  EXPECT_EQ(producto.Caption(), "COCA 500");
  EXPECT_EQ(producto.Id(), "id-1");
  EXPECT_EQ(producto.Grupo(), "familia-1");
  EXPECT_EQ(producto.Descripcion(), "GASEOSA COLA 500");
  EXPECT_EQ(producto.Ventas, 99999999);
  EXPECT_TRUE(producto.Favorito);
  EXPECT_EQ(producto.Tipo(), TPanelItem::kProducto);
  EXPECT_EQ(producto.URLImagen, "http://127.0.0.1/coca.png");

  // A fixed entry: no id, no group, favourite, first in no order.
  TPanelItem todos(QStringLiteral("Todos los\nClientes"), QString(), QString(), QString(), 0, true,
                   TPanelItem::kCliente, QString());
  EXPECT_TRUE(todos.Id().isEmpty());
  EXPECT_EQ(todos.Tipo(), TPanelItem::kCliente);
  todos.SetTipo(TPanelItem::kRubro);
  todos.SetCaption(QStringLiteral("Todos los\nRubros"));
  EXPECT_EQ(todos.Tipo(), 5);
  EXPECT_EQ(todos.Caption(), "Todos los\nRubros");
}
